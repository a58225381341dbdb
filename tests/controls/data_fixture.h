// A scratch database with one small table of items for the data-aware
// controls, and a window to put controls in.
//
// QtTest's QVERIFY/QTRY_* macros report to QtTest, not to GoogleTest (a
// failure only returns from the test); these tests wait with QTest::qWaitFor
// and check with EXPECT_*.
#pragma once

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "support/scratch.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace nm::test {

// ITEMS.DB: fNo (key), fName, fQty; rows 1..n named "item<n>" with quantity n.
inline db::TableDef ItemsDef() {
    db::TableDef def;
    def.fileName = "ITEMS.DB";
    def.fields = {{"fNo", db::FieldType::Long, 0},
                  {"fName", db::FieldType::Alpha, 20},
                  {"fQty", db::FieldType::Number, 0}};
    def.primaryKey = {"fNo"};
    return def;
}

class ControlsDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = std::make_unique<db::Database>(dir.path(), db::Durability::Scratch);
        database->CreateTable(ItemsDef());
        table = std::make_unique<db::Table>(*database, "ITEMS.DB");
    }
    void TearDown() override {
        table.reset();
        database.reset();
    }

    void Fill(int rows) {
        db::Database::Transaction t(*database);
        for (int i = 1; i <= rows; ++i) {
            table->Append();
            table->FieldByName("fNo").SetAsInteger(i);
            table->FieldByName("fName").SetAsString(QStringLiteral("item%1").arg(i));
            table->FieldByName("fQty").SetAsFloat(i);
            table->Post();
        }
        t.Commit();
    }

    void OpenFilled(int rows) {
        table->Open();
        Fill(rows);
        table->First();
    }

    // The stored name of item `no`, read through a cursor of its own.
    QString StoredName(int no) {
        db::Table reader(*database, "ITEMS.DB");
        reader.Open();
        return reader.FindKey({no}) ? reader.FieldByName("fName").AsString() : QStringLiteral("<none>");
    }

    int StoredCount() {
        db::Table reader(*database, "ITEMS.DB");
        reader.Open();
        return reader.RecordCount();
    }

    // Shows `window` and makes it the active window, so focus works.
    static void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    ScratchDir dir;
    MessageRecorder messages;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Table> table;
};

}  // namespace nm::test
