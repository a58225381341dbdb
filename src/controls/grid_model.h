// The table model behind TNMGrid: the rows of a data source, one column per
// grid column (a field of the table). Read-only as far as Qt is concerned:
// the grid edits through its own in-place editor and the data source.
#pragma once

#include "controls/data_source.h"
#include "controls/ime_mode.h"

#include <QAbstractTableModel>
#include <QColor>
#include <vector>

namespace nm {

// One column of a data grid.
struct TColumn {
    QString FieldName;
    QString Title;  // empty: the field's name
    int Width = 64;
    bool ReadOnly = false;
    bool Visible = true;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QColor TitleColor{};      // background of the title; invalid: the button face
    QColor TitleFontColor{};  // text of the title; invalid: the window text
    // The input-method mode of the column (controls/ime_mode.h). The grid
    // passes it as Qt's input-method hints and to the desktop's input
    // method; in a half-width column full-width digits, "－" and "．" are
    // taken as their ASCII forms.
    TImeMode ImeMode = imDontCare;
};

class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TGridModel(QObject* parent = nullptr);

    void SetDataSource(TDataSource* source);
    const std::vector<TColumn>& Columns() const { return columns_; }
    void SetColumns(std::vector<TColumn> columns);
    // Keeps a width the user dragged, so that it survives a reload.
    void SetColumnWidth(int column, int width);
    // The colours of a column's title (invalid colours: the defaults).
    void SetTitleColors(int column, const QColor& background, const QColor& font);
    // Whether a column's cells may be edited, changed without a reload.
    void SetColumnReadOnly(int column, bool readOnly);
    void SetColumnImeMode(int column, TImeMode mode);

    // Everything anew (rows came or went, the table was opened or closed).
    void Reload();
    // One row's values changed.
    void RowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TDataSource* source_ = nullptr;
    std::vector<TColumn> columns_;
};

}  // namespace nm
