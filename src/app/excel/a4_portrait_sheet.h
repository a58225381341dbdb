// The A4 portrait workbook with remarks ("Ａ4縦備考つき"): the breakdown of
// every item in page blocks of a heading row, the lines, an optional
// brought-forward row and a foot row with the item's running sum.
#pragma once

#include "app/excel/excel_estimate.h"

namespace nm {

namespace xlsx {
class Workbook;
}

// Where the cover block leaves the breakdown on the first sheet.
struct SheetStart {
    int row = 21;
    int lineLimit = 24;
};

// Writes the breakdown into `book`, whose first sheet is set up (and holds
// the cover above `start.row`). A running sum beyond the fixed-point range
// raises Error(kMsgCalcOverflow).
void WriteA4Tate(xlsx::Workbook& book, const ExcelEstimate& estimate, const ExcelOptions& options,
                 SheetStart start = {});

}  // namespace nm
