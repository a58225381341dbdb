// Damaged and extreme estimates: an item that calls itself or an item above
// it, a parent chain that loops, an item without a call line, a call line
// without payments, and amounts beyond the fixed-point range. Nothing hangs,
// nothing is half-written, and the header moves only by what reaches it.
#include "app/calc/calc_support.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/totals/labour_totals.h"
#include "app/calc/record_repair.h"

#include "app/calc/calc_totals_fixture.h"

#include <functional>
#include <limits>

namespace nm::test::totals {
namespace {

using Build = std::function<void()>;
using Routine = std::function<void(TFrmDbm&, EstimateContext&)>;

TEST_F(TotalsFixture, LoopsInTheItemTreeAreReportedAsDamage) {
    const Build selfCall = [this] {
        addItem(1, 0);
        addCall(0, 1, 1, "1", "1");
        addCall(1, 1, 1, "1", "1");
    };
    const Build mutualCalls = [this] {
        addItem(1, 0);
        addItem(2, 1);
        addCall(0, 1, 1, "1", "1");
        addCall(1, 1, 2, "1", "1");
        addCall(2, 1, 1, "1", "1");
    };
    const Build parentLoop = [this] {
        addItem(1, 2);
        addItem(2, 1);
        addCall(2, 1, 1, "1", "1");
        addCall(1, 1, 2, "1", "1");
        addPlain(1, 2, 100, 50);
    };
    const Routine recordChk = [](TFrmDbm& dbm, EstimateContext& ctx) { RecordChk(dbm, ctx, kEst, 0); };
    const Routine buKake = [](TFrmDbm& dbm, EstimateContext&) { BuKakeKeiSet(dbm, kEst, 0); };
    const Routine kouKin = [](TFrmDbm& dbm, EstimateContext& ctx) { KouKinCalc(dbm, ctx, kEst, 1); };
    const Routine zairyo = [](TFrmDbm& dbm, EstimateContext&) {
        double mSu = 1, gSu = 1;
        ZairyoSuCalc(dbm, kEst, 1, {}, mSu, gSu);
    };
    const struct {
        const char* name;
        Build build;
        Routine run;
    } cases[] = {
        {"repair, item calls itself", selfCall, recordChk},
        {"repair, items call each other", mutualCalls, recordChk},
        {"labour totals, item calls itself", selfCall, buKake},
        {"labour totals, items call each other", mutualCalls, buKake},
        {"totals, parent chain loops", parentLoop, kouKin},
        {"material quantities, parent chain loops", parentLoop, zairyo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addHeader();
        addItem(0, 0);
        c.build();
        const Dump before = dump();
        try {
            c.run(*dbm, ctx);
            ADD_FAILURE() << "no damage reported";
        } catch (const KouTreeDamaged& e) {
            EXPECT_EQ(e.message(), kMsgKouTreeDamaged);
        }
        EXPECT_EQ(dump(), before);  // nothing half-written
    }
}

// A line whose code is 0 (or empty, which reads as 0) calls no item, not
// even the root page: the walks take it as an ordinary line and finish.
TEST_F(TotalsFixture, CodeZeroCallsNoItem) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addCall(0, 1, 1, "1", "1");
    addCall(1, 1, 0, "2", "2", {{"fKake", 1.5}});
    EXPECT_NO_THROW(RecordChk(*dbm, ctx, kEst, 0));
    EXPECT_NO_THROW(BuKakeKeiSet(*dbm, kEst, 0));
    // Its labour quantity counts as that of an ordinary line: 2 × 1.5.
    EXPECT_EQ(rowValue("M10KBN.DB", {kEst, 1}, "fTKakeF1").toDouble(), 3);
}

TEST_F(TotalsFixture, ItemWithoutCallLineDoesNotMoveTheTotalsAbove) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addItem(2, 1);  // no line of item 1 calls it
    addCall(0, 1, 1, "1", "1");
    addPlain(1, 1, 100, 40);
    addPlain(2, 1, 700, 300);
    KouKinCalc(*dbm, ctx, kEst, 1);
    const Dump before = dump();
    KouKinCalc(*dbm, ctx, kEst, 2);
    EXPECT_EQ(changedRows(before, dump()), std::set<QString>{itemKey(2)});
    EXPECT_DOUBLE_EQ(itemNum(2, "fTKin"), 700);
    EXPECT_DOUBLE_EQ(itemNum(1, "fTKin"), 100);
    EXPECT_DOUBLE_EQ(headerNum("fKin"), 100);
}

// The call line of item 1 in the root page has no payments yet; the change
// of item 2's payments reaches the header whole, as a recomputation gives.
TEST_F(TotalsFixture, CallLineWithoutPaymentsCountsAsNone) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0, {{"fTNyukin", 50.0}});
    addItem(2, 1, {{"fTNyukin", 50.0}});
    addCall(0, 1, 1, "1", "1");
    addCall(1, 1, 2, "1", "1", {{"fTanStr", "50"}});
    addPlain(2, 1, 100, 0, {{"fGyoKu", 11}});
    KouKinCalc(*dbm, ctx, kEst, 2);
    EXPECT_DOUBLE_EQ(itemNum(1, "fTNyukin"), 100);
    EXPECT_DOUBLE_EQ(lineNum(0, 1, "fTanStr"), 100);
    EXPECT_DOUBLE_EQ(headerNum("fNyukin"), 100);
    KouKinCalc(*dbm, ctx, kEst, 0);
    EXPECT_DOUBLE_EQ(headerNum("fNyukin"), 100);
}

TEST_F(TotalsFixture, AmountsBeyondTheFixedPointRangeAreRefused) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addCall(0, 1, 1, "1E12", "1");
    addPlain(1, 1, 1000000, 10);
    const Dump before = dump();
    try {
        KouKinCalc(*dbm, ctx, kEst, 1);
        ADD_FAILURE() << "no refusal";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), kMsgCalcOverflow);
    }
    EXPECT_EQ(dump(), before);  // the item total written first was undone
    EXPECT_FALSE(dbm->TblMei.Active());
    EXPECT_EQ(dbm->TblMei.IndexName(), QString());  // back on the primary key

    for (double v : {9.3e14, -9.3e14, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(Cur(v), Error) << v;
    EXPECT_EQ(Cur(9.2e14), static_cast<int64_t>(9.2e18));
}

}  // namespace
}  // namespace nm::test::totals
