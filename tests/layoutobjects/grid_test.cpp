// The three grids: column counts, indexed accessors, rule dragging.
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "support/primitive_log.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace nm;

namespace {

// Drags from x0 to x1 along the grid's middle row.
void Drag(QWidget& grid, int x0, int x1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Press, move and release all happen at the same height, so only x changes. The modifiers go
    // to the press and the release.
    const int y = grid.height() / 2;
    QTest::mousePress(&grid, Qt::LeftButton, modifiers, QPoint(x0, y));
    QTest::mouseMove(&grid, QPoint(x1, y));
    QTest::mouseRelease(&grid, Qt::LeftButton, modifiers, QPoint(x1, y));
}

}  // namespace

TEST(LineGridEx, ColumnCountsAreClampedAndRulesSpread) {
    TNMLineGridEx grid;
    // The default five columns put rules every 64 pixels. Indexes 7 and -1 lie outside them and
    // read 64.
    EXPECT_EQ(grid.RulePositions(), (QList<int>{64, 128, 192, 256}));
    EXPECT_EQ(grid.ColLines(7), 64);
    EXPECT_EQ(grid.ColLines(-1), 64);
    grid.SetColCount(4);
    // Four columns spread their three rules evenly in steps of 80. ColLeft(2) is the third rule,
    // 240.
    EXPECT_EQ(grid.RulePositions(), (QList<int>{80, 160, 240}));
    EXPECT_EQ(grid.ColLeft(2), 240);
    grid.SetColCount(0);
    // Zero is clamped up to one column, which has no rules. Below, 25 is clamped down to 20
    // columns, which have 19 rules.
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_TRUE(grid.RulePositions().isEmpty());
    grid.SetColCount(25);
    EXPECT_EQ(grid.ColCount(), 20);
    EXPECT_EQ(grid.RulePositions().size(), 19);
    // Rules the grid does not have read 64; writes to them change nothing.
    grid.SetColCount(3);
    grid.SetColLeft(5, 999);
    grid.SetColLeft(-1, 999);
    grid.SetColLines(19, 999);
    EXPECT_EQ(grid.ColLeft(5), 64);
    EXPECT_EQ(grid.ColLines(19), 64);
    // ColLeft keeps the fraction of the long double it was given.
    grid.SetColLeft(1, 123.5L);
    EXPECT_EQ(grid.ColLeft(1), 123.5L);
}

TEST(MeisaiGridEx, GrowingResetsOnlyTheNewColumns) {
    TNMMeisaiGridEx grid;
    EXPECT_EQ(grid.width(), 378);
    grid.SetColCount(3);
    grid.SetColStrings(0, QStringLiteral("名称"));
    grid.SetColWidth(0, 35);
    grid.SetColStrings(1, QStringLiteral("数量"));
    grid.SetColWidth(1, 15);
    grid.SetColCount(1);
    EXPECT_EQ(grid.ColCount(), 1);
    grid.SetColCount(3);
    EXPECT_EQ(grid.ColString(0), QStringLiteral("名称"));
    EXPECT_EQ(grid.ColWidth(0), 35);
    // Column 0 kept its text and width through the shrink. Column 1 came back as new, at 20 mm
    // with no text and print number -1.
    EXPECT_EQ(grid.ColWidth(1), 20);
    EXPECT_EQ(grid.ColString(1), QString());
    EXPECT_EQ(grid.ColPrintNo(1), -1);
    // The width follows the columns: 35 + 20 + 20 = 75 mm.
    EXPECT_EQ(grid.width(), MmToPixels(96, 75));
    grid.SetColCount(0);
    EXPECT_EQ(grid.ColCount(), 1);
}

TEST(MeisaiGridEx, IndexesOutsideTheColumnsReadEmptyAndIgnoreWrites) {
    TNMMeisaiGridEx grid;
    grid.SetColCount(3);
    LayoutFont big;
    big.Size = 30;
    for (int index : {-1, 3, 999, 65536}) {
        grid.SetColWidth(index, 50);
        grid.SetColStrings(index, "x");
        grid.SetColFont(index, big);
        grid.SetPrintNo(index, 7);
        grid.SetColKanma(index, true);
        grid.SetColWrap(index, true);
        grid.ColClear(index);
        EXPECT_EQ(grid.ColWidth(index), 0);
        EXPECT_EQ(grid.ColString(index), QString());
        EXPECT_EQ(grid.ColFont(index), nullptr);
        // An index outside the columns reads print number 0, whereas a new column reads -1.
        EXPECT_EQ(grid.ColPrintNo(index), 0);
        EXPECT_FALSE(grid.ColKanma(index));
        EXPECT_FALSE(grid.ColWrap(index));
    }
    // Writes at outside indexes add no columns.
    EXPECT_EQ(grid.Columns().size(), 3u);
    // Each column's font starts at the grid's size, and the 30-point font written outside the
    // columns reached none of them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid.ColFont(i)->Size, grid.Font.Size);
}

TEST(MeisaiGridEx, DraggingARuleWithAndWithoutShift) {
    // The first rule stands at 20 mm, the right edge of column 0.
    const int rule = MmToPixels(96, 20);
    const int target = rule + 38;  // about 10 mm to the right
    const double moved = PixelsToMm(target) - 20;
    {
        TNMMeisaiGridEx grid;
        grid.SetColCount(3);
        int notified = -1;
        grid.OnLineMove = [&](QObject*, int y) { notified = y; };
        const int width = grid.width();
        // With Shift, column 1 gives up what column 0 gains, so the grid keeps its width.
        // OnLineMove receives 0 for this drag.
        Drag(grid, rule, target, Qt::ShiftModifier);
        EXPECT_DOUBLE_EQ(grid.ColWidth(0), 20 + moved);
        EXPECT_DOUBLE_EQ(grid.ColWidth(1), 20 - moved);
        EXPECT_EQ(grid.width(), width);
        EXPECT_EQ(notified, 0);
    }
    {
        TNMMeisaiGridEx grid;
        grid.SetColCount(3);
        // Without Shift, only column 0 grows, and the grid widens to 3 × 20 mm plus the move.
        Drag(grid, rule, target);
        EXPECT_DOUBLE_EQ(grid.ColWidth(0), 20 + moved);
        EXPECT_DOUBLE_EQ(grid.ColWidth(1), 20);
        EXPECT_EQ(grid.width(), MmToPixels(96, 60 + moved));
    }
}

TEST(GridRules, StayEightPixelsFromNeighboursAndEdges) {
    TNMMeisaiGridEx meisai;
    meisai.SetColCount(3);
    const int twenty = MmToPixels(96, 20);
    // Dragged to 0, the first rule stops 8 pixels from the left edge.
    Drag(meisai, twenty, 0);
    EXPECT_DOUBLE_EQ(meisai.ColWidth(0), PixelsToMm(8));
    // The next rule now stands at 8 + 20 mm; the first may come within 8.
    Drag(meisai, meisai.RulePositions()[0], 500);
    // Dragged right, it stops 8 pixels short of the next rule. That leaves 8 + twenty − 8 pixels,
    // which is 20 mm.
    EXPECT_DOUBLE_EQ(meisai.ColWidth(0), PixelsToMm(8 + twenty - 8));

    TNMLineGridEx lines;  // rules at 64, 128, 192, 256 in a 321-pixel grid
    Drag(lines, 256, 400);
    // The rule stops at 313, 8 pixels inside the 321-pixel width.
    EXPECT_EQ(lines.ColLines(3), 321 - 8);
    Drag(lines, 128, 60);
    // The rule at 128 stops 8 pixels right of its neighbour at 64.
    EXPECT_EQ(lines.ColLines(1), 64 + 8);
    // A press away from every rule drags nothing.
    Drag(lines, 100, 300);
    EXPECT_EQ(lines.RulePositions(), (QList<int>{64, 72, 192, 313}));
}

TEST(HiroiGrid, ColumnsRepeatInPairs) {
    TNMHiroiGrid grid;
    EXPECT_EQ(grid.HColCount(), 2);
    EXPECT_EQ(grid.VerPen().style(), Qt::DotLine);
    grid.SetColWidth(3, 15);
    // Widths repeat in pairs: setting column 3 to 15 makes every odd column 15. The grid is then
    // 20 + 15 + 20 + 15 = 70 mm wide.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(grid.ColWidth(i), i % 2 ? 15 : 20) << i;
    EXPECT_EQ(grid.width(), MmToPixels(96, 70));
    grid.SetHColCount(3);
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.ColWidth(5), 15);
    EXPECT_EQ(grid.ColWidth(4), 20);
    grid.SetColCount(5);
    // Five columns give two pairs.
    EXPECT_EQ(grid.HColCount(), 2);
    grid.SetColCount(6);
    grid.resize(MmToPixels(96, 140), grid.height());
    grid.SetColWidthFromWidth();
    // Refitting to 140 mm keeps the 20:15 ratio within each pair.
    EXPECT_NEAR(double(grid.ColWidth(0)) / double(grid.ColWidth(1)), 20.0 / 15.0, 0.01);
    EXPECT_NEAR(double(grid.SumWidths(6)), double(PixelsToMm(MmToPixels(96, 140))), 0.01);
    // The rule that closes a pair is drawn with the left pen.
    grid.SetLeftPen(QPen(Qt::red, 1));
    test::PrimitiveLog screen(96);
    grid.PaintOn(screen);
    const QList<int> rules = grid.RulePositions();
    EXPECT_TRUE(screen.lines.filter(QString("line %1,0-").arg(rules[1])).first().contains("#ff0000"));
    // "/3/" is the style field of the logged pen, and Qt::DotLine has the value 3. So the rule
    // inside a pair keeps the dotted vertical pen.
    EXPECT_TRUE(screen.lines.filter(QString("line %1,0-").arg(rules[0])).first().contains("/3/"));
}

TEST(GridPainting, RowsShareTheHeightAndCaptionsSitInTheFirstRow) {
    TNMMeisaiGridEx grid;
    grid.resize(grid.width(), 100);
    grid.SetRowCount(3);
    grid.SetColStrings(1, "1234567");
    grid.SetColKanma(1, true);
    test::PrimitiveLog screen(96);
    grid.PaintOn(screen);
    // A 100-pixel height split into three rows puts the row lines at 33 and 67.
    EXPECT_EQ(screen.lines.filter("line 0,").mid(0, 2),
              (QStringList{"line 0,33-378,33 pen 1/1/#000000", "line 0,67-378,67 pen 1/1/#000000"}));
    const QStringList text = screen.lines.filter("text");
    ASSERT_EQ(text.size(), 1);
    // The caption starts at column 1's left edge (20 mm), plus 0.5 mm and 2 pixels. It sits 0.5 mm
    // down and is shown with thousands separators.
    EXPECT_TRUE(text[0].startsWith(QString("text %1,%2 \"1,234,567\"")
                                       .arg(MmToPixels(96, 20) + MmToPixels(96, 0.5L) + 2)
                                       .arg(MmToPixels(96, 0.5L))));
}
