// The take-off grid of a layout.
#include "layoutobjects/grids/hiroi_grid.h"

namespace nm {

// Four columns are the two pairs of the default hColCount_; SetColCountField sets the count
// without going through the virtual SetColCount.
TNMHiroiGrid::TNMHiroiGrid(QWidget* owner) : ColumnGridOf(owner) {
    columns_.resize(4);
    for (int i = 0; i < 4; ++i) ColClear(i);
    SetColCountField(4);
    SetVerPen(QPen(Qt::black, 1, Qt::DotLine));
    resize(MmToPixels(kScreenPixelsPerInch, 80), 65);
}

// Only the column count changes, to twice the pairs; hColCount_ is not written here but derived
// from the count by ColCountChanged.
void TNMHiroiGrid::SetHColCount(int value) {
    if (value != hColCount_) SetColCount(2 * value);
}

long double TNMHiroiGrid::NewColumnWidth(int i) const {
    return i < 2 || !In(i % 2) ? 20 : columns_[i % 2].ColWidth;
}

// The width goes to pair position i % 2, then every later column copies the width of its position:
// setting column 3 to 25 gives columns 1, 3, 5 and so on a width of 25.
void TNMHiroiGrid::SetColWidth(int i, long double width) {
    if (!In(i)) return;
    columns_[i % 2].ColWidth = width;
    for (size_t c = 2; c < columns_.size(); ++c) columns_[c].ColWidth = columns_[c % 2].ColWidth;
    WidthToColumns(ColCount());
    update();
}

void TNMHiroiGrid::SetColWidthFromWidth() {
    if (columns_.size() < 2 || hColCount_ <= 0) return;
    const long double a = columns_[0].ColWidth, b = columns_[1].ColWidth;
    const long double w = PixelsToMm(width());
    if (a + b == 0) {
        // Pairs without widths share the width evenly.
        SetColWidth(0, w / (2 * hColCount_));
        SetColWidth(1, w / hColCount_ - columns_[0].ColWidth);
        return;
    }
    // Column 0 keeps its share a / (a + b) of each pair's width and column 1 takes the rest, read
    // back after column 0 is set: for a 120 mm control with 2 pairs, a = 20 and b = 30, column 0
    // becomes 24 and column 1 becomes 60 - 24 = 36.
    SetColWidth(0, w / ((a + b) * hColCount_) * a);
    SetColWidth(1, w / hColCount_ - columns_[0].ColWidth);
}

// With four columns, rule 1 between the pairs is drawn with LeftPen, and rules 0 and 2 with the
// dotted VerPen.
const QPen& TNMHiroiGrid::RulePen(int index) const {
    // The rule after an odd column closes a pair.
    return index % 2 == 0 ? VerPen() : LeftPen();
}

void TNMHiroiGrid::EndRuleDrag(int i, int x, Qt::KeyboardModifiers) {
    SetColWidth(i, PixelsToMm(x) - SumWidths(i));
    update();
    DoLineMove(i);
}

void TNMHiroiGrid::PaintCaptions(DrawingDevice& device) {
    const int rowHeight = height() / RowCount();
    for (int i = 0; i < ColCount() && i < int(columns_.size()); ++i) {
        const Column& c = columns_[i];
        if (c.ColString.isEmpty()) continue;
        SelectLayoutFont(device, c.ColFont);
        device.SetCharacterExtra(c.Space);
        QString pattern = c.Kanma ? QStringLiteral(",#") : QString();
        if (c.Yen) pattern = "\"\\\"" + pattern + "#";
        const QString text = FormatCaption(c.ColString, pattern);
        int x0, x1;
        ColumnSpan(i, &x0, &x1);
        const int tw = device.TextWidth(text), th = device.TextHeight(text);
        int x = x0 + 2;
        if (c.ColAlign == taRightJustify) x = x1 - tw - 4;
        else if (c.ColAlign == taCenter) x = (x0 + x1 - tw - 2) / 2;
        int y = 2;
        if (c.ColLayout == tlCenter) y = (rowHeight - th) / 2;
        else if (c.ColLayout == tlBottom) y = rowHeight - th;
        device.SetBrush(Qt::NoBrush);
        device.TextOut(x + 2, y, text);
    }
    device.SetCharacterExtra(0);
}

}  // namespace nm
