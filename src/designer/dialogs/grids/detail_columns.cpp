/*
 * Converts between grid columns and the dialog's working records, and keeps the slot lists the
 * detail grid dialog edits. MeiCols and LinkCols grow and are marked together, so one slot index
 * means the same column in both. Widths are compared and summed as integers in ten-thousandths of
 * a millimetre, so repeated edits do not drift. Two lookups give a new column's default alignment
 * and the header item that matches a detail item.
 */
#include "designer/dialogs/grids/detail_columns.h"

#include "layoutfile/printitems/print_item_catalog.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

#include <algorithm>
#include <cmath>

namespace nm::designer {

namespace {

// Shared by both grid kinds; a column without a font keeps the record's default LayoutFont, and
// only fixed-text columns (negative print number) carry a caption.
template <typename Grid>
TMeisaiColumn ColumnOfGrid(const Grid& grid, int i) {
    TMeisaiColumn c;
    c.MPrintNo = grid.ColPrintNo(i);
    c.MFontSpace = grid.ColFontSpace(i);
    c.MHsyCD = grid.ColCode1(i);
    if (const LayoutFont* font = grid.ColFont(i)) c.MFont = *font;
    c.MAlign = grid.ColAlign(i);
    c.MLayout = grid.ColLayout(i);
    c.MKanma = grid.ColKanma(i);
    c.MYen = grid.ColYen(i);
    c.MWidth = double(grid.ColWidth(i));
    if (c.MPrintNo < 0) c.MCaption = grid.ColString(i);
    return c;
}

}  // namespace

TMeisaiColumn ColumnOf(const TNMMeisaiGridEx& grid, int i) {
    TMeisaiColumn c = ColumnOfGrid(grid, i);
    // Only the detail grid has a wrap flag per column.
    c.MWrap = grid.ColWrap(i);
    return c;
}

// A take-off grid's columns do not wrap.
TMeisaiColumn ColumnOf(const TNMHiroiGrid& grid, int i) { return ColumnOfGrid(grid, i); }

void PutColumn(TNMMeisaiGridEx& grid, int i, const TMeisaiColumn& c, const QString& text) {
    grid.SetColFont(i, c.MFont);
    grid.SetColAlign(i, c.MAlign);
    grid.SetColLayout(i, c.MLayout);
    grid.SetColKanma(i, c.MKanma);
    grid.SetColYen(i, c.MYen);
    grid.SetColWrap(i, c.MWrap);
    grid.SetColSpace(i, c.MFontSpace);
    grid.SetPrintNo(i, int16_t(c.MPrintNo));
    grid.SetColCode1(i, c.MHsyCD);
    grid.SetColWidth(i, c.MWidth);
    // The shown text is set last, after the print number and width it goes with.
    grid.SetColStrings(i, text);
}

// Rounds to the nearest ten-thousandth of a millimetre: 12.34567 becomes 123457.
qint64 FixedMm(double millimetres) { return qint64(std::llround(millimetres * 10000)); }

int DetailColumns::TakeSlot(const LayoutFont& defaultFont) {
    int slot = 0;
    while (slot < int(MeiCols.size()) && MeiCols[slot].MPrintNo != kDeletedSlot) ++slot;
    if (slot == int(MeiCols.size())) {
        TMeisaiColumn fresh;
        fresh.MFont = defaultFont;
        MeiCols.push_back(fresh);
        // Both lists grow by the same record, keeping them the same length.
        LinkCols.push_back(fresh);
    }
    // A reused slot keeps its old font, alignment and flags; only the width, print number and
    // caption are reset.
    for (auto* list : {&MeiCols, &LinkCols}) {
        TMeisaiColumn& c = (*list)[slot];
        c.MWidth = kNewColumnWidth;
        c.MPrintNo = kFixedText;
        c.MCaption.clear();
    }
    return slot;
}

void DetailColumns::DeleteSlot(int slot) {
    MeiCols[slot].MPrintNo = kDeletedSlot;
    LinkCols[slot].MPrintNo = kDeletedSlot;
}

qint64 DetailColumns::TotalWidth(const std::vector<int>& order) const {
    qint64 sum = 0;
    for (int slot : order) sum += FixedMm(MeiCols[slot].MWidth);
    return sum;
}

double DetailColumns::FitTotalWidth(const std::vector<int>& order, double typed) {
    if (order.empty()) return 0;
    const qint64 sum = TotalWidth(order);
    const qint64 d = FixedMm(typed) - sum;
    TMeisaiColumn& last = MeiCols[order.back()];
    const qint64 lastWidth = FixedMm(last.MWidth);
    constexpr qint64 kNarrowest = 2 * 10000;
    // Example: widths 30 and 20 sum to 500000; typing 45 gives d = -50000, the last column becomes
    // 15 and 45 is answered. Typing 25 would put the last column at -50000, not above 20000, so it
    // becomes 2 mm and 32 is answered.
    if (d >= 0 || lastWidth + d > kNarrowest) {
        last.MWidth = double(lastWidth + d) / 10000;
        return double(sum + d) / 10000;
    }
    last.MWidth = double(kNarrowest) / 10000;
    return double(sum - lastWidth + kNarrowest) / 10000;
}

bool RightAlignedItem(int code) {
    static const int kRight[] = {24, 68, 76, 78, 142, 333};
    return printitems::DefaultShowKanma(code) || std::find(std::begin(kRight), std::end(kRight), code) != std::end(kRight);
}

int HeaderItemFor(int repKind, int detailItem) {
    if (repKind == 1) {
        static const std::pair<int, int> kHeaders[] = {
            {24, 133},  {25, 134},  {26, 135},  {27, 136},  {28, 137},  {29, 138},  {30, 139},
            {31, 140},  {150, 181}, {177, 316}, {291, 314}, {293, 294}, {299, 308}, {301, 317},
            {306, 315}, {313, 318}, {323, 324}, {325, 331}, {326, 332}};
        for (const auto& [detail, header] : kHeaders)
            if (detail == detailItem) return header;
        return -1;
    }
    // Kind 3 maps only the even items from 206 to 224, in order: 210 gives 262 + 2 = 264, while
    // 211 gives -1.
    if (repKind == 3 && detailItem >= 206 && detailItem <= 224 && (detailItem - 206) % 2 == 0)
        return 262 + (detailItem - 206) / 2;
    return -1;
}

}  // namespace nm::designer
