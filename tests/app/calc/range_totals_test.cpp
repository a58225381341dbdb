// The item totals behind the price calculators and price commands: which
// lines each total counts (kinds, call lines, the line being edited, the
// range, the unit filter), on one item with a line of every kind and a call
// line; and the walks that follow call lines, which take only codes 1-999
// as calls.
#include "app/calc/totals/full_recalc.h"
#include "app/calc/totals/range_totals.h"
#include "app/calc/lines/zero_lines.h"
#include "app/calc/calc_recalc_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class RangeTotalsTest : public RecalcFixture {
protected:
    // Item 0, one line of each kind, every figure telling which line it is:
    //  1 kind 0  qty 2 (cost qty 3) factor 1.5  amount 1000 cost 600 list 1200, material 10000 (rate1 3)
    //  2 kind 1  qty 4 (cost qty 4) factor 2    amount 2000 cost 900 list 2400, material 5000 (rate1 2)
    //  3 call of item 5: amount 5000, tax inside 400, labour 7/6 (with composite) 5/4 (without)
    //  4 kind 4 (tax) amount 999, 5 kind 5 (subtotal) amount 999, 6 kind 6 (remark) qty 99
    //  7 kind 7 (price as text) qty 8 (cost qty 8) factor 0.5, amount 777
    //  8 kind 8 (heading) qty 99, 9 kind 2 qty 1 unit "m" no factor amount 300 cost 200
    //  10 kind 0, empty code, qty 5 unit "m", factor 0, amount 50, material 1000 (rate1 -10)
    void SetUp() override {
        RecalcFixture::SetUp();
        addEstimate();
        auto line = [this](int gyoNo, int kind, const char* code, Values v) {
            v.insert(v.end(), {{"fGyoKu", kind}, {"fHinCD", code}});
            addLine(0, gyoNo, v);
        };
        line(1, 0, "1001", {{"fMSu", "2"}, {"fGSu", "3"}, {"fKake", 1.5}, {"fKin", "1000"}, {"fGen", 600},
                            {"fTeiKin", 1200}, {"fZai", 10000}, {"fZGen", 8000}, {"fRitsu1", 3}, {"fRitsu2", 1},
                            {"fTani", "m"}});
        line(2, 1, "1002", {{"fMSu", "4"}, {"fGSu", "4"}, {"fKake", 2}, {"fKin", "2000"}, {"fGen", 900},
                            {"fTeiKin", 2400}, {"fZai", 5000}, {"fZGen", 4000}, {"fRitsu1", 2}, {"fTani", "式"}});
        line(3, 0, "5", {{"fMSu", "1"}, {"fGSu", "1"}, {"fKin", "5000"}, {"fGen", 3000}, {"fMKake1", 400},
                         {"fMKake4", 7}, {"fMasTan", 5}, {"fMKake5", 6}, {"fMasGen", 4}, {"fZai", 100}});
        line(4, 4, "91002", {{"fKin", "999"}, {"fZai", 999}, {"fRitsu1", 50}});
        line(5, 5, "91001", {{"fKin", "999"}, {"fZai", 999}, {"fRitsu1", 50}});
        line(6, 6, "91003", {{"fMSu", "99"}});
        line(7, 7, "1007", {{"fMSu", "8"}, {"fGSu", "8"}, {"fKake", 0.5}, {"fKin", "777"}, {"fTani", "m"}});
        line(8, 8, "1008", {{"fMSu", "99"}});
        line(9, 2, "1009", {{"fMSu", "1"}, {"fGSu", "1"}, {"fKin", "300"}, {"fGen", 200}, {"fTani", "m"}});
        line(10, 0, "", {{"fMSu", "5"}, {"fGSu", "5"}, {"fKake", 0}, {"fKin", "50"}, {"fZai", 1000},
                         {"fRitsu1", -10}, {"fTani", "m"}});
    }
    ItemLines item() { return {dbm->DbIni, kMisNo, 0}; }
};

TEST_F(RangeTotalsTest, RangeTotalsCountKindsZeroToThreeAndSevenWithinTheRange) {
    struct Case {
        int first, last;
        RangeTotals expected;
    };
    const Case cases[] = {
        // Amounts of kinds 0-3 only; quantities also of kind 7; the current
        // line counts like any other.
        {1, 999, {8350, 2 + 4 + 1 + 8 + 1 + 5, 3 + 8 + 4, 4700, 3 + 4 + 1 + 8 + 1 + 5, 4.5 + 8 + 4, 3600}},
        {2, 4, {7000, 5, 8, 3900, 5, 8, 2400}},
        {4, 6, {}},  // tax, subtotal and remark lines only
        {11, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
        EXPECT_EQ(RangeTotalsOf(item(), c.first, c.last), c.expected);
    }
}

TEST_F(RangeTotalsTest, ItemTotalsLeaveOutTheEditedLineAndTheTaxInsideCalledItems) {
    const ItemTotals all = ItemTotalsOf(item(), 0);
    EXPECT_EQ(all[0], 1000 + 2000 + 5000 - 400 + 300 + 50);
    EXPECT_EQ(all[1], 10000 + 5000 + 100 + 1000);  // 材料計（見積）
    EXPECT_EQ(all[8], 600 + 900 + 3000 + 200);     // 原価計
    EXPECT_EQ(all[9], 8000 + 4000);                // 材料計（原価）
    EXPECT_EQ(all[16], 1200 + 2400);               // 定価金額計
    const ItemTotals withoutFirst = ItemTotalsOf(item(), 1);
    EXPECT_EQ(withoutFirst[0], all[0] - 1000);
    EXPECT_EQ(withoutFirst[16], 2400);
}

TEST_F(RangeTotalsTest, LabourTotalsTakeCalledItemsFiguresAndSkipLinesWithoutFactor) {
    // Line 1: 2 × 1.5 and 3 × 1.5; line 2 (composite): 4 × 2 twice, only in
    // the totals with composite lines; line 7: 8 × 0.5; line 10: factor 0.
    EXPECT_EQ(LabourTotalsOf(item()), (LabourTotals{3 + 8 + 7 + 4, 3 + 5 + 4, 4.5 + 8 + 6 + 4, 4.5 + 4 + 4}));
}

TEST_F(RangeTotalsTest, QuantityTotalSkipsCallsOtherKindsAndTheEditedLine) {
    struct Case {
        int first, last, skip;
        std::optional<QString> unit;
        double expected;
    };
    const Case cases[] = {
        {1, 999, 0, std::nullopt, 2 + 4 + 8 + 1 + 5},
        {1, 999, 2, std::nullopt, 2 + 8 + 1 + 5},  // the edited line inside the range
        {1, 999, 0, QStringLiteral("m"), 2 + 8 + 1 + 5},
        {1, 999, 0, QString(), 0},  // the filter on with an empty unit: lines without unit
        {3, 6, 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last) + " skip " + std::to_string(c.skip));
        EXPECT_EQ(QuantityTotalOf(item(), c.first, c.last, c.skip, c.unit), c.expected);
    }
}

TEST_F(RangeTotalsTest, MiscMaterialSumsRatesOfTheOtherPricedLines) {
    // 10000 × 3 % + 5000 × 2 % = 400; the line of 1000 at -10 % takes 100
    // off; the call line has no rate; tax and subtotal lines do not count.
    EXPECT_EQ(MiscMaterialOf(item(), 0, "fZai", "fRitsu1"), 300 + 100 - 100);
    EXPECT_EQ(MiscMaterialOf(item(), 10, "fZai", "fRitsu1"), 400);
    EXPECT_EQ(MiscMaterialOf(item(), 1, "fZai", "fRitsu1"), 0);
    EXPECT_EQ(MiscMaterialOf(item(), 0, "fZGen", "fRitsu2"), 80);
}

// A line whose code is "0" or negative calls no item: the walks that follow
// call lines treat it as an ordinary line instead of entering the root
// item again (a loop) or an item that does not exist.
TEST_F(RecalcFixture, CodesOfZeroAndBelowAreNoCalls) {
    addEstimate();
    addItem(0, 0);
    addLine(0, 1, {{"fHinCD", "0"}, {"fGyoKu", 0}, {"fMSu", "2"}, {"fGSu", "2"}, {"fMTan", "100"}, {"fKin", "0"}});
    addLine(0, 2, {{"fHinCD", "-3"}, {"fGyoKu", 0}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "50"}, {"fKin", "0"}});
    addLine(0, 3, {{"fHinCD", "1001"}, {"fGyoKu", 0}, {"fMSu", "0"}, {"fGSu", "0"}, {"fMTan", "10"}, {"fKin", "0"}});
    ASSERT_NO_THROW(RunFullRecalc(*dbm, ctx, kMisNo, RecalcOptions{}));
    EXPECT_EQ(totalsOf(-1)[kTotKin], 250);
    ASSERT_NO_THROW(DeleteZeroSuMod(*dbm, kMisNo, 0, true, false));
    EXPECT_EQ(lineValue(0, 1, "fHinCD").toString(), "0");
    EXPECT_EQ(lineValue(0, 2, "fHinCD").toString(), "-3");
    db::Table t(dbm->DbIni, kLineFile);
    t.Open();
    t.SetRange({kMisNo, 0}, {kMisNo, 0});
    EXPECT_EQ(t.RecordCount(), 2);
}

}  // namespace
}  // namespace nm::test
