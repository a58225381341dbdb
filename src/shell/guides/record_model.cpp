// Item models of the guides; see record_model.h.
#include "shell/guides/record_model.h"

#include <QRegularExpression>

namespace nm {

// Invalid or null values give an empty string. Only values of type double are reformatted: they
// are printed with four decimals, then a trailing run of zeros and the dot before it are cut off,
// so 2.5 gives "2.5000" and then "2.5", 3.0 gives "3", and 100.0 gives "100". Every other type
// goes through toString.
QString recordText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return value.toString();
}

void RecordModel::setRecords(PagedRecords* records, std::vector<RecordColumn> columns) {
    beginResetModel();
    records_ = records;
    columns_ = std::move(columns);
    // The row count is read once here and kept in rows_. A null or inactive record set shows no
    // rows.
    rows_ = records_ && records_->active() ? records_->count() : 0;
    endResetModel();
}

// The row count stays as it is. Only the columns change, and they change through a full reset.
void RecordModel::setColumns(std::vector<RecordColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

// The rows are removed and then inserted instead of resetting the model, so the views keep the
// columns as they are. rows_ changes between each begin and end call, so rowCount agrees with
// every signal. For example, 120 rows going to 80 removes rows 0 to 119, then inserts rows 0 to
// 79.
void RecordModel::reload() {
    if (rows_ > 0) {
        beginRemoveRows({}, 0, rows_ - 1);
        rows_ = 0;
        endRemoveRows();
    }
    const int rows = records_ && records_->active() ? records_->count() : 0;
    if (rows > 0) {
        beginInsertRows({}, 0, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
}

// The count is the one the views were told about in rows_, not the live count of the records. A
// change in the records shows only after reload.
int RecordModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RecordModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant RecordModel::data(const QModelIndex& index, int role) const {
    // Rows past rows_ give no data, even when the records already hold more of them.
    if (!index.isValid() || !records_ || index.row() >= rows_ || index.column() >= int(columns_.size())) return {};
    const RecordColumn& c = columns_[std::size_t(index.column())];
    if (role == Qt::DisplayRole) {
        const QVariant value = records_->value(index.row(), c.field);
        // The value is fetched from the records cell by cell, only when asked for. A set textHook
        // replaces the default formatting.
        return textHook ? textHook(index.row(), c.field, value) : recordText(value);
    }
    // The column's horizontal alignment is combined with vertical centring.
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(c.align | Qt::AlignVCenter);
    return {};
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Only horizontal captions are given. A section past the columns, every vertical header and
    // every other role get an empty variant.
    if (orientation == Qt::Horizontal)
        return section < int(columns_.size()) ? columns_[std::size_t(section)].caption : QVariant();
    return {};
}

void PanelModel::setRecords(PagedRecords* records, QStringList labelFields) {
    // There is no cached count here. The row count is derived from the records each time it is
    // asked for.
    beginResetModel();
    records_ = records;
    labels_ = std::move(labelFields);
    endResetModel();
}

void PanelModel::setColCount(int cols) {
    // The value is clamped to at least 1, so the divisions in rowCount, recordAt and indexOfRecord
    // never divide by zero. The same count causes no reset.
    cols = std::max(1, cols);
    if (cols == cols_) return;
    beginResetModel();
    cols_ = cols;
    endResetModel();
}

void PanelModel::reload() {
    // A bare reset is enough, because the counts are read live from the records.
    beginResetModel();
    endResetModel();
}

int PanelModel::recordAt(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    // Records run across each row in turn. With 4 columns, cell (2,1) is record 9. Cells in the
    // last row past the final record give -1.
    const int r = index.row() * cols_ + index.column();
    return r < recordCount() ? r : -1;
}

QModelIndex PanelModel::indexOfRecord(int record) const {
    if (record < 0 || record >= recordCount()) return {};
    // This is the inverse of recordAt. With 4 columns, record 9 is at row 2, column 1. A record
    // out of range gives an invalid index.
    return index(record / cols_, record % cols_);
}

int PanelModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const int n = recordCount();
    // This is ceiling division. 10 records in 4 columns make 3 rows, and no records make 0 rows.
    return (n + cols_ - 1) / cols_;
}

int PanelModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant PanelModel::data(const QModelIndex& index, int role) const {
    const int record = recordAt(index);
    if (record < 0) return {};
    // Role Qt::UserRole + i carries the text of label field i.
    if (role >= Qt::UserRole && role < Qt::UserRole + labels_.size())
        return recordText(records_->value(record, labels_[role - Qt::UserRole]));
    // The display role shows the first label field. With no label fields, value(0) yields an empty
    // field name.
    if (role == Qt::DisplayRole) return recordText(records_->value(record, labels_.value(0)));
    return {};
}

Qt::ItemFlags PanelModel::flags(const QModelIndex& index) const {
    // Empty cells after the last record can be neither enabled nor selected.
    return recordAt(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace nm
