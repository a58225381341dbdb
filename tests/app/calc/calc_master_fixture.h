// A data module over scratch folders with every table created, for the tests
// of the formula lines, composite prices, expense split and set records:
// helpers that write header, line, formula and settings rows and read lines
// back.
#pragma once

#include "app/calc/lines/formula_lines.h"
#include "app/schema/catalogue.h"
#include "app/estimate_tables_fixture.h"

#include <memory>

namespace nm::test {

inline const QString kMisNo = QStringLiteral("FrmMis");

class CalcMasterFixture : public EstimateTablesFixture {
protected:
    void SetUp() override {
        EstimateTablesFixture::SetUp();
        const struct {
            const char* name;
            const char* folder;
            schema::DatabaseKind kind;
            db::Database* database;
        } databases[] = {
            {"NMRAINI8", "ini", schema::DatabaseKind::WorkAndSettings, &dbm->DbIni},
            {"NMRATBL8", "tbl", schema::DatabaseKind::Masters, &dbm->DbTbl},
            {"NMRAHIN8", "hin", schema::DatabaseKind::ItemMaster, &dbm->DbHin},
        };
        for (const auto& d : databases) {
            useFolder(d.name, d.folder);
            schema::CreateMissingTables(*d.database, d.kind);
        }
        dbm->TblDrv.Open();
        ctx.tanSyo = 0;
        ctx.hasu = 1;
        ctx.zHasu = 1;
        ctx.zRitsu = 10;
        ctx.kinHa = 1;
    }

    void TearDown() override {
        SetLabourRateChooser({});
        EstimateTablesFixture::TearDown();
    }

    // Writes the values into the settings row.
    void setSettings(const Values& values) {
        db::Table& drv = dbm->TblDrv;
        drv.First();
        drv.Edit();
        post(drv, values);
    }

    // The estimate header; fTRitsu 100 unless given.
    void addHeader(const Values& values = {}) {
        Values row = {{"fMisNo", kMisNo}, {"fTRitsu", 100}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbIni, "M10KENMEI.DB", row);
    }

    void addLine(int kouNo, int gyoNo, const Values& values) {
        Values row = {{"fMisNo", kMisNo}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbIni, "M9MEISAI.DB", row);
    }

    // A formula row of M9KIS.DB for item kind 9900 and the given code.
    void addFormula(int code, const Values& values) {
        Values row = {{"fCD1", 9900}, {"fCD2", code}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbTbl, "M9KIS.DB", row);
    }

    // Opens dbm.TblKis on the formula row of (kind, code).
    void standOnFormula(int code, int kind = 9900) {
        dbm->TblKis.Open();
        ASSERT_TRUE(dbm->TblKis.Locate("fCD1;fCD2", {kind, code}));
    }

    // A cursor on one detail line.
    std::unique_ptr<db::Table> openLine(int kouNo, int gyoNo) {
        auto t = std::make_unique<db::Table>(dbm->DbIni, "M9MEISAI.DB");
        t->Open();
        EXPECT_TRUE(t->FindKey({kMisNo, kouNo, gyoNo}));
        return t;
    }

    void deleteLine(int kouNo, int gyoNo) {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        if (t.FindKey({kMisNo, kouNo, gyoNo})) t.Delete();
    }

    QVariant lineValue(int kouNo, int gyoNo, const QString& field) {
        auto t = openLine(kouNo, gyoNo);
        return t->FieldByName(field).Value();
    }
    double lineNumber(int kouNo, int gyoNo, const QString& field) {
        return lineValue(kouNo, gyoNo, field).toString().toDouble();
    }
};

}  // namespace nm::test
