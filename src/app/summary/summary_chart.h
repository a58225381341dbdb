// The composition chart of the material summary (グラフ表示), without
// widgets: the slices of the pie and the two parts of the bar, read from
// the summary grid as last built.
//
// Pie: one slice per major-kind heading row (a code that is a multiple of
// 100, no quantity or price) before the first row of code "9900", valued
// with the major kind's amount from MajorTotals, then one slice per expense
// category 1-7 that was reached (its entry in Totals is not empty). Bar:
// the material amount against the rest of the categories' sum, each with
// its share in per cent ("材料費　60%", "経費　40%"). Amounts are taken as
// whole numbers.
#pragma once

#include "app/summary/expense_category.h"
#include "app/summary/summary_grid.h"

#include <QString>
#include <vector>

namespace nm {

struct ChartSlice {
    QString label;
    qint64 value = 0;
};

struct SummaryChart {
    std::vector<ChartSlice> slices;
    qint64 material = 0;   // entry 0 of Totals
    qint64 expenses = 0;   // the categories' sum less the material
    QString materialLabel;  // "材料費　" + share "#.#" + "%"
    QString expenseLabel;   // "経費　" + share "#.#" + "%"
};

// A summary whose categories sum to 0 shows both shares as 0.
SummaryChart SummaryChartOf(const SummaryGrid& grid, const ExpenseCategories& categories);

}  // namespace nm
