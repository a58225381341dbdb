// The material summary grid StrGrd1 on screen: a table model over the
// grid content (data row r of the content is model row r - 1; the titles
// are the header) and the cell painter (StrGrd1DrawCell): green cells with
// white text, a navy code column, headings and totals of the details mode
// in yellow, names and texts left-aligned and numbers right-aligned two
// pixels in, and a yellow frame round the current cell.
#pragma once

#include "app/summary/summary_grid.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>

namespace nm {

class SummaryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SummaryGridModel(const SummaryGrid& grid, QObject* parent = nullptr)
        : QAbstractTableModel(parent), grid_(grid) {}

    // Runs `change`, which replaces the content as a whole (a build).
    void reload(const std::function<void()>& change);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Columns whose texts are left-aligned: name, unit, part number, the
    // external codes and the destination's name.
    static bool leftAligned(int column);
    // A heading or total row of the details mode: no quantity, no price.
    bool highlighted(int modelRow) const;

private:
    const SummaryGrid& grid_;
};

class SummaryCellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace nm
