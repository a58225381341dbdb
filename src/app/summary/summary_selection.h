// What a selected row of the material summary grid offers: the enabling of
// the page's buttons "品名・単価変更..." and "集計明細表示" (StrGrd1Click),
// and the values the detail view of the row is opened with (BtMeisaiClick).
#pragma once

#include "app/summary/summary_grid.h"

#include <QString>

namespace nm {

// A lump row: quantity "1" and the unit "式" (blanks trimmed).
bool IsLumpRow(const SummaryGrid& grid, int row);

struct SummaryRowButtons {
    // BtnTan1: not row 1, a unit price shown, not a lump row.
    bool changePrices = false;
    // BtMeisai: a code of at least 4 characters and a quantity shown.
    bool showLines = false;
};
SummaryRowButtons SummaryRowButtonsFor(const SummaryGrid& grid, int row);

// The values the detail view of summary row `row` is opened with.
struct SummaryRowDetail {
    int kind = 0;                  // column 21
    int row = 0;
    double masterPrice = 0;        // column 12 as a currency value, in master-price mode
    bool masterPriceMode = false;  // Zai2FLG is 1
    bool lump = false;
    QString costText;              // column 7 without ","
    QString priceText;             // column 5 without ","
    QString codeText;              // column 0
};
SummaryRowDetail SummaryRowDetailFor(const SummaryGrid& grid, int row, int zai2Flg);

}  // namespace nm
