// Labour-quantity totals and the repair of estimates read from older files:
// each routine on the rows it fills, rows that already match left alone, and
// the fix-ups chosen by the file's version code.
#include "app/calc/totals/labour_totals.h"
#include "app/calc/record_repair.h"

#include "app/calc/calc_totals_fixture.h"

namespace nm::test::totals {
namespace {

// Counts the edits that the routines start on the data module's tables.
struct EditCounter {
    explicit EditCounter(TFrmDbm& dbm) {
        for (db::Table* t : {&dbm.TblKen, &dbm.TblKbn, &dbm.TblMei, &dbm.TblMei4})
            t->AfterEdit = [this](db::Table&) { ++edits; };
    }
    int edits = 0;
};

TEST_F(TotalsFixture, BuKakeKeiSetCarriesLabourTotalsUpTheCallLines) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addItem(2, 0);
    addCall(0, 1, 1, "3", "5");
    addCall(0, 2, 2, "", "");  // no quantities: counts as 0
    addPlain(1, 1, 0, 0, {{"fMSu", "2"}, {"fGSu", "1"}, {"fKake", 0.5}});
    addPlain(1, 2, 0, 0, {{"fMSu", "4"}, {"fGSu", "2"}, {"fKake", 0.25}});
    addPlain(1, 3, 0, 0, {{"fGyoKu", 6}, {"fMSu", "100"}, {"fKake", 1.0}});  // remark: not counted
    addPlain(2, 1, 0, 0, {{"fMSu", "1"}, {"fKake", 1.0}});

    BuKakeKeiSet(*dbm, kEst, 0);
    EXPECT_DOUBLE_EQ(itemNum(1, "fTKakeF1"), 2);
    EXPECT_DOUBLE_EQ(itemNum(1, "fTKakeF2"), 1);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fMKake4"), 6);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fBuKin"), 6);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fMKake5"), 5);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fBuGen"), 5);
    EXPECT_DOUBLE_EQ(lineNum(0, 2, "fMKake4"), 0);
    EXPECT_DOUBLE_EQ(headerNum("fBuKin2"), 6);
    EXPECT_DOUBLE_EQ(headerNum("fBuGen2"), 5);
    EXPECT_TRUE(dbm->TblKen.Active());  // left on the estimate's row
    EXPECT_EQ(dbm->TblKen.FieldByName("fMisNo").AsString(), kEst);

    const Dump before = dump();
    EditCounter counter(*dbm);
    BuKakeKeiSet(*dbm, kEst, 0);
    EXPECT_EQ(counter.edits, 0);
    EXPECT_EQ(dump(), before);
}

// The migration tool's form: the call lines get the called item's totals,
// their labour quantities are left for SetBukakeGoukei.
TEST_F(TotalsFixture, BuKakeKeiSetWithoutCarryLeavesTheCallLinesLabourQuantities) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addCall(0, 1, 1, "3", "5");
    addPlain(1, 1, 0, 0, {{"fMSu", "2"}, {"fGSu", "1"}, {"fKake", 0.5}});

    BuKakeKeiSet(*dbm, kEst, 0, false);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fMKake4"), 3);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fMKake5"), 2.5);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fBuKin"), 0);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fBuGen"), 0);
    EXPECT_DOUBLE_EQ(headerNum("fBuKin2"), 3);
}

TEST_F(TotalsFixture, SetBukakeGoukeiSetsTheLabourQuantitiesOfEveryLine) {
    const struct {
        int kind;
        const char* code;
        const char* mSu;
        const char* gSu;
        double kake;
        double buKin, buGen;
    } cases[] = {
        {0, "1001", "3", "4", 0.5, 1.5, 2},
        {7, "1001", "3", "4", 0.5, 1.5, 2},
        {1, "1001", "2", "2", 0.25, 0.5, 0.5},
        {0, "1001", "1.03125", "1.09375", 3, 3.0936, 3.2814},  // factors taken to four decimals
        {0, "5", "2", "2", 9, 6, 7},                    // call line: its fMKake4/fMKake5
        {4, "91002", "1", "2", 1, 0, 0},
        {5, "91001", "1", "2", 1, 0, 0},
        {11, "91004", "1", "1", 1, 0, 0},
    };
    int g = 0;
    for (const auto& c : cases)
        addLine(1, ++g,
                {{"fGyoKu", c.kind}, {"fHinCD", c.code}, {"fMSu", c.mSu}, {"fGSu", c.gSu},
                 {"fKake", c.kake}, {"fMKake4", 6.0}, {"fMKake5", 7.0}, {"fBuKin", 99.0},
                 {"fBuGen", 99.0}});
    SetBukakeGoukei(*dbm, kEst);
    g = 0;
    for (const auto& c : cases) {
        ++g;
        EXPECT_DOUBLE_EQ(lineNum(1, g, "fBuKin"), c.buKin) << "line " << g;
        EXPECT_DOUBLE_EQ(lineNum(1, g, "fBuGen"), c.buGen) << "line " << g;
    }
    EXPECT_FALSE(dbm->TblMei.Active());
}

TEST_F(TotalsFixture, BukakeSyoukeiPageCalcSumsPastTheSubtotalItself) {
    addItem(0, 0);
    addPlain(0, 1, 0, 0, {{"fBuKin", 1.0}, {"fBuGen", 10.0}});
    addSumLine(0, 2, 5, 1, 5, {{"fBuKin", 2.0}});
    addPlain(0, 3, 0, 0, {{"fGyoKu", 7}, {"fBuKin", 4.0}, {"fBuGen", 40.0}});
    addPlain(0, 4, 0, 0, {{"fGyoKu", 6}, {"fBuKin", 8.0}});  // remark: not counted
    addPlain(0, 5, 0, 0, {{"fBuKin", 16.0}});
    addPlain(0, 6, 0, 0, {{"fBuKin", 32.0}});  // after the range
    // Another estimate without a root item row keeps its subtotal.
    addLine(1, 2, {{"fHinCD", "91001"}, {"fGyoKu", 5}, {"fMSu", "1"}, {"fGSu", "1"}, {"fBuKin", 77.0}},
            "Other");
    addLine(1, 1, {{"fHinCD", "1001"}, {"fBuKin", 5.0}}, "Other");

    BukakeSyoukeiPageCalc(*dbm, kEst);
    BukakeSyoukeiPageCalc(*dbm, "Other");
    EXPECT_DOUBLE_EQ(lineNum(0, 2, "fBuKin"), 1 + 4 + 16);
    EXPECT_DOUBLE_EQ(lineNum(0, 2, "fBuGen"), 50);
    EXPECT_DOUBLE_EQ(num("M9MEISAI.DB", {"Other", 1, 2}, "fBuKin"), 77);
}

TEST_F(TotalsFixture, SetBukakeTankaGivesCallLinesTheLabourQuantityOfTheirItem) {
    addItem(0, 0);
    addItem(1, 0, {{"fTKakeF1", 2.5}});
    addItem(2, 1, {{"fTKakeF1", 1.03125}});
    addCall(0, 1, 1, "1", "1", {{"fKake", 9.0}});
    addCall(1, 1, 2, "1", "1", {{"fKake", 9.0}});
    addPlain(0, 2, 0, 0, {{"fKake", 9.0}});
    SetBukakeTanka(*dbm, kEst);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fKake"), 2.5);
    EXPECT_DOUBLE_EQ(lineNum(1, 1, "fKake"), 1.0312);  // four decimals, ties to even
    EXPECT_DOUBLE_EQ(lineNum(0, 2, "fKake"), 9);
}

// Root page: the call of item 1 (estimate quantity 2, cost quantity 3, stale
// values) and a line of its own; item 1: an expense item with a material
// amount and a tax line of 100.
class RecordChkTest : public TotalsFixture {
protected:
    void SetUp() override {
        TotalsFixture::SetUp();
        addHeader({{"fKin", 999.0}, {"fSouKin", 55.0}, {"fTeiKin", 66.0}, {"fNyukin", 77.0}});
        addItem(0, 0);
        addItem(1, 0, {{"fTKin", 1.0}});
        addCall(0, 1, 1, "2", "3", {{"fKin", "1"}, {"fMKake1", 1.0}});
        addPlain(0, 2, 50, 20);
        addPlain(1, 1, 400, 100,
                 {{"fHinsyu", 9900}, {"fZai", 500.0}, {"fZGen", 300.0}, {"fRoumu", 100.0},
                  {"fMSu", "1"}, {"fGSu", "2"}, {"fKake", 0.5}});
        addSumLine(1, 2, 4, 1, 1, {{"fKin", "100"}});
    }
};

TEST_F(RecordChkTest, RecomputesTheTreeFromTheLines) {
    ctx.gSyori = 2;  // the repair always takes the cost quantity for costs
    RecordChk(*dbm, ctx, kEst, 0);

    EXPECT_DOUBLE_EQ(lineNum(1, 1, "fZai"), 0);  // expenses carry no material
    EXPECT_DOUBLE_EQ(lineNum(1, 1, "fZGen"), 0);
    EXPECT_DOUBLE_EQ(lineNum(1, 1, "fRoumu"), 100);

    const struct {
        const char* field;
        double value;
    } item[] = {{"fTKin", 500}, {"fTGen", 100},  {"fTZai", 0},      {"fTRou", 100},
                {"fTZei", 100}, {"fTKake1", 0.5}, {"fTKake2", 1.0}, {"fTKakeF1", 0.5},
                {"fTKakeF2", 1.0}};
    for (const auto& f : item) EXPECT_DOUBLE_EQ(itemNum(1, f.field), f.value) << f.field;

    const struct {
        const char* field;
        double value;
    } call[] = {{"fMTan", 500},  {"fMGen", 100},  {"fKin", 1000},  {"fGen", 300},
                {"fRoumu", 200}, {"fMKake1", 200}, {"fMasTan", 1}, {"fMasGen", 3},
                {"fMKake4", 1},  {"fMKake5", 3}};
    for (const auto& f : call) EXPECT_DOUBLE_EQ(lineNum(0, 1, f.field), f.value) << f.field;

    const struct {
        const char* field;
        double value;
    } header[] = {{"fKin", 1050}, {"fGenka", 320}, {"fRKin", 200},  {"fZei", 200},
                  {"fBuKin", 1},  {"fBuGen", 3},   {"fBuKin2", 1},  {"fBuGen2", 3},
                  {"fSouKin", 55}, {"fTeiKin", 66}, {"fNyukin", 77}};
    for (const auto& f : header) EXPECT_DOUBLE_EQ(headerNum(f.field), f.value) << f.field;
}

TEST_F(RecordChkTest, RowsThatAlreadyMatchAreNotEdited) {
    RecordChk(*dbm, ctx, kEst, 0);
    const Dump before = dump();
    int headerEdits = 0;
    EditCounter counter(*dbm);
    dbm->TblKen.AfterEdit = [&](db::Table&) { ++headerEdits; };
    RecordChk(*dbm, ctx, kEst, 0);
    EXPECT_EQ(counter.edits, 0);
    EXPECT_EQ(headerEdits, 1);  // the all-lines labour totals are always written
    EXPECT_EQ(dump(), before);
}

TEST_F(TotalsFixture, SetZeroToNewFieldFillsEmptyNumbersButPrintColours) {
    addHeader({{"fTei1", QVariant()}});
    addItem(0, 0);
    addItem(1, 0, {{"fTKin", 5.0}});
    SetZeroToNewField(*dbm, kEst);

    EXPECT_EQ(value("M10KENMEI.DB", {kEst}, "fZai"), QVariant(0.0));
    EXPECT_EQ(value("M10KENMEI.DB", {kEst}, "fKin"), QVariant(0.0));
    EXPECT_EQ(value("M10KENMEI.DB", {kEst}, "fSyaCD"), QVariant(0));
    EXPECT_TRUE(value("M10KENMEI.DB", {kEst}, "fPrtColor1").isNull());
    EXPECT_TRUE(value("M10KENMEI.DB", {kEst}, "fPrtColor2").isNull());
    EXPECT_TRUE(value("M10KENMEI.DB", {kEst}, "fTei1").isNull());
    EXPECT_TRUE(value("M10KENMEI.DB", {kEst}, "fCrDate").isNull());
    EXPECT_EQ(value("M10KBN.DB", {kEst, 1}, "fTGen"), QVariant(0.0));
    EXPECT_EQ(value("M10KBN.DB", {kEst, 1}, "fTKin"), QVariant(5.0));
    EXPECT_EQ(value("M10KBN.DB", {kEst, 0}, "fPNo"), QVariant(0));

    EditCounter counter(*dbm);
    SetZeroToNewField(*dbm, kEst);
    EXPECT_EQ(counter.edits, 0);
}

TEST_F(TotalsFixture, SetKingakuHasuReadsTheHeaderOrTheProgramDefaults) {
    addHeader({{"fKinHa", 3}, {"fTaniPer", 1}});
    ctx.gKinHa = 2;
    ctx.gTaniPer = 0;
    SetKingakuHasu(*dbm, ctx, kEst);
    EXPECT_EQ(ctx.kinHa, 3);
    EXPECT_EQ(ctx.taniPer, 1);
    EXPECT_EQ(dbm->TblKen.FieldByName("fMisNo").AsString(), kEst);
    SetKingakuHasu(*dbm, ctx, "NoHeader");
    EXPECT_EQ(ctx.kinHa, 2);
    EXPECT_EQ(ctx.taniPer, 0);
}

// An estimate as an older file leaves it: a wrong header total, an item
// without labour totals, a line without labour quantities, an empty numeric
// field and a call line with a stale labour rate.
TEST_F(TotalsFixture, RepairByVersionCode) {
    const struct {
        int version;
        bool totals;        // RecordChk
        bool itemLabour;    // BuKakeKeiSet (or RecordChk)
        bool lineLabour;    // SetBukakeGoukei
        bool zeroes;        // SetZeroToNewField
        bool callRate;      // SetBukakeTanka
        bool kinHaDefault;  // header rounding := program default
    } cases[] = {
        {105, true, true, true, true, true, true},
        {450, false, true, true, true, true, true},
        {650, false, false, true, true, true, true},
        {701, false, false, false, false, true, false},
        {703, false, false, false, false, false, false},
        {800, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        TearDown();
        SetUp();
        addHeader({{"fKin", 999.0}, {"fKinHa", 2}});
        addItem(0, 0);
        addItem(1, 0, {{"fTKakeF1", 0.0}, {"fPrtCD", QVariant()}});
        addCall(0, 1, 1, "2", "2", {{"fKin", "0"}, {"fKake", 9.0}});
        addPlain(1, 1, 300, 0, {{"fMSu", "3"}, {"fGSu", "3"}, {"fKake", 0.5}});
        ctx.gKinHa = 3;
        RepairLoadedTotals(*dbm, ctx, kEst, c.version);

        EXPECT_EQ(headerNum("fKin") == 600, c.totals);
        EXPECT_EQ(itemNum(1, "fTKakeF1") == 1.5, c.itemLabour);
        EXPECT_EQ(lineNum(1, 1, "fBuKin") == 1.5, c.lineLabour);
        EXPECT_EQ(!value("M10KBN.DB", {kEst, 1}, "fPrtCD").isNull(), c.zeroes);
        EXPECT_EQ(lineNum(0, 1, "fKake") != 9, c.callRate);
        EXPECT_EQ(headerNum("fKinHa") == 3, c.kinHaDefault);
    }
}

}  // namespace
}  // namespace nm::test::totals
