// Table definitions as SQL and as stored JSON (see schema.h).
#include "platform/db/schema.h"

#include "platform/db/sql/collation.h"
#include "platform/errors.h"

#include <QHash>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace nm::db::detail {

namespace {

// Each field type is paired with the name that definitionToJson stores for it. typeName and
// typeFromName both scan this table, so a type missing from it is written as "Alpha" and can never
// be read back.
constexpr struct {
    FieldType type;
    const char* name;
} kTypeNames[] = {
    {FieldType::Alpha, "Alpha"},     {FieldType::Short, "Short"},
    {FieldType::Long, "Long"},       {FieldType::Number, "Number"},
    {FieldType::Money, "Money"},     {FieldType::Date, "Date"},
    {FieldType::Time, "Time"},       {FieldType::DateTime, "DateTime"},
    {FieldType::Logical, "Logical"}, {FieldType::Memo, "Memo"},
    {FieldType::Blob, "Blob"},       {FieldType::AutoInc, "AutoInc"},
};

const char* typeName(FieldType t) {
    for (const auto& e : kTypeNames)
        if (e.type == t) return e.name;
    return "Alpha";
}

// The match is exact and case-sensitive, and `t` is left untouched on failure. definitionFromJson
// rejects the whole text when this returns false.
bool typeFromName(const QString& name, FieldType& t) {
    for (const auto& e : kTypeNames)
        if (name == QLatin1String(e.name)) {
            t = e.type;
            return true;
        }
    return false;
}

// Text fields carry the CP932 collation on the column itself, so comparisons and ORDER BY on the
// bare column use it without saying so. Date, time and date-time values are stored as text, and
// Logical is stored as an integer.
const char* columnType(FieldType t) {
    switch (t) {
    case FieldType::Alpha:
    case FieldType::Memo: return "TEXT COLLATE CP932";
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
    case FieldType::Logical: return "INTEGER";
    case FieldType::Number:
    case FieldType::Money: return "REAL";
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return "TEXT";
    case FieldType::Blob: return "BLOB";
    }
    return "TEXT";
}

bool isText(FieldType t) { return t == FieldType::Alpha || t == FieldType::Memo; }

// The name is not escaped. validateDefinition rejects field names that contain a double quote,
// which keeps the result a single identifier.
QByteArray quoted(const QString& name) { return '"' + name.toUtf8() + '"'; }

// The message names the table's file name, then gives the reason on a new line.
[[noreturn]] void invalid(const TableDef& def, const QString& why) {
    throw nm::Error(QStringLiteral("テーブル %1 を作成できません。\n%2").arg(def.fileName, why));
}

}  // namespace

// For example, " a ; ;b" splits into "a" and "b".
QStringList splitFieldList(const QString& fields) {
    QStringList out;
    for (const QString& part : fields.split(';')) {
        QString name = part.trimmed();
        if (!name.isEmpty()) out.append(name);
    }
    return out;
}

// Every statement is built once here. The select list starts with rowid, so result column k+1 is
// field k. For fields a and b, insertSql is INSERT INTO data("a","b") VALUES(?,?), so bind index
// i+1 is field i. primary_ must be built before the secondaries, because appendPrimaryTieBreak
// reads its columns.
Schema::Schema(TableDef def) : def_(std::move(def)) {
    selectList_ = "rowid";
    QByteArray names, marks;
    std::vector<QString> fieldNames;
    for (int i = 0; i < fieldCount(); ++i) {
        fieldNames.push_back(field(i).name);
        columns_.push_back(quoted(field(i).name));
        selectList_ += ',' + columns_.back();
        names += (i ? "," : "") + columns_.back();
        marks += (i ? ",?" : "?");
    }
    // The lookup is built from the names in field order, so find returns a field's index.
    byName_.build(fieldNames);
    readSql_ = "SELECT " + selectList_ + " FROM data WHERE rowid=?1";
    insertSql_ = "INSERT INTO data(" + names + ") VALUES(" + marks + ")";
    // The primary key gets an empty name, which makes makeIndex skip the tie-break. It is always
    // unique, ascending and case-sensitive.
    primary_ = makeIndex(QString(), def_.primaryKey, false, false, true);
    for (const IndexDef& ix : def_.indexes)
        secondaries_.push_back(
            makeIndex(ix.name, ix.fields, ix.caseInsensitive, ix.descending, ix.unique));
}

// Non-text columns keep the bare quoted name. Text columns get an explicit collation, so the key
// can be case-insensitive even though the column default is CP932.
KeyColumn Schema::plainColumn(int f, bool noCase) const {
    KeyColumn k;
    k.field = f;
    k.expr = column(f);
    if (isText(field(f).type)) k.expr += noCase ? " COLLATE CP932NOCASE" : " COLLATE CP932";
    return k;
}

// noCase and descending apply to every own column of the index. A field name that is not found is
// skipped, and ownColumns counts only the names that were found.
IndexKey Schema::makeIndex(const QString& name, const QStringList& fields, bool noCase,
                           bool descending, bool unique) const {
    IndexKey key;
    key.name = name;
    key.unique = unique;
    for (const QString& f : fields) {
        int i = fieldIndex(f);
        if (i < 0) continue;  // validated at creation
        KeyColumn k = plainColumn(i, noCase);
        k.descending = descending;
        key.columns.push_back(k);
    }
    key.ownColumns = static_cast<int>(key.columns.size());
    // Only a named key gets the tie-break. The primary key is never extended with itself.
    if (!name.isEmpty()) appendPrimaryTieBreak(key);
    return key;
}

// For example, with primary key (A,B) and an index on (B,C), the key becomes B,C,A. Appended
// primary columns keep their own ascending, case-sensitive form, whatever direction or case rule
// the index has.
void Schema::appendPrimaryTieBreak(IndexKey& key) const {
    for (const KeyColumn& p : primary_.columns) {
        bool present = std::any_of(key.columns.begin(), key.columns.end(),
                                   [&](const KeyColumn& k) { return k.field == p.field; });
        if (!present) key.columns.push_back(p);
    }
}

// This builds a key like a secondary index, with the given fields as own columns followed by the
// primary tie-break. It has no name and is not unique.
IndexKey Schema::adHocIndex(const std::vector<int>& fields) const {
    IndexKey key;
    for (int f : fields) key.columns.push_back(plainColumn(f, false));
    key.ownColumns = static_cast<int>(key.columns.size());
    appendPrimaryTieBreak(key);
    return key;
}

// Secondary names are compared case-insensitively, and the first match wins.
const IndexKey* Schema::findIndex(const QString& name) const {
    if (name.isEmpty()) return &primary_;
    for (const IndexKey& k : secondaries_)
        if (k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

// A field name must be non-blank and carry no surrounding blanks. It may contain no double quote
// (quoted() relies on this), no ';' (the separator of splitFieldList) and no control character.
// Duplicates are compared case-folded, since lookups ignore case. Only Alpha fields have their
// size checked.
void validateDefinition(const TableDef& def) {
    if (def.fields.empty()) invalid(def, QStringLiteral("フィールドがありません。"));
    QSet<QString> names;
    for (const FieldDef& f : def.fields) {
        const QString n = f.name;
        if (n.trimmed().isEmpty() || n != n.trimmed() || n.contains('"') || n.contains(';') ||
            std::any_of(n.begin(), n.end(), [](QChar c) { return c.unicode() < 0x20; }))
            invalid(def, QStringLiteral("フィールド名 '%1' は使えません。").arg(n));
        if (names.contains(n.toCaseFolded()))
            invalid(def, QStringLiteral("フィールド名 %1 が重複しています。").arg(n));
        names.insert(n.toCaseFolded());
        if (f.type == FieldType::Alpha && (f.size < 1 || f.size > 255))
            invalid(def, QStringLiteral("フィールド %1 の長さ %2 は 1～255 の範囲にありません。")
                             .arg(n)
                             .arg(f.size));
    }
    // Each name in the list must be a field (compared case-folded) and may appear only once. An
    // empty list passes, so a table may have no primary key.
    auto checkFields = [&](const QStringList& fields, const QString& what) {
        QSet<QString> seen;
        for (const QString& f : fields) {
            if (!names.contains(f.toCaseFolded()) || seen.contains(f.toCaseFolded()))
                invalid(def, QStringLiteral("%1 のフィールド %2 が正しくありません。").arg(what, f));
            seen.insert(f.toCaseFolded());
        }
    };
    checkFields(def.primaryKey, QStringLiteral("主キー"));
    QSet<QString> indexNames;
    for (const IndexDef& ix : def.indexes) {
        // Each index needs a non-blank name, at least one field, and a name that no earlier index
        // has (compared case-folded).
        if (ix.name.trimmed().isEmpty() || ix.fields.isEmpty() ||
            indexNames.contains(ix.name.toCaseFolded()))
            invalid(def, QStringLiteral("索引 '%1' の定義が正しくありません。").arg(ix.name));
        indexNames.insert(ix.name.toCaseFolded());
        checkFields(ix.fields, QStringLiteral("索引 ") + ix.name);
    }
}

// Statements come in this order: nm_meta, data, pk, then the indexes of each secondary. A unique
// index constrains only its own columns, while the ordering index also holds the tie-break.
std::vector<QByteArray> createStatements(const TableDef& def) {
    Schema schema(def);
    std::vector<QByteArray> out;
    out.push_back("CREATE TABLE nm_meta(key TEXT PRIMARY KEY, value TEXT)");
    QByteArray cols;
    for (int i = 0; i < schema.fieldCount(); ++i)
        cols += (i ? "," : "") + schema.column(i) + ' ' + columnType(schema.field(i).type);
    out.push_back("CREATE TABLE data(" + cols + ")");
    auto indexSql = [](const IndexKey& key, const QByteArray& sqlName, bool unique) {
        QByteArray cols;
        const size_t n = unique ? static_cast<size_t>(key.ownColumns) : key.columns.size();
        for (size_t c = 0; c < n; ++c) {
            const KeyColumn& k = key.columns[c];
            cols += (cols.isEmpty() ? "" : ",") + k.expr + (k.descending ? " DESC" : "");
        }
        return QByteArray(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + sqlName +
               " ON data(" + cols + ")";
    };
    if (!schema.primary().columns.empty())
        out.push_back(indexSql(schema.primary(), "pk", true));
    // A unique secondary index gets the constraint on its own fields and an
    // ordering index with the tie-break.
    int n = 0;
    // The ux and ix indexes of one secondary share its number, because n + 1 is read before ++n.
    // With the first index unique and the second not, the result is ux1, ix1, ix2.
    for (const IndexKey& ix : schema.secondaries()) {
        if (ix.unique) out.push_back(indexSql(ix, "ux" + QByteArray::number(n + 1), true));
        out.push_back(indexSql(ix, "ix" + QByteArray::number(++n), false));
    }
    return out;
}

// format is written as 1, which definitionFromJson requires.
QByteArray definitionToJson(const TableDef& def) {
    QJsonObject root;
    root["format"] = 1;
    root["fileName"] = def.fileName;
    QJsonArray fields;
    for (const FieldDef& f : def.fields)
        fields.append(QJsonObject{{"name", f.name}, {"type", typeName(f.type)}, {"size", f.size}});
    root["fields"] = fields;
    root["primaryKey"] = QJsonArray::fromStringList(def.primaryKey);
    QJsonArray indexes;
    for (const IndexDef& ix : def.indexes)
        indexes.append(QJsonObject{{"name", ix.name},
                                   {"fields", QJsonArray::fromStringList(ix.fields)},
                                   {"caseInsensitive", ix.caseInsensitive},
                                   {"descending", ix.descending},
                                   {"unique", ix.unique}});
    root["indexes"] = indexes;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// The text is rejected on a parse error, when it is not an object, when format is not 1, or when
// fields is not an array. A missing primaryKey or indexes entry reads as an empty list. `def` is
// reset before reading begins, so on a later false return it holds a partly read definition.
bool definitionFromJson(const QByteArray& json, TableDef& def) {
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    QJsonObject root = doc.object();
    if (root["format"].toInt() != 1 || !root["fields"].isArray()) return false;
    def = TableDef{};
    def.fileName = root["fileName"].toString();
    auto strings = [](const QJsonValue& v) {
        QStringList out;
        for (const QJsonValue& s : v.toArray()) out.append(s.toString());
        return out;
    };
    for (const QJsonValue& v : root["fields"].toArray()) {
        QJsonObject o = v.toObject();
        FieldDef f;
        f.name = o["name"].toString();
        f.size = o["size"].toInt();
        // A field with an empty name or an unknown type rejects the whole text. A missing size
        // reads as 0, which then fails validation for an Alpha field.
        if (f.name.isEmpty() || !typeFromName(o["type"].toString(), f.type)) return false;
        def.fields.push_back(f);
    }
    def.primaryKey = strings(root["primaryKey"]);
    for (const QJsonValue& v : root["indexes"].toArray()) {
        QJsonObject o = v.toObject();
        IndexDef ix;
        ix.name = o["name"].toString();
        ix.fields = strings(o["fields"]);
        ix.caseInsensitive = o["caseInsensitive"].toBool();
        ix.descending = o["descending"].toBool();
        ix.unique = o["unique"].toBool();
        def.indexes.push_back(ix);
    }
    // The same checks as at creation apply, so makeIndex never meets an unknown field from a
    // stored definition.
    try {
        validateDefinition(def);
    } catch (const nm::Error&) {
        return false;
    }
    return true;
}

}  // namespace nm::db::detail
