// Item models over PagedRecords for the guides' grids and panel grids.
//
// RecordModel shows one record per row with chosen columns; PanelModel lays
// the records out in a fixed number of panels per row (the control grids of
// the guides), each panel carrying the texts of its labels. Both ask the
// records only for what the view paints, so a long list opens at once.
#pragma once

#include "shell/guides/paged_records.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

namespace nm {

struct RecordColumn {
    QString field;
    QString caption;
    Qt::Alignment align = Qt::AlignLeft;
    int width = 0;  // pixels at creation; 0: the view's default
};

// The display text of a stored value: numbers without trailing zeros, texts
// as stored.
QString recordText(const QVariant& value);

class RecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The records to show (nullptr: none) and the columns; resets the model.
    void setRecords(PagedRecords* records, std::vector<RecordColumn> columns);
    void setColumns(std::vector<RecordColumn> columns);
    PagedRecords* records() const { return records_; }
    const std::vector<RecordColumn>& columns() const { return columns_; }
    // After the records were opened again: the rows are replaced, the
    // columns (and the widths and order a view gave them) stay.
    void reload();
    // Display text of a column's value other than the stored one (for
    // instance a kind taken from elsewhere); empty function: the value.
    std::function<QString(int row, const QString& field, const QVariant& value)> textHook;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    PagedRecords* records_ = nullptr;
    std::vector<RecordColumn> columns_;
    int rows_ = 0;  // rows as the views know them
};

// Records laid out `cols` to a row; the label texts of a panel are in the
// roles Qt::UserRole + label index.
class PanelModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PanelModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRecords(PagedRecords* records, QStringList labelFields);
    PagedRecords* records() const { return records_; }
    const QStringList& labelFields() const { return labels_; }
    void setColCount(int cols);
    int colCount() const { return cols_; }
    void reload();

    // Record index of a cell (-1 past the last record) and the cell of a record.
    int recordAt(const QModelIndex& index) const;
    QModelIndex indexOfRecord(int record) const;
    int recordCount() const { return records_ && records_->active() ? records_->count() : 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    PagedRecords* records_ = nullptr;
    QStringList labels_;
    int cols_ = 1;
};

}  // namespace nm
