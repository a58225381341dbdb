// TNMHiroiGrid: the take-off grid, a detail grid whose columns repeat in
// pairs: every column has the width of column 0 or 1 of its pair.
#pragma once

#include "layoutobjects/grids/column_grid.h"
#include "layoutobjects/printable_size.h"

namespace nm {

class TNMHiroiGrid : public ColumnGridOf<long double, TNMPrintableSizeF> {
public:
    void Accept(LayoutObjectVisitor& visitor) override { visitor.VisitHiroiGrid(*this); }
    explicit TNMHiroiGrid(QWidget* owner = nullptr);

    int HColCount() const { return hColCount_; }
    // Two columns per pair.
    void SetHColCount(int value);
    // Stores the width for the column's pair position; every column of that
    // position takes it and the control width follows.
    void SetColWidth(int i, long double width) override;
    // Keeps the pair's proportion and fills the control width with the pairs.
    void SetColWidthFromWidth();

protected:
    long double NewColumnWidth(int i) const override;
    void ColCountChanged() override { hColCount_ = ColCount() / 2; }
    const QPen& RulePen(int index) const override;
    void EndRuleDrag(int index, int x, Qt::KeyboardModifiers modifiers) override;
    void PaintCaptions(DrawingDevice& device) override;

private:
    int hColCount_ = 2;
};

}  // namespace nm
