// The content of the material summary grid StrGrd1: a table of display
// texts, row 0 the column titles, and the two total lists that hang on its
// cells (0, 0) and (1, 0). The summary page shows it; the prints, text
// exports and the chart of the summary read it.
//
// Columns (Cell(col, row) as the grid addresses its cells, column first):
//   0 code          1 name            2 estimate qty   3 cost qty
//   4 unit          5 unit price      6 amount         7 unit cost
//   8 cost amount   9 gross profit   10 margin (%)    11 man-hours
//  12 master price 13 master cost    14 part number   15 external code 1
//  16 external code 2  17 list price 18 list-price amount
//  19 order destination  20 its name  21 item kind (not shown)
//
// A summary row fills every column; a heading row columns 0 and 1; a total
// row columns 1, 6, 8, 9, 10, 11 and 18. The last row after a build is
// always the grand total "合　  　    計".
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace nm {

namespace summary_col {
enum : int {
    kCode = 0, kName, kEstQty, kCostQty, kUnit, kPrice, kAmount, kCost, kCostAmount, kProfit,
    kMargin, kManHours, kMasterPrice, kMasterCost, kPartNo, kExtCode1, kExtCode2, kListPrice,
    kListAmount, kHatCode, kHatName, kKind,
};
}  // namespace summary_col

// Summary modes, kept in the grid's Tag.
enum SummaryMode : int {
    kSummaryDetails = 0,     // "明  細": one row per merged item
    kSummaryKinds = 1,       // "品　種": one row per item kind
    kSummaryMajorKinds = 2,  // "品種大分類": one row per major kind
};

class SummaryGrid {
public:
    static constexpr int kColumns = 22;     // with the hidden kind column
    static constexpr int kShownColumns = 21;
    static constexpr int kTotalsEntries = 24;

    using Row = std::array<QString, kColumns>;

    // The grid as the window creates it: the title row and one empty row.
    SummaryGrid();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Rows added are empty; rows removed are gone. At least the title row stays.
    void SetRowCount(int count);
    // "" outside the grid.
    QString Cell(int col, int row) const;
    // Grows the grid when the row lies beyond it.
    void SetCell(int col, int row, const QString& text);
    const Row& RowAt(int row) const { return rows_.at(row); }
    // Empties the cells of rows 1 to RowCount() - 1; the row count stays.
    void ClearData();

    // The summary mode of the last build.
    int Tag = kSummaryDetails;

    // Object of cell (0, 0): entries 0-2 the material subtotal's amount,
    // cost amount and gross profit; 3c..3c+2 those of expense category c
    // (1-7); plain decimal texts, empty when not reached. Empty before the
    // first build.
    QStringList Totals;
    // Object of cell (1, 0): amount, cost amount and gross profit of each
    // major kind below 99, in order.
    QStringList MajorTotals;

    // Column titles and design widths of the shown columns.
    static const std::array<QString, kColumns>& Titles();
    static const std::array<int, kShownColumns>& Widths();

private:
    std::vector<Row> rows_;
};

}  // namespace nm
