// What a selected row of the material summary grid offers; see
// summary_selection.h.
#include "app/summary/summary_selection.h"

#include "app/summary/summary_format.h"
#include "common/formula.h"
#include "common/rounding.h"

namespace nm {

using namespace summary_col;

bool IsLumpRow(const SummaryGrid& grid, int row) {
    // The quantity must be exactly the text "1", untrimmed, so " 1" or "1.0" is not a lump row;
    // only the unit is compared after TrimBlanks.
    return grid.Cell(kEstQty, row) == QStringLiteral("1") &&
           TrimBlanks(grid.Cell(kUnit, row)) == QStringLiteral("式");
}

SummaryRowButtons SummaryRowButtonsFor(const SummaryGrid& grid, int row) {
    SummaryRowButtons b;
    // Row 1 never enables the price change; the price cell is tested as raw text, so a cell
    // holding only blanks counts as shown.
    b.changePrices = row != 1 && !grid.Cell(kPrice, row).isEmpty() && !IsLumpRow(grid, row);
    // A code of three characters or fewer, or an empty quantity cell, leaves the button disabled.
    b.showLines = grid.Cell(kCode, row).size() >= 4 && !grid.Cell(kEstQty, row).isEmpty();
    return b;
}

SummaryRowDetail SummaryRowDetailFor(const SummaryGrid& grid, int row, int zai2Flg) {
    SummaryRowDetail d;
    d.kind = grid.Cell(kKind, row).trimmed().toInt();
    d.row = row;
    d.priceText = grid.Cell(kPrice, row);
    DelComma(d.priceText);
    d.costText = grid.Cell(kCost, row);
    DelComma(d.costText);
    d.codeText = grid.Cell(kCode, row);
    d.lump = IsLumpRow(grid, row);
    d.masterPriceMode = zai2Flg == 1;
    if (d.masterPriceMode) {
        QString master = grid.Cell(kMasterPrice, row);
        DelComma(master);
        // Set only in master-price mode; otherwise masterPrice stays 0. The cell is read as a
        // double after commas and blanks are dropped, passed through ToCurrency and divided by
        // 10000.0.
        d.masterPrice = static_cast<double>(ToCurrency(TrimBlanks(master).toDouble())) / 10000.0;
    }
    return d;
}

}  // namespace nm
