// Which detail lines take part in the material summary: line kinds, item
// kinds, switched-off construction items and their descendants, a chosen
// set of items; and a summary in which no line takes part.
#include "app/calc/calc_support.h"
#include "app/summary/summary_fixture.h"

namespace nm::test {
namespace {

class SummaryLinesTest : public SummaryFixture {
protected:
    void SetUp() override {
        SummaryFixture::SetUp();
        addHeader({{"fKMei", "工事"}});
    }
    // A line of kind 100 whose code is its item's number * 1000 + gyoNo.
    void line(int kouNo, int gyoNo, const Values& more = {}) {
        addItemLine(kouNo, gyoNo, 100, QString::number(kouNo * 1000 + 1000 + gyoNo), "品", "1", "個",
                    "10", "0", "10", 0, more);
    }
    QStringList codes() const {
        QStringList out;
        for (int r = 1; r < grid.RowCount(); ++r)
            if (!grid.Cell(2, r).isEmpty()) out << grid.Cell(0, r);
        return out;
    }
};

TEST_F(SummaryLinesTest, LineKindsAndItemKinds) {
    addItem(0, 0);
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}) line(0, kind + 1, {{"fGyoKu", kind}});
    line(0, 20, {{"fHinsyu", 0}});
    line(0, 21, {{"fHinsyu", QVariant()}});
    ASSERT_TRUE(build());
    // Kinds 0-3 and 7 (gyoNo 1-4 and 8); no line without an item kind.
    EXPECT_EQ(lines(codes()), lines({"1001", "1002", "1003", "1004", "1008"}));
}

TEST_F(SummaryLinesTest, ConstructionItemsThatTakePart) {
    // 1 on, 2 off, 3 on below 2, 4 on below 3, 5 on below 1; 6 has no row;
    // lines of item -1 take part without an item.
    addItem(0, 0);
    addItem(1, 0);
    addItem(2, 0, 0);
    addItem(3, 2);
    addItem(4, 3);
    addItem(5, 1);
    for (int k : {0, 1, 2, 3, 4, 5, 6, -1}) line(k, 1);
    ASSERT_TRUE(build());
    EXPECT_EQ(lines(codes()), lines({"1", "1001", "2001", "6001"}));
    EXPECT_EQ(labels.LKouNo2.toStdString(), "0");
    EXPECT_EQ(labels.LKouName2.toStdString(), "工事");

    // A chosen set takes exactly its items, switched off or not.
    addCallLine(0, 9, 2, "1");
    setLine(0, 9, {{"fMei", "二番"}});
    request.conditions.ZaiKNos = QStringList{"2", " 4", "7"};
    ASSERT_TRUE(build());
    EXPECT_EQ(lines(codes()), lines({"3001", "5001"}));
    EXPECT_EQ(labels.LKouNo2.toStdString(), "2");
    EXPECT_EQ(labels.LKouName2.toStdString(), "二番");
}

TEST_F(SummaryLinesTest, ParentsThatLoopAreADamagedEstimate) {
    addItem(0, 0);
    addItem(1, 2, 1);
    addItem(2, 1, 1);
    addItem(3, 1, 1);
    line(3, 1);
    EXPECT_THROW(build(), KouTreeDamaged);
}

// No line takes part: the data rows are emptied but the row count stays,
// the labels keep their values, the lists are reset and the print lines go.
TEST_F(SummaryLinesTest, NoLineTakesPart) {
    addItem(0, 0);
    line(0, 1);
    ASSERT_TRUE(build());
    const int rows = grid.RowCount();
    const SummaryLabels before = labels;
    ASSERT_FALSE(grid.MajorTotals.isEmpty());

    setLine(0, 1, {{"fGyoKu", 5}});
    addLine(0, 2, {{"fGyoKu", 4}, {"fHinsyu", 100}, {"fHinCD", "91002"}, {"fKin", "10"}});
    addLine(0, 3, {{"fGyoKu", 8}, {"fHinsyu", 100}, {"fHinCD", "91003"}});
    EXPECT_FALSE(build(kSummaryKinds));
    EXPECT_EQ(grid.RowCount(), rows);
    for (const QString& row : gridRows()) EXPECT_EQ(row, QString(21, '|'));
    EXPECT_EQ(grid.Tag, kSummaryKinds);
    EXPECT_EQ(grid.Totals, QStringList(SummaryGrid::kTotalsEntries));
    EXPECT_TRUE(grid.MajorTotals.isEmpty());
    EXPECT_EQ(labels.LKin2, before.LKin2);
    EXPECT_EQ(labels.LKouName2, before.LKouName2);
    EXPECT_TRUE(printLines("FrmMisz").isEmpty());
}

}  // namespace
}  // namespace nm::test
