// Which lines merge into one summary row and what the row counts: prices,
// lump lines, the never-merged code, names, master prices of composite
// lines, per-cent units, and quantities that multiply up the called
// construction items. Not a plain GROUP BY: amounts are recomputed from the
// multiplied and summed quantities.
#include "app/summary/summary_fixture.h"

namespace nm::test {
namespace {

// One line of a case: item, kind, code, name, quantity, unit, price, cost,
// stored amount, line kind, master price.
struct CaseLine {
    int kouNo;
    const char* code;
    const char* name;
    const char* qty;
    const char* unit;
    const char* price;
    const char* kin;
    int gyoKu = 0;
    double masTan = 0;
};

struct MergeCase {
    const char* name;
    std::vector<CaseLine> lines;
    SummaryConditions conditions;
    // Summary rows as "code qty price amount costAmount".
    QStringList rows;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

SummaryConditions zaiCD1(int code) {
    SummaryConditions c;
    c.ZaiCD1 = code;
    return c;
}
SummaryConditions zaiMFlg() {
    SummaryConditions c;
    c.ZaiMFlg = 1;
    return c;
}
SummaryConditions zai2Flg() {
    SummaryConditions c;
    c.Zai2FLG = 1;
    return c;
}

// Unit costs are 0 throughout, so the cost amount of every row is 0; the
// prices tell the rows apart.
const std::vector<MergeCase> kCases = {
    {"same code at different prices: the two at 100 merge, 120 stays apart",
     {{0, "1001", "A", "1", "m", "100", "100"},
      {0, "1001", "A", "1", "m", "120", "120"},
      {0, "1001", "A", "2", "m", "100", "200"}},
     {},
     {"1001 3 100 300 0", "1001 1 120 120 0"}},
    {"two lump lines of one code at different prices: one row of quantity 1",
     {{0, "1001", "工事", "1", "式", "5000", "5000"}, {0, "1001", "工事", "1", " 式", "3000", "3000"}},
     {},
     {"1001 1 8,000 8,000 0"}},
    {"a lump row takes no line that is not a lump",
     {{0, "1001", "工事", "1", "式", "5000", "5000"}, {0, "1001", "工事", "2", "式", "5000", "10000"}},
     {},
     {"1001 1 5,000 5,000 0", "1001 2 5,000 10,000 0"}},
    {"the never-merged code makes a row of each line",
     {{0, "1001", "A", "1", "m", "100", "100"},
      {0, "1001", "A", "1", "m", "100", "100"},
      {0, "1001", "A", "1", "m", "100", "100"},
      {0, "1002", "B", "1", "m", "100", "100"},
      {0, "1002", "B", "1", "m", "100", "100"}},
     zaiCD1(1001),
     {"1001 1 100 100 0", "1001 1 100 100 0", "1001 1 100 100 0", "1002 2 100 200 0"}},
    {"a line in an item called 3 times counts 3 times its quantity, its amount recomputed; "
     "a top-level line keeps its stored amount",
     {{1, "1001", "A", "2", "m", "100.4", "201"}, {0, "1002", "B", "2", "m", "100.4", "999"}},
     {},
     {"1001 6 100.4 602 0", "1002 2 100.4 999 0"}},
    {"a row of two lines takes its amount from the summed quantity, not the line amounts",
     {{0, "1001", "A", "1", "m", "10.4", "10"}, {0, "1001", "A", "1", "m", "10.4", "10"}},
     {},
     {"1001 2 10.4 21 0"}},
    {"different names merge under the first name",
     {{0, "1001", "A", "1", "m", "100", "100"}, {0, "1001", "B", "1", "m", "100", "100"}},
     {},
     {"1001 2 100 200 0"}},
    {"different names kept apart",
     {{0, "1001", "A", "1", "m", "100", "100"}, {0, "1001", "B", "1", "m", "100", "100"}},
     zaiMFlg(),
     {"1001 1 100 100 0", "1001 1 100 100 0"}},
    {"a composite line counts at its own price",
     {{0, "1001", "A", "2", "m", "150", "300", 1, 100.0}},
     {},
     {"1001 2 150 300 0"}},
    {"a composite line counts at the master price",
     {{0, "1001", "A", "2", "m", "150", "300", 1, 100.4}},
     zai2Flg(),
     {"1001 2 100.4 201 0"}},
    {"an ordinary line keeps its own price with master prices chosen",
     {{0, "1001", "A", "2", "m", "150", "300", 0, 100.0}},
     zai2Flg(),
     {"1001 2 150 300 0"}},
    {"a per-cent row divides the amount of its summed quantity by 100",
     {{0, "1001", "率", "5", "%", "2010", "100"}, {0, "1001", "率", "5", "%", "2010", "100"}},
     {},
     {"1001 10 2,010 201 0"}},
    {"a per-cent line in a called item divides its recomputed amount by 100",
     {{1, "1001", "率", "5", "％", "2010", "101"}},
     {},
     {"1001 15 2,010 302 0"}},
};

class SummaryMergeTest : public SummaryFixture, public ::testing::WithParamInterface<MergeCase> {
protected:
    void SetUp() override {
        SummaryFixture::SetUp();
        addHeader();
        addItem(0, 0);
        addItem(1, 0);
        addCallLine(0, 1, 1, "3");
    }
};

TEST_P(SummaryMergeTest, Rows) {
    const MergeCase& c = GetParam();
    int gyoNo[2] = {1, 0};
    for (const CaseLine& l : c.lines)
        addItemLine(l.kouNo, ++gyoNo[l.kouNo], 100, l.code, l.name, l.qty, l.unit, l.price, "0", l.kin, 0,
                    {{"fGyoKu", l.gyoKu}, {"fMasTan", l.masTan}});
    request.conditions = c.conditions;
    ASSERT_TRUE(build());
    EXPECT_EQ(lines(summaryRows()), lines(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryMergeTest, ::testing::ValuesIn(kCases));

// Costs follow the cost quantity or the estimate quantity by the cost mode,
// and man-hours follow the estimate or the cost quantity by the condition.
TEST_F(SummaryFixture, CostAndManHoursFollowTheirQuantities) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addCallLine(0, 1, 1, "2");
    for (int g : {1, 2})
        addLine(1, g, {{"fGyoKu", 0}, {"fHinsyu", 100}, {"fHinCD", "1001"}, {"fMSu", "3"},
                       {"fGSu", "4"}, {"fMTan", "10"}, {"fMGen", "5"}, {"fKin", "30"},
                       {"fGen", 20.0}, {"fKake", 0.5}});
    const struct {
        int gSyori;
        int zai1;
        const char* qty;       // estimate, cost
        const char* costAmount;
        const char* hours;
    } cases[] = {
        {1, 0, "12 16", "80", "6.0000"},   // 16 x 5; 12 x 0.5
        {2, 0, "12 16", "60", "6.0000"},   // 12 x 5
        {1, 1, "12 16", "80", "8.0000"},   // 16 x 0.5
    };
    for (const auto& c : cases) {
        ctx.gSyori = c.gSyori;
        request.conditions.Zai1FLG = c.zai1;
        ASSERT_TRUE(build());
        EXPECT_EQ((grid.Cell(2, 2) + " " + grid.Cell(3, 2)).toStdString(), c.qty);
        EXPECT_EQ(grid.Cell(8, 2).toStdString(), c.costAmount) << "gSyori " << c.gSyori;
        EXPECT_EQ(grid.Cell(11, 2).toStdString(), c.hours) << "Zai1FLG " << c.zai1;
    }
}

// Quantities multiply through every level up to the root page, and a
// chosen set of items stops the climb at an item whose parent is not in it.
TEST_F(SummaryFixture, QuantitiesMultiplyThroughEveryLevel) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addItem(2, 1);
    addCallLine(0, 1, 1, "3");
    addCallLine(1, 1, 2, "5");
    addItemLine(2, 1, 100, "1001", "A", "2", "m", "1", "0", "2", 0);
    ASSERT_TRUE(build());
    EXPECT_EQ(lines(summaryRows()), lines({"1001 30 1 30 0"}));

    request.conditions.ZaiKNos = QStringList{"1", "2"};
    ASSERT_TRUE(build());
    EXPECT_EQ(lines(summaryRows()), lines({"1001 10 1 10 0"}));
}

// Items that share ancestors: the deepest item's climb is worked out first
// (its line sorts first), then its parent's and a sibling's climbs reach
// items already known. Each line still multiplies by every call line above
// it, and a chosen set still stops each climb where it would alone.
TEST_F(SummaryFixture, ItemsSharingAncestorsMultiplyByTheirOwnChain) {
    addHeader();
    addItem(0, 0);
    addItem(1, 0);
    addItem(2, 1);
    addItem(3, 2);
    addItem(4, 2);
    addCallLine(0, 1, 1, "3");
    addCallLine(1, 1, 2, "5");
    addCallLine(2, 1, 3, "7");
    addCallLine(2, 2, 4, "11");
    addItemLine(3, 1, 100, "1001", "A", "2", "m", "1", "0", "2", 0);
    addItemLine(2, 3, 100, "1002", "B", "2", "m", "1", "0", "2", 0);
    addItemLine(4, 1, 100, "1003", "C", "2", "m", "1", "0", "2", 0);
    addItemLine(1, 2, 100, "1004", "D", "2", "m", "1", "0", "2", 0);
    const struct {
        QStringList items;
        const char* rows;
    } cases[] = {
        {{}, "1001 210 1 210 0\n1002 30 1 30 0\n1003 330 1 330 0\n1004 6 1 6 0"},
        {{"1", "2", "3", "4"}, "1001 70 1 70 0\n1002 10 1 10 0\n1003 110 1 110 0\n1004 2 1 2 0"},
        {{"2", "3", "4"}, "1001 14 1 14 0\n1002 2 1 2 0\n1003 22 1 22 0"},
    };
    for (const auto& c : cases) {
        request.conditions.ZaiKNos = c.items;
        ASSERT_TRUE(build());
        EXPECT_EQ(lines(summaryRows()), c.rows) << c.items.join(',').toStdString();
    }
}

}  // namespace
}  // namespace nm::test
