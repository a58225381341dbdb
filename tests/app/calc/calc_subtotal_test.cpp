// Subtotal and tax lines: their ranges through insertions, deletions and the
// line clipboard; the sums over a range (tax base without subtotals, the
// walk stopping at the summing line, rounding modes, renaming); and the
// subtotal and tax lines of a parent page following a change of a sub-item.
#include "app/calc/totals/kou_totals.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/calc/lines/subtotal_ranges.h"

#include "app/calc/calc_totals_fixture.h"

namespace nm::test::totals {
namespace {

enum class Op { Insert, Delete, Clipboard };

struct RangeCase {
    const char* name;
    int kind;   // 4 tax line, 5 subtotal line
    int gyoNo;  // its line number
    int first, last;
    Op op;
    std::vector<int> args;  // Insert {n, d}; Delete {lines}; Clipboard {row position}
    int expFirst, expLast;
};

const RangeCase kRangeCases[] = {
    {"InsertInsideRange", 5, 6, 1, 5, Op::Insert, {3, 1}, 1, 6},
    {"InsertDirectlyAboveSubtotal", 5, 6, 1, 5, Op::Insert, {6, 1}, 1, 6},
    {"InsertAtFirstLine", 5, 6, 1, 5, Op::Insert, {1, 1}, 1, 6},
    {"InsertAboveRangeShiftsIt", 5, 6, 2, 5, Op::Insert, {1, 2}, 4, 7},
    {"InsertBelowRange", 5, 6, 1, 5, Op::Insert, {7, 1}, 1, 5},
    {"InsertAboveSubtotalAwayFromRange", 5, 9, 1, 5, Op::Insert, {6, 1}, 1, 5},
    {"InsertIntoTaxRange", 4, 4, 1, 3, Op::Insert, {2, 1}, 1, 4},
    {"NewLineItselfKeepsItsRange", 5, 0, 1, 5, Op::Insert, {3, 1}, 1, 5},
    {"DeleteTwoLines", 5, 6, 1, 5, Op::Delete, {2, 4}, 1, 3},
    {"DeleteFirstLine", 5, 6, 1, 5, Op::Delete, {1}, 1, 4},
    {"DeleteAboveRange", 5, 9, 3, 5, Op::Delete, {1}, 2, 4},
    {"DeleteBelowRange", 5, 6, 1, 5, Op::Delete, {7}, 1, 5},
    {"DeleteTheWholeRange", 4, 9, 1, 2, Op::Delete, {1, 2, 3}, 1, 0},
    {"ClipboardRangeBeforeTheCopy", 4, 8, 1, 7, Op::Clipboard, {2}, 1, 1},
    {"ClipboardRangeWithinTheCopy", 5, 5, 3, 4, Op::Clipboard, {3}, 1, 2},
    {"ClipboardLastBeforeFirst", 5, 5, 2, 4, Op::Clipboard, {1}, 1, 1},
};

class SubtotalRanges : public TotalsFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SubtotalRanges, RangeFollowsTheLines) {
    const RangeCase& c = GetParam();
    addHeader();
    const QString table = c.op == Op::Clipboard ? "M9WMEI.DB" : "M9MEISAI.DB";
    const Values sumLine = {{"fMisNo", kEst},
                            {"fKouNo", 1},
                            {"fGyoNo", c.gyoNo},
                            {"fGyoKu", c.kind},
                            {"fHinCD", "91001"},
                            {"fMSu", QString::number(c.first)},
                            {"fGSu", QString::number(c.last)}};
    append(dbm->DbIni, table, sumLine);

    switch (c.op) {
    case Op::Insert:
        for (int g = 1; g <= 8; ++g)
            if (g != c.gyoNo) addPlain(1, g, 10, 0);
        SyouGyoNoAdd(*dbm, kEst, 1, c.args[0], c.args[1]);
        break;
    case Op::Delete:
        for (int n : c.args) SyouGyoNoDel(*dbm, kEst, 1, n);
        SyouGyoNoSet(*dbm, kEst, 1);
        break;
    case Op::Clipboard:
        // The rows copied before the summing line keep their own numbers.
        for (int p = 1; p < c.args[0]; ++p)
            append(dbm->DbIni, table,
                   {{"fMisNo", kEst}, {"fKouNo", 1}, {"fGyoNo", c.gyoNo - c.args[0] + p},
                    {"fGyoKu", 0}, {"fHinCD", "1001"}});
        HaniGyoHenkoMod(*dbm, kEst, 1);
        break;
    }
    EXPECT_EQ(num(table, {kEst, 1, c.gyoNo}, "fMSu"), c.expFirst);
    EXPECT_EQ(num(table, {kEst, 1, c.gyoNo}, "fGSu"), c.expLast);
    EXPECT_EQ(num(table, {kEst, 1, c.gyoNo}, "fMKake1"), 0);
    EXPECT_EQ(num(table, {kEst, 1, c.gyoNo}, "fMKake2"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubtotalRanges, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TotalsFixture, DeletionsAreJudgedAgainstTheNumberingBeforeTheOperation) {
    addSumLine(1, 6, 5, 1, 5);
    SyouGyoNoDel(*dbm, kEst, 1, 2);
    SyouGyoNoDel(*dbm, kEst, 1, 4);
    EXPECT_EQ(lineNum(1, 6, "fMKake1"), 0);
    EXPECT_EQ(lineNum(1, 6, "fMKake2"), -2);
    EXPECT_EQ(lineNum(1, 6, "fGSu"), 5);  // not moved until SyouGyoNoSet
}

struct TaxCase {
    int zHasu;
    double tax;
};

class TaxOverSubtotal : public TotalsFixture, public ::testing::WithParamInterface<TaxCase> {};

// Lines 12000 and 345 with a subtotal between them; the tax line over 1-3
// takes 12345 as its base, and a subtotal below it sums the new tax.
TEST_P(TaxOverSubtotal, BaseLeavesOutSubtotalsAndRoundsByTheTaxMode) {
    const TaxCase& c = GetParam();
    ctx.zHasu = c.zHasu;
    ctx.zRitsu = 10;
    addPlain(1, 1, 12000, 0);
    addSumLine(1, 2, 5, 1, 1);
    addPlain(1, 3, 345, 0);
    addSumLine(1, 4, 4, 1, 3, {{"fMei", "税"}});
    addSumLine(1, 5, 5, 1, 4);
    SyoukeiPageCalc(*dbm, ctx, kEst, 1, 0, false);
    EXPECT_DOUBLE_EQ(lineNum(1, 4, "fMasTan"), 12345);
    EXPECT_DOUBLE_EQ(lineNum(1, 4, "fKin"), c.tax);
    EXPECT_EQ(value("M9MEISAI.DB", {kEst, 1, 4}, "fMei").toString(), "税");
    EXPECT_DOUBLE_EQ(lineNum(1, 2, "fKin"), 12000);
    EXPECT_DOUBLE_EQ(lineNum(1, 5, "fKin"), 12345 + c.tax);

    SyoukeiPageCalc(*dbm, ctx, kEst, 1, 0, true);
    EXPECT_EQ(value("M9MEISAI.DB", {kEst, 1, 4}, "fMei").toString(), "消 費 税 (10%)");
    EXPECT_FALSE(dbm->TblMei4.Active());
}

INSTANTIATE_TEST_SUITE_P(Modes, TaxOverSubtotal,
                         ::testing::Values(TaxCase{1, 1235}, TaxCase{2, 1234}, TaxCase{3, 1235}));

TEST_F(TotalsFixture, SubtotalWalkStopsAtItsOwnLineAndAtAMissingFirstLine) {
    for (int g = 1; g <= 8; ++g)
        if (g != 5) addPlain(1, g, 1 << (g - 1), 0);
    addSumLine(1, 5, 5, 1, 10);   // inside its own range: lines 1-4
    addSumLine(1, 9, 5, 6, 8);    // lines 6-8
    addSumLine(1, 10, 5, 20, 30); // no line 20: nothing
    addSumLine(1, 11, 4, 0, 3);   // no line 0: no base
    SyoukeiPageCalc(*dbm, ctx, kEst, 1, 0, false);
    EXPECT_DOUBLE_EQ(lineNum(1, 5, "fKin"), 1 + 2 + 4 + 8);
    EXPECT_DOUBLE_EQ(lineNum(1, 9, "fKin"), 32 + 64 + 128);
    EXPECT_DOUBLE_EQ(lineNum(1, 10, "fKin"), 0);
    EXPECT_DOUBLE_EQ(lineNum(1, 11, "fMasTan"), 0);
    EXPECT_DOUBLE_EQ(lineNum(1, 11, "fKin"), 0);
}

// Item 1 calls item 2 twice over (quantity 2) and has a line of its own, a
// subtotal over both, a tax line over 1-3 and a subtotal over everything.
TEST_F(TotalsFixture, ParentPageSubtotalsAndTaxFollowASubItem) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addItem(2, 1);
    addCall(0, 1, 1, "1", "1");
    addCall(1, 1, 2, "2", "2");
    addPlain(1, 2, 100, 0, {{"fTeiKin", 100.0}});
    addSumLine(1, 3, 5, 1, 2);
    addSumLine(1, 4, 4, 1, 3);
    addSumLine(1, 5, 5, 1, 4);
    addPlain(2, 1, 1000, 0, {{"fTeiKin", 1200.0}});
    KouKinCalc(*dbm, ctx, kEst, 2);
    SyoukeiPageCalc(*dbm, ctx, kEst, 1, 0, false);
    KouKinCalc(*dbm, ctx, kEst, 1);
    KouKinCalc(*dbm, ctx, kEst, 0);
    EXPECT_DOUBLE_EQ(headerNum("fKin"), 2000 + 100 + 210);
    EXPECT_DOUBLE_EQ(headerNum("fZei"), 210);

    setLine(2, 1, {{"fKin", "1500"}, {"fTeiKin", 1300.0}});
    KouKinCalc(*dbm, ctx, kEst, 2);
    EXPECT_DOUBLE_EQ(lineNum(1, 1, "fKin"), 3000);
    EXPECT_DOUBLE_EQ(lineNum(1, 3, "fKin"), 3100);
    EXPECT_DOUBLE_EQ(lineNum(1, 3, "fTeiKin"), 2 * 1300 + 100);
    EXPECT_DOUBLE_EQ(lineNum(1, 4, "fMasTan"), 3100);
    EXPECT_DOUBLE_EQ(lineNum(1, 4, "fKin"), 310);
    EXPECT_DOUBLE_EQ(lineNum(1, 5, "fKin"), 3410);
    EXPECT_DOUBLE_EQ(itemNum(1, "fTKin"), 3410);
    EXPECT_DOUBLE_EQ(itemNum(1, "fTZei"), 310);
    EXPECT_DOUBLE_EQ(headerNum("fKin"), 3410);
    EXPECT_DOUBLE_EQ(headerNum("fZei"), 310);

    // Recomputing the page and the path from scratch finds the same values.
    const Dump incremental = dump();
    SyoukeiPageCalc(*dbm, ctx, kEst, 1, 0, false);
    KouKinCalc(*dbm, ctx, kEst, 1);
    KouKinCalc(*dbm, ctx, kEst, 0);
    EXPECT_EQ(dump(), incremental);
}

}  // namespace
}  // namespace nm::test::totals
