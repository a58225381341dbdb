// Deleting an estimate's rows from every work table (and its print lines
// under key + "z") beside another open estimate, and removing sets and
// components of sets from the item master.
#include "app/calc/delete_estimate.h"
#include "app/calc/item_sets.h"

#include "app/calc/calc_totals_fixture.h"

#include <QDateTime>

namespace nm::test::totals {
namespace {

// A second estimate key beside kEst; the tests check that its rows survive the deletion of kEst.
const QString kOther = QStringLiteral("FrmMis_1");

class DeleteEstimate : public TotalsFixture {
protected:
    // Two rows of the estimate in every work table it uses; memo pages begin
    // at page 1 for FrmMis, at page 0 for the other.
    void addEstimate(const QString& misNo, int firstMemoPage) {
        // One header row per estimate, so M10KENMEI.DB holds one row per key where the other
        // tables hold two.
        addHeader({}, misNo);
        for (int i = 0; i < 2; ++i) {
            addItem(i, 0, {}, misNo);
            addLine(0, i + 1, {{"fHinCD", "1001"}}, misNo);
            // With firstMemoPage 1 the pages are 1 and 2, and with 0 they are 0 and 1.
            append(dbm->DbIni, "M9memo.db", {{"fMisNo", misNo}, {"fPage", firstMemoPage + i}});
            append(dbm->DbIni, "M7Grid.DB", {{"fMisNo", misNo}, {"fPHyo", 1}, {"fNo", i + 1}});
            append(dbm->DbIni, "M10MisLog.db",
                   {{"fMisNo", misNo},
                    {"fSaveDate", QDateTime(QDate(2024, 5, 1 + i), QTime(10, 0))}});
            append(dbm->DbIni, "M10RepName.DB", {{"fMisNo", misNo}, {"fGyoNo", i + 1}});
            // Each print line is stored twice, under the key and under key + "z", so M10PrtMei.DB
            // ends with two rows for each of the two keys.
            for (const QString& key : {misNo, misNo + "z"})
                append(dbm->DbIni, "M10PrtMei.DB", {{"fMisNo", key}, {"fKouNo", 0}, {"fGyoNo", i + 1}});
        }
    }
};

// The eight tables that addEstimate fills.
const char* const kTables[] = {"M10KENMEI.DB", "M9MEISAI.DB",  "M10KBN.DB",     "M9memo.db",
                               "M7Grid.DB",    "M10MisLog.db", "M10RepName.DB", "M10PrtMei.DB"};

TEST_F(DeleteEstimate, RemovesEveryRowOfTheEstimateAndNoOtherRow) {
    addEstimate(kEst, 1);
    addEstimate(kOther, 0);
    DeleteMitsumoriFile(*dbm, kEst);
    for (const char* table : kTables) {
        EXPECT_EQ(rowCount(table, kEst), 0) << table;
        // The other estimate keeps all its rows: one header row, and two rows in every other
        // table.
        EXPECT_EQ(rowCount(table, kOther), table == QString("M10KENMEI.DB") ? 1 : 2) << table;
    }
    EXPECT_EQ(rowCount("M10PrtMei.DB", kEst + "z"), 0);
    EXPECT_EQ(rowCount("M10PrtMei.DB", kOther + "z"), 2);
    // The tables the deletion went through must be left closed.
    for (db::Table* t : {&dbm->TblKen, &dbm->TblMei, &dbm->TblKbn, &dbm->TblMem, &dbm->TblGrd,
                         &dbm->TblMLog, &dbm->TblRep, &dbm->TblPMei})
        EXPECT_FALSE(t->Active());
}

TEST_F(DeleteEstimate, PrintLinesGoByTheExactKey) {
    addEstimate(kOther, 0);
    // Only rows whose fMisNo equals the key exactly go: the key + "z" print lines and the detail
    // lines stay.
    DeletePrtMeiFile(*dbm, kOther);
    EXPECT_EQ(rowCount("M10PrtMei.DB", kOther), 0);
    EXPECT_EQ(rowCount("M10PrtMei.DB", kOther + "z"), 2);
    EXPECT_EQ(rowCount("M9MEISAI.DB", kOther), 2);
}

class ItemSets : public TotalsFixture {
protected:
    void addItemRow(int code) {
        // Each item starts with set flag "2". The test expects SetHinDel to clear it to an empty
        // string, but only for components that no remaining set lists.
        append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", code}, {"fSetFlg", "2"}});
    }
    void addSet(int setCode, const std::vector<int>& components) {
        int row = 0;
        for (int c : components)
            append(dbm->DbHin, "M9HINSET.db", {{"fCD", setCode}, {"fGyo", ++row}, {"fHinCD", c}});
    }
    // The components of a set in row order; rows must run 1, 2, ...
    std::vector<int> set(int setCode) {
        db::Table t(dbm->DbHin, "M9HINSET.db");
        t.Open();
        t.SetRange({setCode}, {setCode});
        std::vector<int> components;
        // fGyo must run 1, 2, ..., so a gap left behind by a removal fails here.
        for (int row = 1; !t.Eof(); t.Next(), ++row) {
            EXPECT_EQ(t.FieldByName("fGyo").AsInteger(), row);
            components.push_back(t.FieldByName("fHinCD").AsInteger());
        }
        return components;
    }
    QString setFlag(int code) {
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        EXPECT_TRUE(t.FindKey({code}));
        return t.FieldByName("fSetFlg").AsString();
    }
};

TEST_F(ItemSets, DeletingASetUnmarksComponentsNoOtherSetUses) {
    for (int code : {5001, 5002}) addItemRow(code);
    addSet(100, {5001, 5002});
    addSet(200, {5001});
    // 5001 keeps its flag because set 200 still lists it; 5002 was only in set 100.
    SetHinDel(*dbm, 100);
    EXPECT_TRUE(set(100).empty());
    EXPECT_EQ(set(200), std::vector<int>{5001});
    EXPECT_EQ(setFlag(5001), "2");
    EXPECT_EQ(setFlag(5002), "");
    EXPECT_FALSE(dbm->TblSet.Active());
}

TEST_F(ItemSets, RemovingAComponentClosesTheGapInEverySet) {
    addSet(300, {5003, 5001, 5002});
    addSet(400, {5001, 5002});
    addSet(500, {5002, 5003, 5001});
    addSet(600, {5002});
    // 5001 goes from every set and the rows after it move up. For example, set 300 {5003, 5001,
    // 5002} becomes row 1 5003 and row 2 5002, while set 600 has no 5001 and is unchanged.
    KoHinDel(*dbm, 5001);
    EXPECT_EQ(set(300), (std::vector<int>{5003, 5002}));
    EXPECT_EQ(set(400), (std::vector<int>{5002}));
    EXPECT_EQ(set(500), (std::vector<int>{5002, 5003}));
    EXPECT_EQ(set(600), (std::vector<int>{5002}));
}

}  // namespace
}  // namespace nm::test::totals
