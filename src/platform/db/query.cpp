// Query: Paradox SQL over attached table files (see query.h).
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/database_impl.h"
#include "platform/db/db_errors.h"
#include "platform/db/cursor/record.h"
#include "platform/db/cursor/record_owner.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/sql/sql_translate.h"
#include "platform/errors.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <unordered_map>

namespace nm::db {

namespace detail {

namespace {

// SQLite's default limit on attached databases; the count is checked before any attach is tried,
// so the error names the limit instead of failing mid-way.
constexpr int kMaxAttached = 10;
const QString kLead = QStringLiteral("SQL 文を実行できません。");

// Device and inode of the file as "dev:ino", or "" when stat fails; a file replaced or deleted
// under the same path gives a different identity, which makes attach rebuild its connection.
QString identity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino);
}

// Dates, times and date-times are bound in their stored forms and booleans as the integers 1 and
// 0; a null or invalid value binds NULL and every other value passes through unchanged.
QVariant storedParam(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return storedDate(v.toDate());
    case QMetaType::QTime: return storedTime(v.toTime());
    case QMetaType::QDateTime: return storedDateTime(v.toDateTime());
    case QMetaType::Bool: return v.toBool() ? 1LL : 0LL;
    default: return v;
    }
}

}  // namespace

// Runs SQL on a private in-memory connection to which the statement's table files are attached.
// open reads every result row into memory, then types the fields from the table schemas or the
// values; the rows are read-only.
class QueryImpl : public RecordOwner {
public:
    QueryImpl(Database& db, const Session* session) : db_(db), session_(session) {}

    // Parameters are brought in line with the current text first, so a parameter can be set before
    // the first Open; names match in any case.
    Param& paramByName(const QString& sqlText, const QString& name) {
        syncParams(sqlText);
        for (auto& p : params_)
            if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return *p;
        throw nm::Error(QStringLiteral("SQL 文にパラメータ %1 がありません。").arg(name));
    }

    // Closing first means a failed open leaves the query inactive with no rows. A statement that
    // yields no columns is refused before any step.
    void open(const QString& sqlText) {
        close();
        const Prepared p = prepare(sqlText);
        Statement s(*conn_, p.sql, kLead);
        s.bindAll(p.binds);
        if (sqlite3_column_count(s.get()) == 0)
            throw nm::Error(QStringLiteral("SQL 文を実行できません。\n結果を返す SELECT 文ではありません。"));
        const int columns = sqlite3_column_count(s.get());
        std::vector<Row> rows;
        for (;;) {
            int rc = sqlite3_step(s.get());
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) conn_->fail(rc, kLead);
            rows.emplace_back();
            readRow(s.get(), false, columns, rows.back());
        }
        // Fields are defined after all rows are read, because a column computed by an expression
        // takes its type from the values it holds.
        defineFields(s.get(), columns, rows);
        rows_ = std::move(rows);
        active_ = true;
        first();
    }

    void exec(const QString& sqlText) {
        close();
        const Prepared p = prepare(sqlText);
        Statement s(*conn_, p.sql, kLead);
        s.bindAll(p.binds);
        const bool writes = !sqlite3_stmt_readonly(s.get());
        int rc = s.run();
        // The journals of every attached file are cleared of row records, even when the statement
        // then fails, so cursors on those files see a new generation and do not trust their list
        // of touched rows.
        if (writes)
            for (const QString& path : attached_)
                if (Journal j = journalOf(path)) j->rowsUnknown();
        // A unique or primary key conflict is raised as KeyViolation naming all the statement's
        // tables, since the conflicting table is not known here.
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw KeyViolation(names_.join(','), QStringLiteral("テーブル %1 でキーが重複しています。")
                                                     .arg(names_.join(QStringLiteral("、"))));
        if (rc != SQLITE_DONE) conn_->fail(rc, kLead);
        // Read-only statements report 0; otherwise SQLite's count of rows changed by the last
        // statement.
        rowsAffected_ = writes ? sqlite3_changes(conn_->handle()) : 0;
    }

    // Only the result is dropped; the connection, its attachments, the parameters and the field
    // objects stay for the next Open or ExecSQL.
    void close() {
        active_ = false;
        rows_.clear();
        pos_ = -1;
        eof_ = bof_ = true;
    }

    bool active() const { return active_; }
    int rowsAffected() const { return rowsAffected_; }

    void first() {
        checkActive();
        // On an empty result there is no current row (pos_ -1) and both bof and eof are true.
        pos_ = rows_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = rows_.empty();
    }
    void last() {
        checkActive();
        // Eof is set even on a non-empty result, and bof only on an empty one; with three rows the
        // current row is index 2 and a Prior moves to index 1.
        pos_ = static_cast<int>(rows_.size()) - 1;
        eof_ = true;
        bof_ = rows_.empty();
    }
    void next() {
        checkActive();
        if (eof_) return;
        // At the last row Next sets eof without moving, so the last row stays current; with two
        // rows at index 1 a Next leaves pos_ at 1.
        if (pos_ + 1 < static_cast<int>(rows_.size())) {
            ++pos_;
            bof_ = false;
        } else {
            eof_ = true;
        }
    }
    void prior() {
        checkActive();
        // At the first row Prior sets bof and keeps the row; a later Next clears bof by moving on.
        if (bof_) return;
        if (pos_ > 0) {
            --pos_;
            eof_ = false;
        } else {
            bof_ = true;
        }
    }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int count() const { return static_cast<int>(rows_.size()); }

    template <typename Name>
    Field* findField(const Name& name) {
        // A negative index from the name index means no such field, given as nullptr.
        const int i = byName_.find(name);
        return i < 0 ? nullptr : fields_[static_cast<size_t>(i)];
    }
    const std::vector<Field*>& fields() const { return fields_; }

    bool fieldIsNull(int index) const override {
        checkActive();
        // Without a current row every field reads as NULL.
        return pos_ < 0 || cellIsNull(rows_[static_cast<size_t>(pos_)], index);
    }
    QVariant fieldValue(int index) const override {
        checkActive();
        if (pos_ < 0) return {};
        return cellValue(rows_[static_cast<size_t>(pos_)], index, fields_[static_cast<size_t>(index)]->DataType());
    }
    bool storedCell(int index, Cell& cell, const char*& bytes) const override {
        checkActive();
        if (pos_ < 0) return false;
        const Row& r = rows_[static_cast<size_t>(pos_)];
        // Query rows are never changed, so whenever there is a current row the stored cell is the
        // value.
        cell = r.cell(index);
        bytes = r.bytes();
        return true;
    }
    void setFieldValue(Field&, QVariant) override {
        throw nm::Error(QStringLiteral("問い合わせの結果は変更できません。"));
    }

private:
    void checkActive() const {
        if (!active_) throw nm::Error(QStringLiteral("問い合わせは開いていません。"));
    }

    // Parameter objects follow the text; values of names that stay are kept.
    void syncParams(const QString& sqlText) {
        // The text is translated again only when it changed or no parameters are held yet;
        // otherwise the existing objects and their values are kept.
        if (sqlText == paramsFor_ && !params_.empty()) return;
        // No resolver is given, so only the parameter names are wanted and no table file is looked
        // up.
        TranslatedSql t = translateSql(sqlText, nullptr);
        std::vector<std::unique_ptr<Param>> kept;
        for (const QString& name : t.params) {
            std::unique_ptr<Param> p;
            for (auto& old : params_)
                if (old && old->Name().compare(name, Qt::CaseInsensitive) == 0) p = std::move(old);
            kept.push_back(p ? std::move(p) : std::make_unique<Param>(name));
        }
        params_ = std::move(kept);
        paramsFor_ = sqlText;
    }

    // With no alias, or no session, names are taken from the database's folder; an alias the
    // session does not know raises.
    QString resolve(const QString& alias, const QString& name) {
        QString folder = db_.Folder();
        if (!alias.isEmpty() && session_) {
            folder = session_->GetAliasPath(alias);
            if (folder.isEmpty())
                throw nm::Error(QStringLiteral("エイリアス %1 がありません。").arg(alias));
        }
        DatabaseImpl::checkFileName(name);
        QString path = findFileNoCase(folder, name);
        // A bare name is also tried with ".DB", in any case, so "customer" finds "CUSTOMER.DB";
        // the absolute path makes later comparisons of attached paths stable.
        if (path.isEmpty() && !name.contains('.')) path = findFileNoCase(folder, name + ".DB");
        if (path.isEmpty())
            throw nm::Error(QStringLiteral("テーブル %1 を開けません。\nファイルが見つかりません。").arg(name));
        return QFileInfo(path).absoluteFilePath();
    }

    struct Prepared {
        QByteArray sql;
        QVariantList binds;
    };

    // Translates the text, attaches its files and collects the bound values.
    Prepared prepare(const QString& sqlText) {
        syncParams(sqlText);
        TranslatedSql t = translateSql(sqlText, [this](const QString& a, const QString& n) {
            return resolve(a, n);
        });
        if (t.paths.size() > kMaxAttached)
            throw nm::Error(QStringLiteral("SQL 文を実行できません。\n一つの SQL 文で使えるテーブルは %1 個までです。")
                                .arg(kMaxAttached));
        // The database's own pending bulk work is committed first, so that
        // this connection sees it and finds no lock.
        for (const QString& path : t.paths) db_.Impl().flush(path);
        attach(t);
        Prepared out{t.sql, {}};
        // One bound value per parameter occurrence, in the order the translated text uses them,
        // each taken from the parameter of that name.
        for (int k = 0; k < t.params.size(); ++k) {
            QVariant v;
            for (const auto& p : params_)
                if (p->Name().compare(t.params[k], Qt::CaseInsensitive) == 0) v = p->Value();
            out.binds.append(storedParam(v));
        }
        return out;
    }

    // A connection with just these files attached; kept while the files stay.
    void attach(const TranslatedSql& t) {
        QStringList ids;
        for (const QString& path : t.paths) ids.append(identity(path));
        // The connection is reused only when the same paths come in the same order and each file
        // on disk is still the one attached.
        if (conn_ && attached_ == t.paths && identities_ == ids) return;
        conn_.reset();
        schemas_.clear();
        names_ = t.tableNames;
        // Each file is attached as schema t0, t1, ... in the order of t.paths, which is also the
        // order of t.tableNames.
        conn_ = std::make_unique<Connection>(QStringLiteral(":memory:"), true,
                                             QStringLiteral("SQL 文を実行できません。"));
        sqlite3_busy_timeout(conn_->handle(), db_.Impl().busyTimeout);
        // LIKE compares case-sensitively, unlike SQLite's default for ASCII letters.
        conn_->exec("PRAGMA case_sensitive_like=ON", {});
        for (qsizetype i = 0; i < t.paths.size(); ++i) {
            const QString lead = QStringLiteral("テーブル %1 を開けません。").arg(t.tableNames[i]);
            const QByteArray schema = "t" + QByteArray::number(i);
            {
                // The path is bound as a parameter, so no quoting of the file name is needed.
                Statement a(*conn_, "ATTACH ?1 AS " + schema, lead);
                a.bind(1, t.paths[i]);
                int rc = a.run();
                if (rc != SQLITE_DONE) conn_->fail(rc, lead);
            }
            const bool durable = db_.FileDurability(t.tableNames[i]) == Durability::Durable;
            // A durable file is journaled on disk and fully synced; any other keeps its journal in
            // memory and skips syncing.
            conn_->exec("PRAGMA " + schema + (durable ? ".journal_mode=DELETE" : ".journal_mode=MEMORY") +
                            "; PRAGMA " + schema + (durable ? ".synchronous=FULL" : ".synchronous=OFF"),
                        lead);
            sqlite3_stmt* meta = nullptr;
            int rc = sqlite3_prepare_v2(conn_->handle(),
                                        ("SELECT value FROM " + schema + ".nm_meta WHERE key='definition'").constData(),
                                        -1, &meta, nullptr);
            TableDef def;
            bool ok = rc == SQLITE_OK && sqlite3_step(meta) == SQLITE_ROW &&
                      definitionFromJson(QByteArray(static_cast<const char*>(sqlite3_column_blob(meta, 0)),
                                                    sqlite3_column_bytes(meta, 0)),
                                         def);
            // When prepare failed, meta is null and its code is used; otherwise the connection's
            // code after the step tells why no definition was read.
            int stepRc = meta ? sqlite3_errcode(conn_->handle()) : rc;
            sqlite3_finalize(meta);
            if (!ok) {
                // The primary code of an extended code is compared; busy, locked, not-a-database
                // and corrupt are reported as they are, and anything else, such as a missing
                // nm_meta table, is reported as not a database.
                int code = (stepRc & 0xFF) == SQLITE_BUSY || (stepRc & 0xFF) == SQLITE_LOCKED ||
                                   (stepRc & 0xFF) == SQLITE_NOTADB || (stepRc & 0xFF) == SQLITE_CORRUPT
                               ? stepRc
                               : SQLITE_NOTADB;
                QString detail = describeSqliteError(code);
                // Dropping the connection makes the next call rebuild it, as the check on conn_
                // then fails.
                conn_.reset();
                throw nm::Error(lead + "\n" + detail);
            }
            schemas_.emplace(schema, std::make_shared<Schema>(std::move(def)));
        }
        // The attached list and identities are recorded only after every file attached and read
        // its definition.
        attached_ = t.paths;
        identities_ = ids;
    }

    // Field types come from the table column a result column reads, or from
    // the values of an expression.
    void defineFields(sqlite3_stmt* stmt, int columns, const std::vector<Row>& rows) {
        // Fields of an earlier open are destroyed here, so Field pointers taken from it must not
        // be used after a new Open.
        fieldStore_.clear();
        fields_.clear();
        std::vector<QString> names;
        for (int c = 0; c < columns; ++c) {
            FieldDef def;
            QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
            const char* schema = sqlite3_column_database_name(stmt, c);
            const char* origin = sqlite3_column_origin_name(stmt, c);
            bool typed = false;
            // SQLite gives the schema and table column only for a result column that reads one
            // directly; an expression gives none.
            if (schema && origin) {
                auto it = schemas_.find(QByteArray(schema));
                if (it != schemas_.end()) {
                    int f = it->second->fieldIndex(QString::fromUtf8(origin));
                    if (f >= 0) {
                        // The table field's whole definition is copied (type, size); only its name
                        // is replaced below.
                        def = it->second->field(f);
                        typed = true;
                    }
                }
            }
            if (!typed) {
                // The first non-NULL value decides the type, and a column with no rows or only
                // NULLs is Memo; COUNT(*) gives integers, so its field is Long.
                def.type = FieldType::Memo;
                for (const Row& r : rows) {
                    const Cell::Kind k = r.cell(c).kind;
                    if (k == Cell::Null) continue;
                    def.type = k == Cell::Int ? FieldType::Long
                               : k == Cell::Real ? FieldType::Number
                               : k == Cell::Blob ? FieldType::Blob
                                                 : FieldType::Memo;
                    break;
                }
            }
            // Repeated names get "_1", "_2", the names a dataset gives its fields.
            QString unique = name;
            auto taken = [&](const QString& n) {
                return std::any_of(names.begin(), names.end(), [&](const QString& o) {
                    return o.compare(n, Qt::CaseInsensitive) == 0;
                });
            };
            // Names are compared in any case; two columns "ID" become "ID" and "ID_1", and the
            // loop moves on to "ID_2" if "ID_1" is already taken.
            for (int n = 1; taken(unique); ++n) unique = name + "_" + QString::number(n);
            def.name = unique;
            names.push_back(unique);
            fieldStore_.push_back(std::make_unique<Field>(*this, def, c));
            fields_.push_back(fieldStore_.back().get());
        }
        byName_.build(names);
    }

    Database& db_;
    const Session* session_;
    std::unique_ptr<Connection> conn_;
    QStringList attached_, identities_, names_;
    std::unordered_map<QByteArray, std::shared_ptr<Schema>> schemas_;
    std::vector<std::unique_ptr<Param>> params_;
    QString paramsFor_;
    std::vector<std::unique_ptr<Field>> fieldStore_;
    std::vector<Field*> fields_;
    NameIndex byName_;
    std::vector<Row> rows_;
    int pos_ = -1;
    bool eof_ = true, bof_ = true, active_ = false;
    int rowsAffected_ = 0;
};

}  // namespace detail

Query::Query(Database& db, const Session* session)
    : impl_(std::make_unique<detail::QueryImpl>(db, session)) {}
Query::~Query() = default;

// The current SQL text is passed on each call, so the parameters follow any edit of SQL.
Param& Query::ParamByName(const QString& name) { return impl_->paramByName(SQL, name); }
void Query::Open() { impl_->open(SQL); }
void Query::Close() { impl_->close(); }
bool Query::Active() const { return impl_->active(); }
void Query::ExecSQL() { impl_->exec(SQL); }
int Query::RowsAffected() const { return impl_->rowsAffected(); }
void Query::First() { impl_->first(); }
void Query::Next() { impl_->next(); }
void Query::Prior() { impl_->prior(); }
void Query::Last() { impl_->last(); }
bool Query::Eof() const { return impl_->eof(); }
bool Query::Bof() const { return impl_->bof(); }
bool Query::IsEmpty() const { return impl_->count() == 0; }
int Query::RecordCount() const { return impl_->count(); }

namespace {
template <typename Name>
Field& fieldOrFail(Field* f, const Name& name) {
    // A missing field raises with its name instead of giving a null.
    if (!f)
        throw nm::Error(QStringLiteral("問い合わせの結果にフィールド %1 がありません。").arg(QString(name)));
    return *f;
}
}  // namespace

// The string overload searches through a QStringView of the name and the char overload passes its
// bytes straight to the name index.
Field& Query::FieldByName(const QString& name) { return fieldOrFail(impl_->findField(QStringView(name)), name); }
Field& Query::FieldByName(const char* name) { return fieldOrFail(impl_->findField(name), QString::fromUtf8(name)); }
Field* Query::FindField(const QString& name) { return impl_->findField(QStringView(name)); }
Field* Query::FindField(const char* name) { return impl_->findField(name); }
const std::vector<Field*>& Query::Fields() const { return impl_->fields(); }
int Query::FieldCount() const { return static_cast<int>(impl_->fields().size()); }

}  // namespace nm::db
