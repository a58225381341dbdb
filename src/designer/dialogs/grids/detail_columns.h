// The detail grid dialog's working columns: one record per column slot,
// edited in the dialog and written to the grid only by its OK. A slot keeps
// its index while the dialog is open; a deleted column marks its slot and
// the next new column takes the first marked slot before the list grows.
// Widths are summed in fixed point with four decimals.
#pragma once

#include "layoutobjects/grids/mei_column.h"
#include "layoutobjects/layout_font.h"

#include <QString>

#include <vector>

namespace nm {
class TNMHiroiGrid;
class TNMMeisaiGridEx;
}

namespace nm::designer {

// MPrintNo values besides print item numbers.
constexpr int kFixedText = -1;
constexpr int kDeletedSlot = -2;
// The width of a new column in millimetres.
constexpr double kNewColumnWidth = 20;

struct TMeisaiColumn {
    int MPrintNo = kFixedText;
    int16_t MFontSpace = 0;
    int16_t MHsyCD = 0;
    LayoutFont MFont;
    TAlignment MAlign = taLeftJustify;
    TTextLayout MLayout = tlTop;
    bool MKanma = false, MYen = false, MWrap = false;
    double MWidth = 0;
    QString MCaption;
};

// The column of a grid as a working record, and back.
TMeisaiColumn ColumnOf(const TNMMeisaiGridEx& grid, int i);
TMeisaiColumn ColumnOf(const TNMHiroiGrid& grid, int i);
// Column `i` of the grid takes the record; `text` is what the column shows.
void PutColumn(TNMMeisaiGridEx& grid, int i, const TMeisaiColumn& column, const QString& text);

// Millimetres in fixed point with four decimals.
qint64 FixedMm(double millimetres);

class DetailColumns {
public:
    // MeiCols and LinkCols, indexed alike by slot.
    std::vector<TMeisaiColumn> MeiCols, LinkCols;

    // A slot for a new column: the first deleted one (keeping the font and
    // text settings of the column that had it) or a new one with the
    // default font; width 20 mm, no print item, no caption.
    int TakeSlot(const LayoutFont& defaultFont);
    // Marks the slot deleted in both lists.
    void DeleteSlot(int slot);
    // The sum of the widths of the slots in `order` (fixed point).
    qint64 TotalWidth(const std::vector<int>& order) const;
    // A typed total width: the last column of `order` widens or narrows by
    // the difference, but stays wider than 2 mm (else it becomes 2 mm).
    // Answers the total then shown.
    double FitTotalWidth(const std::vector<int>& order, double typed);
};

// Whether a new column of the print item is right-aligned: numeric items
// and the row number, item code, rates, order destination and line kind.
bool RightAlignedItem(int code);

// The header item a detail item's header column shows, by report kind:
// kind 1 by the header table, kind 3 the expense names of the expense
// items 206, 208 ... 224; -1 for none.
int HeaderItemFor(int repKind, int detailItem);

}  // namespace nm::designer
