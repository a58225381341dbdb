// Pieces the layout writers share (see writer_parts.h).
#include "designer/files/writer_parts.h"

#include "device/device_fonts.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/screen_units.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace nm::designer {

int CharHeightOf(const LayoutFont& font, const LayoutWriteOptions& options) {
    // A measuring function given in the options takes precedence; only without one is the height
    // taken from Qt's font metrics.
    if (options.charHeight) return options.charHeight(font);
    QFont f;
    // The layout's own font name comes first and the resolved family second, so the second serves
    // only when the first is not found.
    f.setFamilies({font.Name, ResolveFontFamily(font.Name)});
    // Points become pixels at the writer's resolution, at least 1 pixel: 10 points at 96 pixels
    // per inch gives lround(13.33) = 13.
    f.setPixelSize(std::max(1, int(std::lround(font.Size * options.pixelsPerInch / 72.0))));
    return QFontMetrics(f).height();
}

FirstRowCells::FirstRowCells(const TNMMeisaiGridEx& grid, int rows, int height, const LayoutWriteOptions& options)
    : grid_(grid) {
    // Zero rows give a row height of 0 rather than a division by zero; a height of 100 over 3 rows
    // gives 33.
    rowHeight_ = rows > 0 ? RoundHalfAway(static_cast<long double>(height) / rows) : 0;
    const auto& columns = grid.Columns();
    // Only columns present both by ColCount() and in the column list are measured, so Count() can
    // be lower than ColCount().
    const int count = std::min<int>(grid.ColCount(), int(columns.size()));
    long long sum = 0;  // widths of the preceding columns, 0.0001 mm
    for (int c = 0; c < count; ++c) {
        const TMeiColumn& col = columns[c];
        // Each offset is rounded from the exact running sum, so rounded widths do not pile up:
        // columns of 12.34 mm and 5.67 mm put the third at (123400 + 56700) / 1000 = 180.1,
        // written 180.
        before_.push_back(RoundHalfAway(static_cast<long double>(sum) / 1000));
        width_.push_back(RoundHalfAway(static_cast<long double>(col.ColWidth) * 10));
        sum += std::llround(col.ColWidth * 10000);
        const int pixels = CharHeightOf(col.ColFont, options);
        fontHeight_.push_back(RoundHalfAway(PixelsToMm(pixels, options.pixelsPerInch) * 10.0L));
    }
}

FirstRowCells::Place FirstRowCells::Item(int c) const {
    const TMeiColumn& col = grid_.Columns()[c];
    const TOffRect& m = grid_.OffRect;
    const int font = fontHeight_[c];
    int offset = m.Top;
    // A centred item sits in the middle of the whole row, its margins ignored: row height 50 and
    // font height 35 give round(7.5) = 8.
    if (col.ColLayout == tlCenter) offset = RoundHalfAway((rowHeight_ - font) / 2.0L);
    if (col.ColLayout == tlBottom) offset = rowHeight_ - m.Bottom - font;
    // The item is inset by the left margin and narrowed by both margins; only a wrapping column
    // takes the row's height inside the margins, any other the font height.
    return {m.Left + before_[c], offset, width_[c] - m.Left - m.Right,
            col.Wrap ? rowHeight_ - m.Top - m.Bottom : font};
}

FirstRowCells::Place FirstRowCells::Caption(int c) const {
    const TMeiColumn& col = grid_.Columns()[c];
    const TOffRect& m = grid_.OffRect;
    const int font = fontHeight_[c];
    const bool centred = col.ColAlign == taCenter;
    int offset = m.Top;
    // A centred caption counts the margins, unlike an item: row 50, top margin 2, bottom margin 4
    // and font 35 give (50 + 2 − 4 − 35) / 2 = 6.5, rounded to 7.
    if (col.ColLayout == tlCenter) offset = RoundHalfAway((rowHeight_ + m.Top - m.Bottom - font) / 2.0L);
    if (col.ColLayout == tlBottom) offset = rowHeight_ - m.Bottom - font;
    // A horizontally centred caption starts at the cell's left and spans its full width; any other
    // caption is inset by both margins.
    return {before_[c] + (centred ? 0 : m.Left), offset, centred ? width_[c] : width_[c] - m.Left - m.Right, font};
}

FirstRowCells::Place FirstRowCells::Picture(int c) const {
    const TOffRect& m = grid_.OffRect;
    return {m.Left + before_[c], m.Top, width_[c] - m.Left - m.Right, rowHeight_ - m.Top - m.Bottom};
}

}  // namespace nm::designer
