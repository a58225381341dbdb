// SQLite connection and statement cache (see connection.h).
#include "platform/db/connection.h"

#include "platform/db/sql/collation.h"
#include "platform/errors.h"

#include <sqlite3.h>

namespace nm::db::detail {

// The low byte of a result code is its primary code, so extended codes share their primary code's
// message: SQLITE_CONSTRAINT_UNIQUE gets the SQLITE_CONSTRAINT one. Any code not listed gets the
// general message.
QString describeSqliteError(int code) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("他のプログラムが使用中です（ロックされています）。");
    case SQLITE_NOTADB: return QStringLiteral("テーブルのファイルではありません。");
    case SQLITE_CORRUPT: return QStringLiteral("ファイルが壊れています。");
    case SQLITE_CANTOPEN: return QStringLiteral("ファイルを開けません。");
    case SQLITE_READONLY: return QStringLiteral("書き込みが許されていません。");
    case SQLITE_FULL: return QStringLiteral("ディスクの空きがありません。");
    case SQLITE_IOERR: return QStringLiteral("ファイルの読み書きに失敗しました。");
    case SQLITE_PERM: return QStringLiteral("アクセスが許されていません。");
    case SQLITE_CONSTRAINT: return QStringLiteral("キーが重複しています。");
    default: return QStringLiteral("データベースのエラーです。");
    }
}

// SQLite may return a handle even when opening fails, so its message is read before the handle is
// closed; closing a null handle does nothing. Without create, a missing file fails instead of
// being made.
Connection::Connection(const QString& path, bool create, const QString& lead) : path_(path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        QString detail = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw nm::Error(lead + "\n" + describeSqliteError(rc) +
                        (detail.isEmpty() ? QString() : "（" + detail + "）"));
    }
    // Extended codes let failWrite tell UNIQUE and PRIMARY KEY violations from other constraint
    // failures. The collations are registered before any statement that names them is prepared.
    sqlite3_extended_result_codes(db_, 1);
    registerCollations(db_);
}

// Finalizing the cached statements first lets sqlite3_close_v2 close the connection at once
// instead of deferring it.
Connection::~Connection() {
    clearStatements();
    if (db_) sqlite3_close_v2(db_);
}

void Connection::clearStatements() {
    // The recent entries are emptied first, so none keeps a statement that is about to be
    // finalized.
    for (Recent& r : recent_) r = Recent{};
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
}

void Connection::fail(int code, const QString& lead) const {
    QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
    throw nm::Error(lead + "\n" + describeSqliteError(code) + "（" + detail + "）");
}

sqlite3_stmt* Connection::prepare(const QByteArray& sql, const QString& lead) {
    // Only a text in an allocated block can be told by its address: raw and
    // literal data have no block that holding them would keep.
    const bool owned = const_cast<QByteArray&>(sql).data_ptr().d_ptr() != nullptr;
    // A hit here needs the same address and length. While an entry holds the block, no other text
    // can live at that address.
    if (owned)
        for (const Recent& r : recent_)
            if (r.sql.constData() == sql.constData() && r.sql.size() == sql.size()) return r.stmt;
    // Otherwise the text is hashed and looked up. A miss prepares it once, marked persistent
    // because it stays cached for the connection's life; a failure raises before anything is
    // stored.
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.constData(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) fail(rc, lead);
        it = statements_.emplace(sql, stmt).first;
    }
    if (owned) {
        // The ring overwrites its oldest entry, so with eight slots the ninth text replaces the
        // first.
        recent_[nextRecent_] = Recent{sql, it->second};
        nextRecent_ = (nextRecent_ + 1) % kRecent;
    }
    return it->second;
}

void Connection::exec(const QByteArray& sql, const QString& lead) {
    // This is not cached: sqlite3_exec prepares and runs each statement in the text in turn.
    int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc, lead);
}

Statement::~Statement() {
    // Reset ends the run and releases its locks. Clearing leaves every parameter NULL for the next
    // user of this cached statement.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::bindAll(const QVariantList& values, int first) {
    for (int i = 0; i < values.size(); ++i) bind(first + i, values[i]);
}

void Statement::bind(int position, const QVariant& value) {
    if (value.isNull()) {
        sqlite3_bind_null(stmt_, position);
        return;
    }
    // Integer types are bound as 64-bit integers and bool as 0 or 1. Any other type is bound as
    // its QString text in UTF-8, which SQLite copies because the bytes are local.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(stmt_, position, value.toLongLong());
        return;
    case QMetaType::Bool: sqlite3_bind_int(stmt_, position, value.toBool() ? 1 : 0); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt_, position, value.toDouble()); return;
    case QMetaType::QByteArray: {
        QByteArray b = value.toByteArray();
        sqlite3_bind_blob64(stmt_, position, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                            SQLITE_TRANSIENT);
        return;
    }
    default: {
        QByteArray t = value.toString().toUtf8();
        sqlite3_bind_text64(stmt_, position, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    }
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    conn_.fail(rc, lead_);
}

// Any rows the statement yields are stepped over and dropped.
int Statement::run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    return rc;
}

}  // namespace nm::db::detail
