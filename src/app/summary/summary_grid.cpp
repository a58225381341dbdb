// The content of the material summary grid; see summary_grid.h.
#include "app/summary/summary_grid.h"

#include <algorithm>

namespace nm {

SummaryGrid::SummaryGrid() {
    // Row 0 is the titles and row 1 is empty.
    rows_.resize(2);
    rows_[0] = Titles();
}

void SummaryGrid::SetRowCount(int count) {
    // A count below 1 is raised to 1 so the title row survives, and row 0 is rewritten after every
    // resize.
    rows_.resize(static_cast<size_t>(std::max(count, 1)));
    rows_[0] = Titles();
}

QString SummaryGrid::Cell(int col, int row) const {
    // Row 0 reads back the titles; anything outside the grid reads "".
    if (col < 0 || col >= kColumns || row < 0 || row >= RowCount()) return {};
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void SummaryGrid::SetCell(int col, int row, const QString& text) {
    // Row 0 is never written, so titles cannot be overwritten. A row past the end grows the grid,
    // leaving any rows in between empty.
    if (col < 0 || col >= kColumns || row < 1) return;
    if (row >= RowCount()) rows_.resize(static_cast<size_t>(row) + 1);
    rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

void SummaryGrid::ClearData() {
    // The loop starts at 1 so the titles stay; the row count is unchanged.
    for (size_t r = 1; r < rows_.size(); ++r) rows_[r] = Row{};
}

const std::array<QString, SummaryGrid::kColumns>& SummaryGrid::Titles() {
    // Built once on first call. The 22 entries include the hidden kind column's title "品種".
    static const std::array<QString, kColumns> titles = {
        QStringLiteral("コード"),   QStringLiteral("名    称"),  QStringLiteral("見積数"),
        QStringLiteral("原価数"),   QStringLiteral("単位"),      QStringLiteral("単   価"),
        QStringLiteral("金   額"),  QStringLiteral("原   価"),   QStringLiteral("原価金額"),
        QStringLiteral("粗利益"),   QStringLiteral("利益率(%)"), QStringLiteral("工　数"),
        QStringLiteral("ﾏｽﾀ単価"),  QStringLiteral("ﾏｽﾀ原価"),   QStringLiteral("品  番"),
        QStringLiteral("外部ｺｰﾄﾞ1"), QStringLiteral("外部ｺｰﾄﾞ2"), QStringLiteral("定   価"),
        QStringLiteral("定価金額"), QStringLiteral("発注先"),    QStringLiteral("発注先名"),
        QStringLiteral("品種"),
    };
    return titles;
}

const std::array<int, SummaryGrid::kShownColumns>& SummaryGrid::Widths() {
    // There are 21 widths, one per shown column; the hidden kind column has none.
    static const std::array<int, kShownColumns> widths = {38, 273, 53, 52, 32, 62, 71,
                                                          63, 70,  61, 55, 60, 60, 60,
                                                          97, 110, 107, 67, 63, 42, 148};
    return widths;
}

}  // namespace nm
