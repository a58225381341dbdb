// Expense categories of the material summary: the order of the settings
// ranges, the four named categories that count only when named, and a code
// outside every range, which counts under category 5.
#include "app/summary/expense_category.h"
#include "app/summary/summary_fixture.h"

namespace nm::test {
namespace {

class SummaryCategoryTest : public SummaryFixture {
protected:
    void SetUp() override {
        SummaryFixture::SetUp();
        // Range n holds the codes n*100 .. n*100+99; range 9 also 500-599,
        // the codes of range 5.
        Values ranges;
        for (int n = 1; n <= 14; ++n) {
            ranges.push_back({"fBunS" + QString::number(n), n * 100});
            ranges.push_back({"fBunE" + QString::number(n), n * 100 + 99});
        }
        ranges.push_back({"fBunS9", 500});
        ranges.push_back({"fBunE9", 999});
        setSettings(ranges);
    }
    void name(int n, const QString& text) { setSettings({{"fBunMei" + QString::number(n), text}}); }
};

TEST_F(SummaryCategoryTest, CategoryOfACode) {
    const struct {
        int code;
        bool named;  // fBunMei1..4 set
        int category;
    } cases[] = {
        {150, false, 1},   // range 1
        {250, false, 1},   // range 2
        {350, true, 2},    // range 3
        {450, false, 2},   // range 4
        {550, true, 3},    // range 5, named
        {550, false, 7},   // range 5 unnamed: range 9 holds it
        {650, true, 3},    // range 6 (range 9 holds it too, later)
        {750, true, 4},    // range 7
        {850, false, 7},   // range 8 unnamed, range 9
        {1150, true, 5},   // range 11
        {1250, false, 5},  // range 12 unnamed: no range left, so 5 all the same
        {1350, true, 6},   // range 13
        {1450, false, 5},  // range 14 unnamed: no range left
        {950, true, 7},    // range 9
        {1050, true, 7},   // range 10
        {5000, true, 5},   // no range
        {5000, false, 5},  // no range
        {0, false, 5},
    };
    for (const auto& c : cases) {
        for (int n = 1; n <= 4; ++n) name(n, c.named ? QStringLiteral("分類%1").arg(n) : QString());
        EXPECT_EQ(ExpenseCategories::Read(*dbm).Of(c.code), c.category)
            << "code " << c.code << (c.named ? " named" : " unnamed");
    }
}

TEST_F(SummaryCategoryTest, EmptyRangesHoldNothing) {
    setSettings({{"fBunS1", QVariant()}, {"fBunE1", 199}});
    EXPECT_EQ(ExpenseCategories::Read(*dbm).Of(150), 5);
    EXPECT_EQ(ExpenseCategories::Read(*dbm).Of(250), 1);
}

// Through a summary: an expense code in no range is summed under category
// 5 with the third name, a code of an unnamed category falls through to
// "other", and the named category 4 of a code in range 13 shows its name.
TEST_F(SummaryCategoryTest, SubtotalRowsOfTheExpenses) {
    name(3, "運搬");
    name(4, "安全");
    addHeader();
    addItem(0, 0);
    addItemLine(0, 1, 9900, "150", "労務", "1", "式", "100", "60", "100", 60);
    addItemLine(0, 2, 9900, "550", "その他扱い", "1", "式", "200", "0", "200", 0);
    addItemLine(0, 3, 9900, "1350", "安全費", "1", "式", "300", "0", "300", 0);
    addItemLine(0, 4, 9900, "5000", "範囲外", "1", "式", "400", "100", "400", 100);
    ASSERT_TRUE(build(kSummaryKinds));
    QStringList labelsAndAmounts;
    for (int r = 1; r < grid.RowCount(); ++r)
        labelsAndAmounts << grid.Cell(1, r) + " " + grid.Cell(6, r);
    // Codes sort as texts: 1350, 150, 5000, 550.
    EXPECT_EQ(lines(labelsAndAmounts), lines({"安全　小　計 300", "労　務　費　小　計 100",
                                              "運搬　小　計 400", "そ　の　他　小　計 200",
                                              "経　費　合　計 1,000", "合　  　    計 1,000"}));
    QStringList expected(SummaryGrid::kTotalsEntries);
    expected[3] = "100", expected[4] = "60", expected[5] = "40";
    expected[21] = "200", expected[22] = "0", expected[23] = "200";
    expected[18] = "300", expected[19] = "0", expected[20] = "300";
    expected[15] = "400", expected[16] = "100", expected[17] = "300";
    EXPECT_EQ(lines(grid.Totals), lines(expected));
    EXPECT_TRUE(grid.MajorTotals.isEmpty());
}

// Without expenses the material subtotal is followed by the grand total;
// with expenses only there is no material subtotal but the expense total.
TEST_F(SummaryCategoryTest, MaterialsOnlyAndExpensesOnly) {
    addHeader();
    addItem(0, 0);
    addItemLine(0, 1, 100, "1001", "A", "1", "m", "100", "0", "100", 0);
    ASSERT_TRUE(build(kSummaryKinds));
    EXPECT_EQ(grid.Cell(1, grid.RowCount() - 2).toStdString(), "材　料　費　小　計");
    EXPECT_EQ(grid.Cell(1, grid.RowCount() - 1).toStdString(), "合　  　    計");

    setLine(0, 1, {{"fHinsyu", 9900}, {"fHinCD", "150"}});
    ASSERT_TRUE(build(kSummaryKinds));
    QStringList names;
    for (int r = 1; r < grid.RowCount(); ++r) names << grid.Cell(1, r);
    EXPECT_EQ(lines(names), lines({"労　務　費　小　計", "経　費　合　計", "合　  　    計"}));
    EXPECT_EQ(grid.Totals[0].toStdString(), "");
}

}  // namespace
}  // namespace nm::test
