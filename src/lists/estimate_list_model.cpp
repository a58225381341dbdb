// The estimate file list's grid model.
#include "lists/estimate_list_model.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace nm {

using namespace filelist;

// There is always at least one row, so an empty list shows one blank row. Child indexes have none,
// as in any flat table.
int EstimateListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(rows_.size()));
}

int EstimateListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// For the placeholder row beyond rows_, only the row number is shown. Marked colours take
// precedence over damaged colours, and the row-number column keeps the button colour.
QVariant EstimateListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const size_t r = static_cast<size_t>(index.row());
    const bool exists = r < rows_.size();
    switch (role) {
    case Qt::DisplayRole:
        // The row-number column shows 1-based positions and is not stored in the row's cells.
        if (index.column() == kColNo) return index.row() + 1;
        return exists ? rows_[r].cells[static_cast<size_t>(index.column())] : QString();
    case Qt::TextAlignmentRole:
        return index.column() == kColNo ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignTop);
    case Qt::BackgroundRole:
        if (index.column() == kColNo) return QApplication::palette().button();
        if (exists && rows_[r].marked) return QApplication::palette().highlight();
        if (exists && rows_[r].damaged()) return QColor(255, 69, 0);
        return {};
    case Qt::ForegroundRole:
        if (index.column() == kColNo) return {};
        if (exists && rows_[r].marked) return QApplication::palette().highlightedText();
        if (exists && rows_[r].damaged()) return QColor(255, 250, 240);
        return {};
    default: return {};
    }
}

QVariant EstimateListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return columnTitles()[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Returns a default row in place of an empty list, matching what rowCount shows.
std::vector<FileListRow> EstimateListModel::shownRows() const {
    return rows_.empty() ? std::vector<FileListRow>(1) : rows_;
}

void EstimateListModel::setRows(std::vector<FileListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// When the list is empty the view already shows one blank row, so the first new row fills that row
// with a dataChanged, and only the rest are inserted. Example: empty list plus 3 rows gives
// first=0 and last=2; row 0 changes, then rows 1–2 are inserted. The rows are moved out, and
// `rows` ends empty.
void EstimateListModel::append(std::vector<FileListRow>& rows) {
    if (rows.empty()) return;
    const int first = static_cast<int>(rows_.size());
    const int last = first + static_cast<int>(rows.size()) - 1;
    if (first == 0) {
        // The empty row becomes the first data row.
        rows_.push_back(std::move(rows.front()));
        emit dataChanged(index(0, 0), index(0, kColumnCount - 1));
        rows.erase(rows.begin());
        if (rows.empty()) return;
    }
    const int from = static_cast<int>(rows_.size());
    beginInsertRows({}, from, last);
    for (FileListRow& row : rows) rows_.push_back(std::move(row));
    endInsertRows();
    rows.clear();
}

void EstimateListModel::removeRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    // Removing the only row leaves the blank placeholder in view, so the row count stays 1. The
    // row is repainted rather than removed.
    if (rows_.size() == 1) {
        rows_.clear();
        emit dataChanged(index(0, 0), index(0, kColumnCount - 1));
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

// Sorting changes only the order of rows, so a layout change is sent instead of a reset.
void EstimateListModel::sort(int column, bool descending) {
    emit layoutAboutToBeChanged();
    sortRows(rows_, column, descending);
    emit layoutChanged();
}

// Marks the inclusive range after putting the ends in order. Example: (5, 2) marks rows 2 to 5.
// Other rows are unmarked only when clearOthers is set.
void EstimateListModel::setMarks(int from, int to, bool clearOthers) {
    if (from > to) std::swap(from, to);
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        if (i >= from && i <= to) rows_[static_cast<size_t>(i)].marked = true;
        else if (clearOthers) rows_[static_cast<size_t>(i)].marked = false;
    }
    // Every cell is repainted, which includes the placeholder row when the list is empty.
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

void EstimateListModel::clearMarks() {
    for (FileListRow& r : rows_) r.marked = false;
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

bool EstimateListModel::anyMarked() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const FileListRow& r) { return r.marked; });
}

}  // namespace nm
