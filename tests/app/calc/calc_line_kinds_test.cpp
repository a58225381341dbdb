// Which line kinds count in which sum: one construction item holds a line of
// every kind, each worth its own power of two in every amount and labour
// field, so each sum names the kinds it took. Also the header rule for
// payments entered by hand (fNyuKu) and the totals check.
#include "app/calc/totals/kou_totals.h"
#include "app/calc/lines/subtotal_lines.h"

#include "app/calc/calc_totals_fixture.h"

#include <functional>

namespace nm::test::totals {
namespace {

const std::vector<int> kKinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};

// The kinds whose bits make up the value.
std::set<int> kindsIn(double value) {
    std::set<int> kinds;
    const auto bits = static_cast<long long>(value);
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (bits & (1LL << i)) kinds.insert(kKinds[i]);
    return kinds;
}

class LineKinds : public TotalsFixture {
protected:
    // Item 1, called once from the root page, with lines 1-10 of the kinds
    // above; line i is worth 2^(i-1) in each field.
    void SetUp() override {
        TotalsFixture::SetUp();
        addHeader();
        addItem(0, 0);
        addItem(1, 0);
        addCall(0, 1, 1, "1", "1");
        for (size_t i = 0; i < kKinds.size(); ++i) {
            const double bit = static_cast<double>(1LL << i);
            const int kind = kKinds[i];
            const QString code = kind == 4 ? "91002" : kind == 5 ? "91001" : "1001";
            addLine(1, static_cast<int>(i) + 1,
                    {{"fHinCD", code}, {"fGyoKu", kind}, {"fMSu", "1"}, {"fGSu", "10"},
                     {"fKin", QString::number(bit)}, {"fGen", bit}, {"fSouKin", bit},
                     {"fTeiKin", bit}, {"fBuKin", bit}, {"fBuGen", bit}});
        }
        // A line of another estimate that receives the sums of one subtotal
        // or tax line computed over item 1.
        addLine(1, 1, {{"fHinCD", "91001"}, {"fGyoKu", 5}}, "Other");
    }

    // Runs SyoukeiMod or ZeiMod over lines 1-10 of item 1 and returns a field
    // of the result.
    double rangeSum(bool tax, const char* field) {
        db::Table into(dbm->DbIni, "M9MEISAI.DB");
        into.Open();
        EXPECT_TRUE(into.FindKey({"Other", 1, 1}));
        into.Edit();
        if (tax)
            ZeiMod(*dbm, ctx, kEst, 1, 99, 1, 10, into);
        else
            SyoukeiMod(*dbm, kEst, 1, 99, 1, 10, into);
        const double v = into.FieldByName(field).AsString().toDouble();
        into.Cancel();
        return v;
    }
};

TEST_F(LineKinds, EachSumTakesItsOwnKinds) {
    KouKinCalc(*dbm, ctx, kEst, 1);
    const std::set<int> totals = {0, 1, 2, 3, 4, 7};
    const struct {
        const char* sum;
        std::function<double()> value;
        std::set<int> kinds;
    } cases[] = {
        {"item amount", [&] { return itemNum(1, "fTKin"); }, totals},
        {"item cost", [&] { return itemNum(1, "fTGen"); }, totals},
        {"item tax-inclusive", [&] { return itemNum(1, "fTSouKin"); }, totals},
        {"item list price", [&] { return itemNum(1, "fTTeiKin"); }, totals},
        {"item tax", [&] { return itemNum(1, "fTZei"); }, {4}},
        {"item payments", [&] { return itemNum(1, "fTNyukin"); }, {11}},
        {"item labour, composite excluded", [&] { return itemNum(1, "fTKake1"); }, {0, 2, 3, 4, 7}},
        {"item labour, all lines", [&] { return itemNum(1, "fTKakeF1"); }, totals},
        {"header amount", [&] { return headerNum("fKin"); }, totals},
        {"header payments", [&] { return headerNum("fNyukin"); }, {11}},
        {"subtotal amount", [&] { return rangeSum(false, "fKin"); }, {0, 1, 2, 3, 4}},
        {"subtotal tax-inclusive", [&] { return rangeSum(false, "fSouKin"); }, {0, 1, 2, 3, 4}},
        {"subtotal labour", [&] { return rangeSum(false, "fBuKin"); }, totals},
        {"tax base", [&] { return rangeSum(true, "fMasTan"); }, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(kindsIn(c.value()), c.kinds) << c.sum;
}

TEST_F(LineKinds, TotalsCheckReportsAnItemWithAPriceAsTextAmount) {
    KouKinCalc(*dbm, ctx, kEst, 1);
    EXPECT_EQ(CheckGoukei(*dbm, kEst), 1);  // the call line carries kind 7, the check does not

    setLine(1, 8, {{"fKin", "0"}, {"fGen", 0.0}});  // kind 7 without an amount
    KouKinCalc(*dbm, ctx, kEst, 1);
    EXPECT_EQ(CheckGoukei(*dbm, kEst), -1);

    setLine(1, 1, {{"fKin", "5"}});  // a stale total ...
    EXPECT_EQ(CheckGoukei(*dbm, kEst), 1);
    db::Table kbn(dbm->DbIni, "M10KBN.DB");
    kbn.Open();
    ASSERT_TRUE(kbn.FindKey({kEst, 1}));
    kbn.Edit();
    kbn.FieldByName("fFLG").SetAsInteger(0);  // ... in an item that is switched off
    kbn.Post();
    kbn.Close();
    EXPECT_EQ(CheckGoukei(*dbm, kEst), -1);
    EXPECT_EQ(CheckGoukei(*dbm, "NoSuchEstimate"), -1);
}

TEST_F(TotalsFixture, HeaderPaymentsFollowTheLinesOnlyWhenNotEnteredByHand) {
    const struct {
        int kouNo;
        int nyuKu;
        double start;
        double expected;
    } cases[] = {
        {0, 0, 7777, 812},   // the root page's payments: 300 + the call line's 512
        {0, 1, 7777, 7777},  // entered by hand: kept
        {1, 0, 300, 812},    // item 1's payments reach the header by difference
        {1, 1, 7777, 7777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.kouNo << " fNyuKu " << c.nyuKu);
        TearDown();
        SetUp();
        addHeader({{"fNyuKu", c.nyuKu}, {"fNyukin", c.start}});
        addItem(0, 0);
        addItem(1, 0);
        addCall(0, 1, 1, "1", "1");
        addPlain(0, 2, 300, 0, {{"fGyoKu", 11}});
        addPlain(1, 1, 512, 0, {{"fGyoKu", 11}});
        if (c.kouNo == 0) KouKinCalc(*dbm, ctx, kEst, 1);
        KouKinCalc(*dbm, ctx, kEst, c.kouNo);
        EXPECT_DOUBLE_EQ(headerNum("fNyukin"), c.expected);
        EXPECT_DOUBLE_EQ(headerNum("fKin"), 0);  // payments are no amounts
    }
}

}  // namespace
}  // namespace nm::test::totals
