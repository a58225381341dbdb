// The estimate workbook: the cover block, then the breakdown of every item
// in page blocks of a heading row, the lines, an optional brought-forward
// row and a foot row with the item's running sum, laid out by the paper
// layout of the dialog's choice (paper_layouts.h).
#pragma once

#include "app/excel/excel_estimate.h"

namespace nm {

namespace xlsx {
class Workbook;
}
struct CoverData;
struct PaperLayout;

// Where the cover block leaves the breakdown on the first sheet.
struct SheetStart {
    int row = 21;
    int lineLimit = 24;
};

// Writes the breakdown into `book`, whose last sheet is set up (and holds
// the cover above `start.row`). A running sum beyond the fixed-point range
// raises Error(kMsgCalcOverflow).
void WriteBreakdown(xlsx::Workbook& book, const PaperLayout& layout, const ExcelEstimate& estimate,
                    const ExcelOptions& options, SheetStart start = {});

// The whole workbook for `options.paper`, which must have a layout
// (HasPaperLayout): a set-up first sheet, the cover, the breakdown.
void WriteEstimateWorkbook(xlsx::Workbook& book, const ExcelEstimate& estimate, const CoverData& cover,
                           const ExcelOptions& options);

}  // namespace nm
