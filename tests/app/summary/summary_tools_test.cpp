// The tools on the material summary without widgets: the construction-item
// choice of the conditions and what leaving an item out does to the
// summary; the name and price change of a row across every item, all or
// nothing; the print lines behind a row as the detail list reads them; and
// the values of the composition chart.
#include "app/calc/totals/full_recalc.h"
#include "app/summary/summary_chart.h"
#include "app/summary/summary_conditions.h"
#include "app/summary/summary_row_edit.h"
#include "app/summary/summary_row_lines.h"
#include "app/summary/summary_fixture.h"

#include <set>

namespace nm::test {
namespace {

// Root page: VVF 10 m at 1000 and a call of item 2 ("2階"); item 2: VVF 5 m
// at 1000 (spelt in full width) and a call of item 3 ("照明"); item 3: four
// LED at 3000. The estimate totals 27000.
class SummaryToolsTest : public SummaryFixture {
protected:
    // Builds one estimate for every tools test: item 0 calls item 2 once, and item 2 calls item 3
    // once. The VVF line at the root (10 m, 10000) and its full-width twin in item 2 (5 m, 5000)
    // share code 1001 and price 1000. Item 3 holds four LED at 3000 (12000). That makes 10000 +
    // 5000 + 12000 = 27000.
    void SetUp() override {
        SummaryFixture::SetUp();
        addHeader({{"fKMei", "本社改修"}, {"fKinHa", 1}, {"fZRitsu", 10}});
        addItem(0, 0);
        addItem(2, 0);
        addItem(3, 2);
        addKind(100, "電線");
        addKind(200, "照明器具");
        addHat(3, "C商会");
        addItemLine(0, 1, 100, "1001", "VVF", "10", "m", "1000", "600", "10000", 6000, {{"fHatCD", 3}});
        addCallLine(0, 2, 2, "1");
        setLine(0, 2, {{"fMei", "2階"}});
        addItemLine(2, 1, 100, "1001", "ＶＶＦ", "5", "m", "1000", "600", "5000", 3000, {{"fHatCD", 3}});
        addCallLine(2, 2, 3, "1");
        setLine(2, 2, {{"fMei", "照明"}});
        addItemLine(3, 1, 200, "2001", "LED", "4", "台", "3000", "2000", "12000", 8000);
        // Recalculates once the lines are in place, so the header's stored total matches them
        // before any test compares against headerKin().
        recalc();
    }

    // Runs the full recalculation on a local copy of ctx, so any change the recalculation makes to
    // the context stays out of the fixture's ctx.
    void recalc() {
        EstimateContext c = ctx;
        RunFullRecalc(*dbm, c, kMisNo, RecalcOptions{});
    }
    // Reads one field of a detail line, keyed by estimate, item and line number, as text.
    QString field(int kouNo, int gyoNo, const char* name) {
        return rowValue("M9MEISAI.DB", {kMisNo, kouNo, gyoNo}, name).toString();
    }
    // Reads the estimate header's stored amount, which ChangeSummaryRowLines is expected to carry
    // its changes up to.
    double headerKin() { return rowValue("M10KENMEI.DB", {kMisNo}, "fKin").toString().toDouble(); }
    // Returns the first grid row from 1 on with this code and a quantity in column 2, which skips
    // heading rows. Returns 0 when there is none, so callers assert on a positive row.
    int rowOf(const QString& code) const {
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cell(0, r) == code && !grid.Cell(2, r).isEmpty()) return r;
        return 0;
    }
};

// Nodes come in call order: the root shows the header name, each item shows its number and
// call-line name, and depth follows the call chain 0 → 2 → 3.
TEST_F(SummaryToolsTest, ItemChoiceListsItemsAsCalledAndWritesBackTheList) {
    const std::vector<ConditionNode> nodes = ReadConditionNodes(*dbm, kMisNo);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].text, "0  本社改修");
    EXPECT_EQ(nodes[1].text, "2   2階");
    EXPECT_EQ(nodes[2].text, "3   照明");
    EXPECT_EQ((std::vector<int>{nodes[0].depth, nodes[1].depth, nodes[2].depth}), (std::vector<int>{0, 1, 2}));

    // A first opening chooses everything.
    std::vector<bool> marks = ConditionMarks(nodes, {});
    EXPECT_EQ(marks, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(ChosenCountText(marks), "全工事項目");
    EXPECT_TRUE(ChosenItems(nodes, marks).isEmpty());

    // Leaving out item 2 leaves out its branch.
    MarkBranch(nodes, marks, 1, false);
    EXPECT_EQ(marks, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ChosenCountText(marks), "1 件");
    EXPECT_EQ(ChosenItems(nodes, marks), QStringList{"0"});

    // Choosing all again stores the empty list; leaving out all does too.
    MarkBranch(nodes, marks, 0, true);
    EXPECT_TRUE(ChosenItems(nodes, marks).isEmpty());
    // With everything left out, the count reads zero but the stored list is still empty, the same
    // list as "all chosen".
    MarkBranch(nodes, marks, 0, false);
    EXPECT_EQ(ChosenCountText(marks), "0 件");
    EXPECT_TRUE(ChosenItems(nodes, marks).isEmpty());

    // A stored list marks exactly its items.
    EXPECT_EQ(ConditionMarks(nodes, {"0", "3"}), (std::vector<bool>{true, false, true}));
}

// Item 3 holds only the LED line, so leaving it out drops that one row and 12000: 27000 - 12000 =
// 15000. The merged VVF row is unchanged.
TEST_F(SummaryToolsTest, LeavingOutAnItemRemovesExactlyItsMaterial) {
    ASSERT_TRUE(build());
    const QStringList all = summaryRows();
    EXPECT_EQ(labels.LKin2, "27,000");

    request.conditions.ZaiKNos = {"0", "2"};
    ASSERT_TRUE(build());
    const QStringList without = summaryRows();
    QStringList gone;
    for (const QString& r : all)
        if (!without.contains(r)) gone << r;
    EXPECT_EQ(lines(gone), "2001 4 3,000 12,000 8,000");
    EXPECT_EQ(without.size(), all.size() - 1);
    EXPECT_EQ(labels.LKin2, "15,000");
}

// One change writes every detail line merged into the row; the returned set holds the items whose
// lines changed.
TEST_F(SummaryToolsTest, RowChangeReachesEveryLineOfTheRowAndTheTotals) {
    ASSERT_TRUE(build());
    const int row = rowOf("1001");
    ASSERT_GT(row, 0);
    SummaryRowChange c;
    c.row = row;
    c.code = "1001";
    c.oldName = grid.Cell(1, row);
    c.newName = c.oldName;  // an unchanged name keeps each line's spelling
    c.price = 1200;
    c.cost = 700;
    c.kind = 200;
    // hatCD is left unset in c, so each line keeps destination 3.
    const std::set<int> items = ChangeSummaryRowLines(*dbm, ctx, kMisNo, c);
    EXPECT_EQ(items, (std::set<int>{0, 2}));

    EXPECT_EQ(field(0, 1, "fMei"), "VVF");
    EXPECT_EQ(field(2, 1, "fMei"), "ＶＶＦ");
    // The amounts are recomputed at the new price: 10 m x 1200 = 12000 at the root and 5 m x 1200
    // = 6000 in item 2.
    for (auto [kouNo, kin] : {std::pair{0, 12000.0}, {2, 6000.0}}) {
        EXPECT_EQ(field(kouNo, 1, "fMTan").toDouble(), 1200);
        EXPECT_EQ(field(kouNo, 1, "fMGen").toDouble(), 700);
        EXPECT_EQ(field(kouNo, 1, "fKin").toDouble(), kin);
        EXPECT_EQ(field(kouNo, 1, "fHinsyu"), "200");
        EXPECT_EQ(field(kouNo, 1, "fHatCD"), "3") << "the destination stays without its check box";
    }
    // 12000 + 6000 + 12000 (LED) = 30000, and a fresh full recalculation must give the same total.
    EXPECT_EQ(headerKin(), 30000);
    recalc();
    EXPECT_EQ(headerKin(), 30000) << "the totals carried up agree with a full recalculation";

    // A new name and destination; an empty kind box writes kind 0.
    ASSERT_TRUE(build());
    // With the destination check box on, the empty destination text is read as destination 0, and
    // the empty kind as kind 0.
    const SummaryRowInput in = ReadSummaryRowInput("1200", "700", "", true, "");
    ASSERT_TRUE(in.error.isEmpty());
    // Only price, cost, kind and destination come from the input; the row, code and names are
    // filled in by hand.
    c = in.change;
    c.row = rowOf("1001");
    c.code = "1001";
    c.oldName = grid.Cell(1, c.row);
    c.newName = "VVF2.0";
    ChangeSummaryRowLines(*dbm, ctx, kMisNo, c);
    for (int kouNo : {0, 2}) {
        EXPECT_EQ(field(kouNo, 1, "fMei"), "VVF2.0");
        EXPECT_EQ(field(kouNo, 1, "fHinsyu"), "0");
        EXPECT_EQ(field(kouNo, 1, "fHatCD"), "0");
    }
}

// 999999 x 9999999999.9 leaves the fixed-point range. The throw must leave the root line's price
// and name and the header total as they were, even though that line's own amount would fit.
TEST_F(SummaryToolsTest, RowChangeThatFailsPartWayChangesNothing) {
    // The second line's amount at the new price leaves the fixed-point range.
    setLine(2, 1, {{"fMSu", "999999"}, {"fGSu", "999999"}});
    recalc();
    ASSERT_TRUE(build());
    const int row = rowOf("1001");
    ASSERT_GT(row, 0);
    const double before = headerKin();
    SummaryRowChange c;
    c.row = row;
    c.code = "1001";
    c.newName = "X";
    c.price = 9999999999.9;
    c.cost = 0;
    EXPECT_ANY_THROW(ChangeSummaryRowLines(*dbm, ctx, kMisNo, c));
    EXPECT_EQ(field(0, 1, "fMTan"), "1000");
    EXPECT_EQ(field(0, 1, "fMei"), "VVF");
    EXPECT_EQ(headerKin(), before);
}

// An empty expected error means the input is accepted. As these cases show, one decimal place and
// a negative cost pass, while 11 digits, two decimal places, a comma in the cost, a five-digit
// kind and a negative destination are refused.
TEST_F(SummaryToolsTest, RowInputRefusesBadNumbers) {
    struct Case {
        const char *price, *cost, *kind, *hat;
        const char* error;
    } cases[] = {
        {"1200.5", "-3", "100", "12", ""},
        {"12345678901", "0", "", "", "単価が正しくありません。"},
        {"1.25", "0", "", "", "単価が正しくありません。"},
        {"1", "1,000", "", "", "原価が正しくありません。"},
        {"1", "1", "12345", "", "品種が正しくありません。"},
        {"1", "1", "", "-1", "発注先が正しくありません。"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ReadSummaryRowInput(k.price, k.cost, k.kind, true, k.hat).error, QString::fromUtf8(k.error))
            << k.price << " " << k.cost << " " << k.kind << " " << k.hat;
    // With the check box off, the unreadable destination "x" raises no error and hatCD stays
    // empty.
    const SummaryRowInput in = ReadSummaryRowInput("1200.5", "-3", "100", false, "x");
    EXPECT_TRUE(in.error.isEmpty()) << "the destination is not read without its check box";
    EXPECT_FALSE(in.change.hatCD.has_value());
    EXPECT_EQ(in.change.price, 1200.5);
}

// Print lines written as a build writes them, for the list's filters.
class SummaryRowLinesTest : public SummaryFixture {
protected:
    // Starts from a print line that matches query()'s defaults under the estimate number + "z",
    // with fOverP1 as the grid row. The first pass overwrites defaults named in values; the second
    // appends names the defaults lack.
    void printLine(int kouNo, int gyoNo, int row, const Values& values) {
        Values v = {{"fMisNo", kMisNo + "z"}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fOverP1", row},
                    {"fHinsyu", 100},         {"fHinCD", "1001"}, {"fGyoKu", 0},     {"fMSu", "2"},
                    {"fTani", "m"},           {"fMTan", "1000"},  {"fMGen", "600"},  {"fKin", "2000"}};
        for (const auto& [name, value] : values)
            for (auto& [n, old] : v)
                if (n == name) old = value;
        for (const auto& [name, value] : values) {
            bool known = false;
            for (const auto& [n, old] : v) known = known || n == name;
            if (!known) v.emplace_back(name, value);
        }
        append(dbm->DbIni, "M10PrtMei.DB", v);
    }
    // Sorted "item/line" pairs, so the test does not depend on the order ReadSummaryRowLines
    // returns them.
    QStringList places(const SummaryRowQuery& q) {
        QStringList out;
        for (const SummaryLineRow& r : ReadSummaryRowLines(*dbm, q)) out << QStringLiteral("%1/%2").arg(r.kouNo).arg(r.gyoNo);
        out.sort();
        return out;
    }
    // Matches printLine's defaults: kind 100, code 1001, price 1000, cost 600.
    SummaryRowQuery query(int row) {
        SummaryRowQuery q;
        q.misNo = kMisNo;
        q.kind = 100;
        q.row = row;
        q.code = "1001";
        q.priceText = "1000";
        q.costText = "600";
        return q;
    }
};

// Row 5 takes only 0/1, because 0/2 differs in price and 0/3 sits in row 6. The lump query takes
// 2/1 (quantity 1, unit with a trailing space) but not 2/2 with quantity 3. Composite lines match
// in master-price mode whatever their price, and without it neither matches 1000.
TEST_F(SummaryRowLinesTest, RowsAreChosenByRowPriceLumpAndCompositeMode) {
    printLine(0, 1, 5, {});
    printLine(0, 2, 5, {{"fMTan", "900"}});                        // another price in the same row
    printLine(0, 3, 6, {});                                        // another row
    printLine(1, 1, 5, {{"fHinCD", "1002"}});                      // another code
    printLine(2, 1, 7, {{"fMSu", "1"}, {"fTani", "式 "}});          // lump lines
    printLine(2, 2, 7, {{"fMSu", "3"}, {"fTani", "式"}, {"fMTan", "1000"}});
    printLine(3, 1, 8, {{"fGyoKu", 1}, {"fMTan", "1500"}});        // composite-priced
    printLine(3, 2, 8, {{"fGyoKu", 1}, {"fMTan", "1400"}});

    EXPECT_EQ(places(query(5)), QStringList{"0/1"});
    SummaryRowQuery lump = query(7);
    lump.lump = true;
    EXPECT_EQ(places(lump), QStringList{"2/1"});
    SummaryRowQuery composite = query(8);
    composite.masterPriceMode = true;
    EXPECT_EQ(places(composite), (QStringList{"3/1", "3/2"})) << "whatever their prices";
    composite.masterPriceMode = false;
    EXPECT_TRUE(places(composite).isEmpty());
}

// List texts get thousands separators and four decimals for fKake, and a zero quantity or amount
// shows as empty.
TEST_F(SummaryRowLinesTest, ListTextsAndRefreshAfterAnEdit) {
    addHeader();
    addItemLine(0, 1, 100, "1001", "VVF", "1234.5", "m", "1000", "600", "1234500", 0);
    printLine(0, 1, 5, {{"fMSu", "1234.5"}, {"fKin", "1234500"}, {"fKake", 0.5}});
    printLine(0, 2, 5, {{"fMSu", "0"}, {"fKin", "0"}});
    std::vector<SummaryLineRow> rows = ReadSummaryRowLines(*dbm, query(5));
    ASSERT_EQ(rows.size(), 2u);
    const SummaryLineRow& a = rows[0].gyoNo == 1 ? rows[0] : rows[1];
    const SummaryLineRow& b = rows[0].gyoNo == 1 ? rows[1] : rows[0];
    EXPECT_EQ(a.qty, "1,234.5");
    EXPECT_EQ(a.price, "1,000");
    EXPECT_EQ(a.amount, "1,234,500");
    EXPECT_EQ(a.kake, "0.5000");
    EXPECT_EQ(b.qty, "");
    EXPECT_EQ(b.amount, "");

    setLine(0, 1, {{"fMei", "VVF新"}, {"fMSu", "12"}, {"fHatCD", 3}});
    // Refresh reads the changed detail line and writes its name back into the print line. 0/2 has
    // no detail line, so it comes back with item -1.
    const SummaryLineRow r = RefreshSummaryLine(*dbm, kMisNo, 0, 1);
    EXPECT_EQ(r.name, "VVF新");
    EXPECT_EQ(r.qty, "12");
    EXPECT_EQ(r.hatCD, "3");
    EXPECT_EQ(rowValue("M10PrtMei.DB", {kMisNo + "z", 0, 1}, "fMei").toString(), "VVF新");
    EXPECT_EQ(RefreshSummaryLine(*dbm, kMisNo, 0, 2).kouNo, -1) << "no detail line behind it";
}

// A grid as a build leaves it: three major kinds, a material row, the
// expenses from code 9900 on, and the total lists.
SummaryGrid chartGrid() {
    SummaryGrid g;
    const QStringList rows[] = {
        {"100", "電線類", "", "", "", ""}, {"1001", "VVF", "10", "", "m", "1,000"}, {"200", "照明類", "", "", "", ""},
        {"300", "配管類", "", "", "", ""}, {"9900", "経費", "", "", "", ""},     {"9000", "後の見出し", "", "", "", ""},
    };
    int r = 1;
    for (const QStringList& cells : rows) {
        for (int c = 0; c < cells.size(); ++c) g.SetCell(c, r, cells[c]);
        ++r;
    }
    // Amount triples in the order of the major kinds 100, 200, 300. Totals keeps 24 entries, three
    // per category: 0 is material, 3 and 6 are the two fixed expense slices.
    g.MajorTotals = {"300000", "1", "1", "200000", "1", "1", "100000", "1", "1"};
    g.Totals = QStringList(24, QString());
    g.Totals[0] = "600000";
    g.Totals[3] = "250000";
    g.Totals[6] = "150000.4";
    return g;
}

// Expenses are 250000 + 150000.4, shown as 150000, giving 400000. Out of 1000000 that is 60%
// material and 40% expenses. The 9000 heading after 9900 makes no slice.
TEST(SummaryChartTest, SlicesInOrderAndSharesOfTheBar) {
    const SummaryChart chart = SummaryChartOf(chartGrid(), ExpenseCategories{});
    QStringList slices;
    for (const ChartSlice& s : chart.slices) slices << s.label + "=" + QString::number(s.value);
    EXPECT_EQ(slices, (QStringList{"電線類=300000", "照明類=200000", "配管類=100000", "労務費=250000", "諸経費=150000"}));
    EXPECT_EQ(chart.material, 600000);
    EXPECT_EQ(chart.expenses, 400000);
    EXPECT_EQ(chart.materialLabel, "材料費　60%");
    EXPECT_EQ(chart.expenseLabel, "経費　40%");

    // 100 against 200 gives percentages with one decimal, and the emptied entry 6 counts as
    // nothing.
    SummaryGrid thirds = chartGrid();
    thirds.Totals[0] = "100";
    thirds.Totals[3] = "200";
    thirds.Totals[6] = "";
    const SummaryChart t = SummaryChartOf(thirds, ExpenseCategories{});
    EXPECT_EQ(t.materialLabel, "材料費　33.3%");
    EXPECT_EQ(t.expenseLabel, "経費　66.7%");

    // An empty grid gives no slices and a 0% material label rather than a division by zero.
    SummaryGrid empty;
    const SummaryChart e = SummaryChartOf(empty, ExpenseCategories{});
    EXPECT_TRUE(e.slices.empty());
    EXPECT_EQ(e.materialLabel, "材料費　0%");
}

// Entry 9 is empty and makes no slice, so the two filled categories become slices 5 and 6. The
// fBunMei2 setting names category 4, and the unnamed one keeps its default label.
TEST_F(SummaryToolsTest, ChartLabelsOfNamedCategories) {
    SummaryGrid g = chartGrid();
    g.Totals[12] = "5000";  // category 4
    g.Totals[15] = "6000";  // category 5
    setSettings({{"fBunMei2", "運搬費"}});
    const SummaryChart chart = SummaryChartOf(g, ExpenseCategories::Read(*dbm));
    ASSERT_EQ(chart.slices.size(), 7u);
    EXPECT_EQ(chart.slices[5].label, "運搬費");
    EXPECT_EQ(chart.slices[6].label, "その他３");
    EXPECT_EQ(SummaryChartOf(g, ExpenseCategories{}).slices[5].label, "その他２");
}

}  // namespace
}  // namespace nm::test
