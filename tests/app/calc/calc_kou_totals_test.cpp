// Construction-item totals by differences: a three-level estimate (root page
// calling item 1, item 1 calling item 2 with quantities) is built from zero by
// KouKinCalc, then one line of item 2 changes and KouKinCalc(2) runs: the
// dump shows that only the path from item 2 to the header was rewritten, with
// the values of the call lines by cost mode, and a full recomputation
// afterwards changes nothing.
#include "app/calc/totals/kou_totals.h"

#include "app/calc/calc_totals_fixture.h"

namespace nm::test::totals {
namespace {

struct PathCase {
    const char* name;
    int gSyori;
    const char* mSu;  // call line of item 2 in item 1
    const char* gSu;
    double callGen;   // its cost before the change (item 2 cost 600)
    double masGen;    // labour quantity on cost quantities, composite lines excluded
    double mKake5;    // labour quantity on cost quantities, all lines
};

class KouKinCalcPath : public TotalsFixture, public ::testing::WithParamInterface<PathCase> {
protected:
    // Root page: call of item 1, call of item 3, a line of its own.
    // Item 1: a line and the call of item 2. Item 2: two lines, the second
    // composite-priced. Item 3: one line (a bystander).
    void buildTree(const PathCase& c) {
        addHeader();
        addItem(0, 0);
        addItem(1, 0);
        addItem(2, 1);
        addItem(3, 0);
        addCall(0, 1, 1, "1", "1");
        addCall(0, 2, 3, "1", "1");
        addPlain(0, 3, 500, 300);
        addPlain(1, 1, 100, 60, {{"fBuKin", 1.0}, {"fBuGen", 1.0}});
        addCall(1, 2, 2, c.mSu, c.gSu);
        addPlain(2, 1, 400, 250, {{"fBuKin", 1.5}, {"fBuGen", 2.0}, {"fRouTan", 1200.0}});
        addPlain(2, 2, 600, 350, {{"fGyoKu", 1}, {"fBuKin", 0.5}, {"fBuGen", 0.5}});
        addPlain(3, 1, 70, 40);
        for (int k : {2, 1, 3, 0}) KouKinCalc(*dbm, ctx, kEst, k);
    }
};

TEST_P(KouKinCalcPath, OnlyThePathToTheHeaderIsRewrittenByDifferences) {
    const PathCase& c = GetParam();
    ctx.gSyori = c.gSyori;
    buildTree(c);

    // Built from zero: the call line of item 2 carries its totals.
    EXPECT_DOUBLE_EQ(itemNum(2, "fTKin"), 1000);
    EXPECT_DOUBLE_EQ(itemNum(2, "fTGen"), 600);
    EXPECT_DOUBLE_EQ(itemNum(2, "fTKake1"), 1.5);   // composite line left out
    EXPECT_DOUBLE_EQ(itemNum(2, "fTKakeF1"), 2.0);  // all lines
    EXPECT_DOUBLE_EQ(itemNum(2, "fTKakeF2"), 2.5);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fMTan"), 1000);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fMGen"), 600);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fKin"), 2000);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fGen"), c.callGen);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fMasTan"), 3.0);  // estimate quantity 2 x 1.5
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fMasGen"), c.masGen);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fMKake4"), 4.0);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fMKake5"), c.mKake5);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fBuGen"), c.mKake5);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fKake"), 2.0);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fRouTan"), 1200);
    EXPECT_DOUBLE_EQ(itemNum(1, "fRouTan"), 1200);
    EXPECT_DOUBLE_EQ(headerNum("fKin"), 100 + 2000 + 70 + 500);
    EXPECT_DOUBLE_EQ(headerNum("fGenka"), 60 + c.callGen + 40 + 300);

    const Dump before = dump();
    setLine(2, 2, {{"fKin", "800"}, {"fGen", 450.0}});
    KouKinCalc(*dbm, ctx, kEst, 2);
    const Dump after = dump();

    const std::set<QString> expected = {lineKey(2, 2), itemKey(2), lineKey(1, 2),
                                        itemKey(1),    lineKey(0, 1), headerKey()};
    EXPECT_EQ(changedRows(before, after), expected);

    const double callGen = c.callGen / 600 * 700;  // the same quantity times the new cost
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fMTan"), 1200);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fKin"), 2400);
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fGen"), callGen);
    EXPECT_DOUBLE_EQ(itemNum(1, "fTKin"), 2500);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fKin"), 2500);
    EXPECT_DOUBLE_EQ(headerNum("fKin"), 2500 + 70 + 500);
    EXPECT_DOUBLE_EQ(headerNum("fGenka"), 60 + callGen + 40 + 300);

    // A full recomputation, item by item from the bottom, finds nothing to
    // change: the differences carried the same totals.
    for (int k : {2, 1, 3, 0}) KouKinCalc(*dbm, ctx, kEst, k);
    EXPECT_EQ(dump(), after);
}

INSTANTIATE_TEST_SUITE_P(
    CostModes, KouKinCalcPath,
    ::testing::Values(PathCase{"CostQuantity", 1, "2", "2", 1200, 4.0, 5.0},
                      PathCase{"CostQuantityDiffers", 1, "2", "3", 1800, 6.0, 7.5},
                      PathCase{"EstimateQuantity", 2, "2", "3", 1200, 6.0, 7.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TotalsFixture, KouKinCalcLeavesTheTablesClosedAndReadsTheAmountRoundingOfTheHeader) {
    addHeader({{"fKinHa", 2}});
    addItem(0, 0);
    addItem(1, 0);
    addCall(0, 1, 1, "1.5", "1.5");
    addPlain(1, 1, 333, 0);
    ctx.kinHa = 1;
    KouKinCalc(*dbm, ctx, kEst, 1);
    EXPECT_EQ(ctx.kinHa, 2);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fKin"), 499);  // 499.5 truncated
    EXPECT_FALSE(dbm->TblKen.Active());
    EXPECT_FALSE(dbm->TblKbn.Active());
    EXPECT_FALSE(dbm->TblMei.Active());
    EXPECT_EQ(dbm->TblMei.IndexName(), QString());
}

TEST_F(TotalsFixture, ContextTakesTheHeaderValuesWithEmptyOnesAsZero) {
    addHeader({{"fZRitsu", 8}, {"fZHasu", "2"}, {"fHasu", 3}, {"fKinHa", 2}, {"fTaniPer", 1}});
    addHeader({{"fZRitsu", QVariant()}, {"fZHasu", QVariant()}, {"fKinHa", QVariant()}}, "Empty");
    db::Table ken(dbm->DbIni, "M10KENMEI.DB");
    ken.Open();
    ASSERT_TRUE(ken.FindKey({kEst}));
    EstimateContext c;
    c.gSyori = 2;
    LoadHeaderValues(c, ken);
    EXPECT_EQ(c.zRitsu, 8);
    EXPECT_EQ(c.zHasu, 2);
    EXPECT_EQ(c.hasu, 3);
    EXPECT_EQ(c.kinHa, 2);
    EXPECT_EQ(c.taniPer, 1);
    EXPECT_EQ(c.gSyori, 2);  // settings are not the header's
    ASSERT_TRUE(ken.FindKey({"Empty"}));
    LoadHeaderValues(c, ken);
    EXPECT_EQ(c.zRitsu, 0);
    EXPECT_EQ(c.zHasu, 0);
    EXPECT_EQ(c.hasu, 0);
    EXPECT_EQ(c.kinHa, 0);
}

TEST_F(TotalsFixture, KouKinCalcWithoutHeaderRowChangesNothing) {
    addItem(0, 0);
    addPlain(0, 1, 100, 50);
    const Dump before = dump();
    KouKinCalc(*dbm, ctx, kEst, 0);
    EXPECT_EQ(dump(), before);
}

TEST_F(TotalsFixture, ZairyoSuCalcMultipliesQuantitiesUpTheCallLines) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addItem(2, 1);
    addItem(3, 2);
    addCall(0, 1, 1, "2", "3");
    addCall(1, 1, 2, "5", "7");
    addCall(2, 1, 3, "10", "11");
    dbm->TblKbn.Open();
    dbm->TblMei4.Open();
    struct {
        QStringList zaiKNos;
        double mSu, gSu;
    } cases[] = {
        {{}, 2 * 5 * 10, 3 * 7 * 11},   // up to the root page
        {{"2"}, 10, 11},                // item 3 is below item 2; item 2's parent is not chosen
        {{"1", "2"}, 5 * 10, 7 * 11},
    };
    for (const auto& c : cases) {
        double mSu = 1;
        double gSu = 1;
        ZairyoSuCalc(*dbm, kEst, 3, c.zaiKNos, mSu, gSu);
        EXPECT_DOUBLE_EQ(mSu, c.mSu) << c.zaiKNos.join(',').toStdString();
        EXPECT_DOUBLE_EQ(gSu, c.gSu) << c.zaiKNos.join(',').toStdString();
    }
}

}  // namespace
}  // namespace nm::test::totals
