// The material summary grid on screen; see summary_grid_model.h.
#include "editor/summary/summary_grid_model.h"

#include <QAbstractItemView>
#include <QColor>
#include <QPainter>

#include <algorithm>

namespace nm {

namespace {

// Cell colours used by data() and drawn by SummaryCellPainter.
const QColor kGridColour(0x00, 0x80, 0x00);  // clGreen
const QColor kCodeColour(0x00, 0x00, 0x80);  // clNavy
const QColor kTextColour(Qt::white);
const QColor kHighlightColour(0xFF, 0xFF, 0x00);  // clYellow
// The text is inset by this amount at the left, top and right, with none at the bottom.
constexpr int kInset = 2;

}  // namespace

// Views drop their indexes at the reset and read rowCount and data again after it.
void SummaryGridModel::reload(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}

int SummaryGridModel::rowCount(const QModelIndex& parent) const {
    // Grid row 0 holds the titles, so the model has RowCount - 1 rows; for example, RowCount 5
    // gives 4 rows, and 0 or 1 gives 0 rows.
    return parent.isValid() ? 0 : std::max(grid_.RowCount() - 1, 0);
}

int SummaryGridModel::columnCount(const QModelIndex& parent) const {
    // Every grid column is counted, including the kind column that the page hides.
    return parent.isValid() ? 0 : SummaryGrid::kColumns;
}

bool SummaryGridModel::leftAligned(int column) {
    using namespace summary_col;
    return column == kName || column == kUnit || column == kPartNo || column == kExtCode1 ||
           column == kExtCode2 || column == kHatName;
}

bool SummaryGridModel::highlighted(int modelRow) const {
    // Only the details mode highlights, and only when both quantity and price are empty; model row
    // 0 is checked as grid row 1.
    const int r = modelRow + 1;
    return grid_.Tag == kSummaryDetails && grid_.Cell(summary_col::kEstQty, r).isEmpty() &&
           grid_.Cell(summary_col::kPrice, r).isEmpty();
}

QVariant SummaryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        // Displayed texts are read with the same +1 row offset.
        return grid_.Cell(index.column(), index.row() + 1);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (leftAligned(index.column()) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop));
    case Qt::BackgroundRole:
        return index.column() == summary_col::kCode ? kCodeColour : kGridColour;
    case Qt::ForegroundRole:
        return highlighted(index.row()) ? kHighlightColour : kTextColour;
    default:
        return {};
    }
}

QVariant SummaryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers have texts, and only for the columns of the grid.
    if (orientation != Qt::Horizontal || section < 0 || section >= SummaryGrid::kColumns) return {};
    if (role == Qt::DisplayRole) return SummaryGrid::Titles()[static_cast<size_t>(section)];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (section == summary_col::kName ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter));
    return {};
}

void SummaryCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    const QRect cell = option.rect;
    // The cell is drawn entirely from the model's roles; no style background or selection is
    // painted.
    painter->fillRect(cell, index.data(Qt::BackgroundRole).value<QColor>());
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
    painter->setFont(option.font);
    const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    const QRect text = cell.adjusted(kInset, kInset, -kInset, 0);
    painter->drawText(text, static_cast<int>(align) | Qt::TextSingleLine, index.data().toString());
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The current cell gets a frame drawn one pixel inside its right and bottom edges, so it stays
    // within the cell.
    if (view && view->currentIndex() == index) {
        painter->setPen(kHighlightColour);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

}  // namespace nm
