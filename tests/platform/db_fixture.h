// Shared set-up of the table layer tests: a scratch folder with a database,
// and small definitions shaped like the system's work tables.
#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <vector>

namespace nm::test {

using db::FieldType;

// Detail lines: key fMisNo;fKouNo;fGyoNo, "MeiIX4" on fMisNo;fKouNo;fGyoKu,
// "MeiIX5" case-insensitive on fMisNo;fMei, "Desc" descending on fKin.
inline db::TableDef detailDef(const QString& fileName = QStringLiteral("M9MEISAI.DB")) {
    db::TableDef d;
    d.fileName = fileName;
    d.fields = {{"fMisNo", FieldType::Alpha, 12}, {"fKouNo", FieldType::Short, 0},
                {"fGyoNo", FieldType::Short, 0},  {"fHinCD", FieldType::Alpha, 16},
                {"fGyoKu", FieldType::Short, 0},  {"fMei", FieldType::Alpha, 10},
                {"fKin", FieldType::Number, 0},   {"fSHin", FieldType::Long, 0}};
    d.primaryKey = {"fMisNo", "fKouNo", "fGyoNo"};
    d.indexes = {{"MeiIX4", {"fMisNo", "fKouNo", "fGyoKu"}, false, false, false},
                 {"MeiIX5", {"fMisNo", "fMei"}, true, false, false},
                 {"Desc", {"fKin"}, false, true, false}};
    return d;
}

// Every field type once, no key.
inline db::TableDef allTypesDef() {
    db::TableDef d;
    d.fileName = "TYPES.DB";
    d.fields = {{"fAlpha", FieldType::Alpha, 8},      {"fShort", FieldType::Short, 0},
                {"fLong", FieldType::Long, 0},        {"fNumber", FieldType::Number, 0},
                {"fMoney", FieldType::Money, 0},      {"fDate", FieldType::Date, 0},
                {"fTime", FieldType::Time, 0},        {"fStamp", FieldType::DateTime, 0},
                {"fFlag", FieldType::Logical, 0},     {"fMemo", FieldType::Memo, 8},
                {"fBlob", FieldType::Blob, 1},        {"fAuto", FieldType::AutoInc, 0}};
    return d;
}

class DbTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::unique_ptr<db::Database> database =
        std::make_unique<db::Database>(dir.path(), db::Durability::Scratch);

    // Appends one detail line.
    static void addLine(db::Table& t, const QString& misNo, int kouNo, int gyoNo, int gyoKu = 0,
                        const QVariant& mei = {}, double kin = 0) {
        t.Append();
        t.FieldByName("fMisNo").SetAsString(misNo);
        t.FieldByName("fKouNo").SetAsInteger(kouNo);
        t.FieldByName("fGyoNo").SetAsInteger(gyoNo);
        t.FieldByName("fGyoKu").SetAsInteger(gyoKu);
        t.FieldByName("fMei").SetValue(mei);
        t.FieldByName("fKin").SetAsFloat(kin);
        t.Post();
    }

    // The values of one field over the rows from the current one to the end.
    static QStringList walk(db::Table& t, const QString& field) {
        QStringList out;
        for (; !t.Eof(); t.Next()) out.append(t.FieldByName(field).AsString());
        return out;
    }
    static QStringList walkAll(db::Table& t, const QString& field) {
        t.First();
        return walk(t, field);
    }
    // "misNo/kouNo/gyoNo" of every row, in the cursor's order.
    static QStringList keys(db::Table& t) {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out.append(t.FieldByName("fMisNo").AsString() + "/" + t.FieldByName("fKouNo").AsString() +
                       "/" + t.FieldByName("fGyoNo").AsString());
        return out;
    }
};

}  // namespace nm::test
