// Definitions of tables as the system declares them: the fields in order with
// their Paradox types, the primary key and the named secondary indexes.
//
// The schema catalogue (one place in the code for every table of the three
// databases) is a list of these; the table layer creates a table file from one.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace nm::db {

// Paradox field types. Alpha sizes count CP932 bytes; Memo and Blob sizes are
// the bytes Paradox keeps in the record (informational here).
enum class FieldType {
    Alpha,     // String(n)
    Short,     // Smallint, 16-bit
    Long,      // Integer, 32-bit
    Number,    // Float, 8-byte real
    Money,     // Currency, held as a real like Paradox's money field
    Date,
    Time,
    DateTime,  // time stamp
    Logical,   // Boolean
    Memo,
    Blob,      // also Paradox graphic fields
    AutoInc,
};

// Short, Long, Number or Money: the types a blank value reads as 0 in and
// a typed value must be a number for.
inline bool IsNumericType(FieldType t) {
    return t == FieldType::Short || t == FieldType::Long || t == FieldType::Number ||
           t == FieldType::Money;
}

// Field names compare without regard to case, as the database engine's do.
inline bool SameFieldName(const QString& field, const char* name) {
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The field is named one of `names`.
inline bool SameFieldName(const QString& field, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (SameFieldName(field, name)) return true;
    return false;
}

struct FieldDef {
    QString name;
    FieldType type = FieldType::Alpha;
    int size = 0;  // Alpha: width in CP932 bytes; Memo/Blob: bytes kept in the record
};

struct IndexDef {
    QString name;            // secondary index name ("MeiIX4", or the field's name)
    QStringList fields;      // in key order
    bool caseInsensitive = false;
    bool descending = false;
    bool unique = false;
};

struct TableDef {
    QString fileName;                // as the system names the file: "M9MEISAI.DB"
    std::vector<FieldDef> fields;    // in order
    QStringList primaryKey;          // empty: no key
    std::vector<IndexDef> indexes;   // secondary indexes
};

}  // namespace nm::db
