// The grid model of the estimate file list: the rows on display, always at
// least one (an empty list is one empty row), with the row number drawn in
// column 0 and the colours of marked and damaged rows.
#pragma once

#include "estimatefile/filelist/list_rows.h"

#include <QAbstractTableModel>

#include <vector>

namespace nm {

class EstimateListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<filelist::FileListRow>& rows() const { return rows_; }
    // The rows as the grid shows them: one empty row for an empty list.
    std::vector<filelist::FileListRow> shownRows() const;
    void setRows(std::vector<filelist::FileListRow> rows);
    // Rows appended while a folder is read.
    void append(std::vector<filelist::FileListRow>& rows);
    void removeRow(int row);
    void sort(int column, bool descending);
    void setMarks(int from, int to, bool clearOthers);
    void clearMarks();
    bool anyMarked() const;

private:
    std::vector<filelist::FileListRow> rows_;
};

}  // namespace nm
