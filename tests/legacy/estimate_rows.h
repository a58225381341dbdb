// The rows of one estimate in a work table as comparable texts, for tests
// that read one estimate in two ways and compare what the tables hold.
#pragma once

#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace nm::test {

// The work tables an estimate file fills.
inline const QStringList kEstimateTables = {"M10KENMEI.DB", "M9MEISAI.DB", "M10KBN.DB",
                                            "M7Grid.DB",    "M9memo.db",   "M10RepName.DB"};

// What a null value of the type reads back as from a .nm8 file, which
// stores no null: 0, day 0, false, an empty text.
inline QString nullInFile(db::FieldType type) {
    if (db::IsNumericType(type)) return "0";
    if (type == db::FieldType::Date || type == db::FieldType::DateTime) return "1899/12/30";
    if (type == db::FieldType::Logical) return "False";
    return "";
}

// The rows of estimate `key` in a table, each as "field=value" over every
// field but fMisNo and `left`, in key order; a null value as the .nm8 file
// gives it back when `nullAsZero`.
inline std::vector<std::string> rowsOf(db::Database& db, const QString& file, const QString& key,
                                       const QStringList& left = {}, bool nullAsZero = false) {
    db::Table t(db, file);
    t.Open();
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        if (t.FieldByName("fMisNo").AsString() != key) continue;
        QString row;
        for (const db::Field* f : t.Fields()) {
            if (db::SameFieldName(f->FieldName(), {"fMisNo"}) || left.contains(f->FieldName(), Qt::CaseInsensitive))
                continue;
            QString value = f->IsNull() ? QStringLiteral("<null>") : f->AsString();
            if (nullAsZero && f->IsNull()) value = nullInFile(f->DataType());
            row += f->FieldName() + "=" + value + "|";
        }
        rows.push_back(row.toStdString());
    }
    return rows;
}

}  // namespace nm::test
