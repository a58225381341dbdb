// The table model of the data grid (see grid_model.h).
#include "controls/grid_model.h"

namespace nm {

TGridModel::TGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TGridModel::SetDataSource(TDataSource* source) {
    // The reset tells attached views to ask again for rows and data from the new source, which may
    // be null.
    beginResetModel();
    source_ = source;
    endResetModel();
}

void TGridModel::SetColumns(std::vector<TColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void TGridModel::SetColumnWidth(int column, int width) {
    // Out-of-range columns are ignored. No signal is sent, since the width is only kept for the
    // grid.
    if (column >= 0 && size_t(column) < columns_.size()) columns_[size_t(column)].Width = width;
}

void TGridModel::Reload() {
    // The model keeps no rows of its own, so an empty reset is enough: views ask rowCount and data
    // anew, and these read the source.
    beginResetModel();
    endResetModel();
}

void TGridModel::RowChanged(int row) {
    // Without columns there is no valid index to span, so nothing is emitted.
    if (row < 0 || row >= rowCount() || columns_.empty()) return;
    emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

int TGridModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so any valid parent has no children. The count is the source's, a record
    // being inserted included.
    return parent.isValid() || !source_ ? 0 : source_->RowCount();
}

int TGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
    // Rows are not checked here: DisplayText returns empty text for a row that does not exist.
    if (!source_ || !index.isValid() || size_t(index.column()) >= columns_.size()) return {};
    const TColumn& column = columns_[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: return source_->DisplayText(index.row(), column.FieldName);
    // Vertical centring is always added, so AlignRight becomes AlignRight | AlignVCenter.
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.Alignment | Qt::AlignVCenter);
    default: return {};
    }
}

void TGridModel::SetTitleColors(int column, const QColor& background, const QColor& font) {
    if (column < 0 || size_t(column) >= columns_.size()) return;
    columns_[size_t(column)].TitleColor = background;
    columns_[size_t(column)].TitleFontColor = font;
    // Only the title colours notify the header. Read-only and input-method changes are read by the
    // grid and emit nothing.
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TGridModel::SetColumnReadOnly(int column, bool readOnly) {
    if (column >= 0 && size_t(column) < columns_.size()) columns_[size_t(column)].ReadOnly = readOnly;
}

void TGridModel::SetColumnImeMode(int column, TImeMode mode) {
    if (column >= 0 && size_t(column) < columns_.size()) columns_[size_t(column)].ImeMode = mode;
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TColumn& column = columns_[size_t(section)];
    if (role == Qt::BackgroundRole && column.TitleColor.isValid()) return column.TitleColor;
    if (role == Qt::ForegroundRole && column.TitleFontColor.isValid()) return column.TitleFontColor;
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // For example, a column with an empty Title and FieldName "CODE" shows "CODE".
    return column.Title.isEmpty() ? column.FieldName : column.Title;
}

}  // namespace nm
