// The estimate with construction-item tree: item 0's section expands the
// called items that have items of their own, indented, marks the others
// and prints them as sections afterwards; a call cycle is refused.
#include "estimate_report_fixture.h"

#include "app/calc/calc_support.h"
#include "print/documents/estimate_tree_report.h"

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

class EstimateTreeReport : public EstimateReportFixture {
protected:
    // Item 0 calls A (1, with A1 = 2 and A2 = 3 below it) and B (4).
    void addTree() {
        addItem(0);
        addItem(1, 0);
        addItem(2, 1);
        addItem(3, 1);
        addItem(4, 0);
        addPriced(0, 1, "前", 100);
        addPriced(0, 2, "A工事", 300, {{"fHinCD", "1"}});
        addPriced(0, 3, "B工事", 50, {{"fHinCD", "4"}});
        addPriced(0, 4, "後", 10);
        addPriced(1, 1, "A1", 200, {{"fHinCD", "2"}});
        addPriced(1, 2, "A2", 100, {{"fHinCD", "3"}});
        addPriced(2, 1, "a1材", 200);
        addPriced(3, 1, "a2材", 100);
        addPriced(4, 1, "b材", 50);
    }
    bool marked(int kouNo) { return rowValue("M10KBN.DB", {kMisNo, kouNo}, "fPrtSouFlg").toBool(); }
};

TEST_F(EstimateTreeReport, ItemZeroExpandsItsTreeAndTheMarkedItemsFollow) {
    addTree();
    setRow("M10KBN.DB", {kMisNo, 1}, {{"fPrtSouFlg", true}});  // a mark of an earlier print
    EstimateDocument<TFrmQr1s> doc(*dbm, dir.file("prv.dat"));
    doc.myIndent = 5;
    const QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 5);
    EXPECT_EQ(pages[0].mid(2), QStringList({"1 前 1 100", "2 A工事 1 300", "1 A1 1 200", "2 A2 1 100",
                                            "3 B工事 1 50", "次頁へ 450 450"}));
    EXPECT_EQ(pages[1].mid(2), QStringList({"4 後 1 10", "合計 460 10 460"}));
    const QString sections[] = {"1 a1材 1 200", "1 a2材 1 100", "1 b材 1 50"};
    for (int s = 0; s < 3; ++s) EXPECT_EQ(pages[2 + s][2], sections[s]);
    EXPECT_FALSE(marked(1));  // expanded, no section of its own
    EXPECT_TRUE(marked(2) && marked(3) && marked(4));
    // The expanded rows stand one step in; item 0's rows and the return do not.
    int x0 = -1, x1 = -1, xBack = -1;
    for (const PlacedText& t : PlacedTexts(PagePrimitives(doc.PageFileName, doc.PreviewPages)[0])) {
        if (t.text == QStringLiteral("前")) x0 = t.x;
        if (t.text == QStringLiteral("A1")) x1 = t.x;
        if (t.text == QStringLiteral("B工事")) xBack = t.x;
    }
    EXPECT_EQ(x1 - x0, MmToDeviceX(96, 50));
    EXPECT_EQ(xBack, x0);
    EXPECT_EQ(doc.myHinLeft, 0);
}

TEST_F(EstimateTreeReport, ACallCycleIsRefusedNotWalked) {
    addTree();
    setRow("M9MEISAI.DB", {kMisNo, 1, 2}, {{"fHinCD", "1"}});  // A calls itself
    EstimateDocument<TFrmQr1s> doc(*dbm, dir.file("prv.dat"));
    EXPECT_THROW(doc.PrintMyReport(), KouTreeDamaged);
}

TEST_F(EstimateTreeReport, AnEmptyItemZeroPrintsOnlyItsHead) {
    addItem(0);
    EstimateDocument<TFrmQr1s> doc(*dbm, dir.file("prv.dat"));
    const QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].size(), 2);  // page number with title, caption
}

}  // namespace
