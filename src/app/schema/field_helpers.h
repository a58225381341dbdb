// Short builders for table definitions, so that the schema files read as
// tables of fields: Alpha("fMisNo", 12), Short("fKouNo"), Index("MeiIX4", ...).
#pragma once

#include "platform/db/table_def.h"

#include <QString>
#include <QStringList>

namespace nm::schema {

inline db::FieldDef Alpha(const QString& name, int size) { return {name, db::FieldType::Alpha, size}; }
inline db::FieldDef Short(const QString& name) { return {name, db::FieldType::Short, 0}; }
inline db::FieldDef Long(const QString& name) { return {name, db::FieldType::Long, 0}; }
inline db::FieldDef Number(const QString& name) { return {name, db::FieldType::Number, 0}; }
inline db::FieldDef Money(const QString& name) { return {name, db::FieldType::Money, 0}; }
inline db::FieldDef DateTime(const QString& name) { return {name, db::FieldType::DateTime, 0}; }
inline db::FieldDef Logical(const QString& name) { return {name, db::FieldType::Logical, 0}; }
inline db::FieldDef Memo(const QString& name, int size) { return {name, db::FieldType::Memo, size}; }
inline db::FieldDef Blob(const QString& name, int size) { return {name, db::FieldType::Blob, size}; }

// Field list written as "fMisNo;fKouNo;fGyoNo".
inline QStringList Keys(const QString& fields) { return fields.split(u';'); }

enum IndexOption { kPlain = 0, kCaseInsensitive = 1, kDescending = 2, kUnique = 4 };

inline db::IndexDef Index(const QString& name, const QString& fields, int options = kPlain)
{
    db::IndexDef index;
    index.name = name;
    index.fields = Keys(fields);
    index.caseInsensitive = (options & kCaseInsensitive) != 0;
    index.descending = (options & kDescending) != 0;
    index.unique = (options & kUnique) != 0;
    return index;
}

// The same definition under another file name: the copy buffers of the work
// tables have exactly the columns and indexes of the table they copy.
inline db::TableDef CopyOf(db::TableDef table, const QString& fileName)
{
    table.fileName = fileName;
    return table;
}

}  // namespace nm::schema
