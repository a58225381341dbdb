// The composition chart's values; see summary_chart.h.
#include "app/summary/summary_chart.h"

#include "common/format_float.h"

#include <cmath>
#include <optional>

namespace nm {

namespace {

// Totals holds entry 0 (material) plus categories 1-7. The loop below adds all eight to the total
// but makes slices only of 1-7.
constexpr int kChartCategories = 7;

// An entry of a total list as a whole number; empty when not reached.
std::optional<qint64> chartEntry(const QStringList& list, int index) {
    // value() gives "" past the end, so a short list reads as not reached. Entries are rounded to
    // the nearest whole number, halves away from zero ("1234.5" gives 1235).
    const QString t = list.value(index).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return static_cast<qint64>(std::llround(t.toDouble()));
}

// A share in per cent, "#.#"; a share of 0 (nothing to divide) reads "0".
QString chartShare(double percent) {
    const QString text = FormatFloat(QStringLiteral("#.#"), percent);
    return (text.isEmpty() ? QStringLiteral("0") : text) + QStringLiteral("%");
}

}  // namespace

SummaryChart SummaryChartOf(const SummaryGrid& grid, const ExpenseCategories& categories) {
    using namespace summary_col;
    SummaryChart chart;
    int k = 0;
    for (int r = 1; r < grid.RowCount(); ++r) {
        const QString code = grid.Cell(kCode, r);
        if (code == QLatin1String("9900")) break;
        bool number = false;
        const int value = code.trimmed().toInt(&number);
        // A heading row has a numeric code divisible by 100 and no estimate quantity or price:
        // "300" passes, "305" fails (305 % 100 = 5), and a non-numeric code is skipped.
        if (code.isEmpty() || !grid.Cell(kEstQty, r).isEmpty() || !grid.Cell(kPrice, r).isEmpty() || !number ||
            value % 100 != 0)
            continue;
        // The k-th heading takes entry 3k, its amount. This holds only while headings and
        // MajorTotals keep the same order.
        chart.slices.push_back({grid.Cell(kName, r), chartEntry(grid.MajorTotals, 3 * k).value_or(0)});
        ++k;
    }
    qint64 total = 0;
    for (int c = 0; c <= kChartCategories; ++c) {
        const auto amount = chartEntry(grid.Totals, 3 * c);
        if (!amount) continue;
        total += *amount;
        if (c >= 1) chart.slices.push_back({categories.ChartLabel(c), *amount});
    }
    chart.material = chartEntry(grid.Totals, 0).value_or(0);
    // The total includes the material, so expenses is the sum of categories 1-7. For example, 600
    // material and 400 expenses give shares 60 and 40.
    chart.expenses = total - chart.material;
    const double materialShare = total != 0 ? static_cast<double>(chart.material) / total * 100.0 : 0.0;
    chart.materialLabel = QStringLiteral("材料費　") + chartShare(materialShare);
    chart.expenseLabel = QStringLiteral("経費　") + chartShare(total != 0 ? 100.0 - materialShare : 0.0);
    return chart;
}

}  // namespace nm
