// The detail grid of a layout.
#include "layoutobjects/grids/meisai_grid_ex.h"

#include "common/format_float.h"

namespace nm {

// An empty pattern, or a caption that is no number after trimming, comes back as it stands; " 1200
// " is formatted as 1200.
QString FormatCaption(const QString& caption, const QString& pattern) {
    if (pattern.isEmpty()) return caption;
    bool ok = false;
    const double value = caption.trimmed().toDouble(&ok);
    return ok ? FormatFloat(pattern, value) : caption;
}

TNMMeisaiGridEx::TNMMeisaiGridEx(QWidget* owner) : ColumnGridOf(owner) {
    columns_.resize(5);
    for (int i = 0; i < 5; ++i) ColClear(i);
    resize(MmToPixels(kScreenPixelsPerInch, 100), 65);
}

void TNMMeisaiGridEx::SetColWidth(int i, double width) {
    if (!In(i)) return;
    columns_[i].ColWidth = width;
    AdjustWidthToColumns();
    update();
}

// The new width of column i is the drop position in millimetres less SumWidths(i).
void TNMMeisaiGridEx::EndRuleDrag(int i, int x, Qt::KeyboardModifiers modifiers) {
    const double before = SumWidths(i);
    const double grown = PixelsToMm(x) - before;
    // Only Shift on its own takes this path; Shift with another key resizes column i alone through
    // SetColWidth, which refits the control width.
    if (modifiers == Qt::ShiftModifier && In(i + 1)) {
        // The rule moves between its two columns; the total stays.
        const double growth = grown - columns_[i].ColWidth;
        columns_[i].ColWidth = grown;
        // Widths 20 and 30 with a drag of 5 mm become 25 and 25; when column i + 1 is the last, it
        // instead takes the pixels right of x.
        if (i == ColCount() - 2) columns_[i + 1].ColWidth = PixelsToMm(width() - x);
        else columns_[i + 1].ColWidth -= growth;
    } else {
        SetColWidth(i, grown);
    }
    update();
    DoLineMove(i);
}

void TNMMeisaiGridEx::PaintCaptions(DrawingDevice& device) {
    const int rowHeight = height() / RowCount();
    // OffRect is in 0.1 mm, so each margin is divided by 10 before conversion to pixels.
    const int offLeft = MmToPixels(kScreenPixelsPerInch, OffRect.Left / 10.0L);
    const int offRight = MmToPixels(kScreenPixelsPerInch, OffRect.Right / 10.0L);
    const int offTop = MmToPixels(kScreenPixelsPerInch, OffRect.Top / 10.0L);
    const int offBottom = MmToPixels(kScreenPixelsPerInch, OffRect.Bottom / 10.0L);
    for (int i = 0; i < ColCount() && i < int(columns_.size()); ++i) {
        const Column& c = columns_[i];
        if (c.ColString.isEmpty()) continue;
        SelectLayoutFont(device, c.ColFont);
        device.SetCharacterExtra(c.Space);
        QString pattern = c.Kanma ? QStringLiteral(",#.###") : QString();
        if (c.Yen) pattern = "\"\\\"" + pattern + "#";
        const QString text = FormatCaption(c.ColString, pattern);
        int x0, x1;
        ColumnSpan(i, &x0, &x1);
        const int tw = device.TextWidth(text), th = device.TextHeight(text);
        int x = x0 + offLeft;
        if (c.ColAlign == taRightJustify) x = x1 - tw - offRight;
        else if (c.ColAlign == taCenter)
            x = x0 + (MmToPixels(kScreenPixelsPerInch, c.ColWidth - OffRect.Left / 10.0 - OffRect.Right / 10.0) - tw) / 2 + offLeft;
        int y = offTop;
        // Centring is within the first row, between the top and bottom margins: a row of 20, text
        // height 10 and margins of 2 give y = 5.
        if (c.ColLayout == tlCenter) y = (offTop + rowHeight - th - offBottom) / 2;
        else if (c.ColLayout == tlBottom) y = rowHeight - th - offBottom;
        device.SetBrush(Qt::NoBrush);
        device.TextOut(x + 2, y, text);
    }
    device.SetCharacterExtra(0);
}

}  // namespace nm
