// TNMMeisaiGridEx: the grid under which the detail lines are printed, with a
// column record per column.
#pragma once

#include "layoutobjects/grids/column_grid.h"
#include "layoutobjects/printable_size.h"

namespace nm {

// Inner margins of the cell texts in 0.1 mm.
struct TOffRect {
    int Left = 5;
    int Top = 5;
    int Right = 10;
    int Bottom = 5;
};

class TNMMeisaiGridEx : public ColumnGridOf<double, TNMPrintableSize> {
public:
    void Accept(LayoutObjectVisitor& visitor) override { visitor.VisitMeisaiGrid(*this); }
    explicit TNMMeisaiGridEx(QWidget* owner = nullptr);

    TOffRect OffRect;

    bool ColWrap(int i) const { return In(i) && columns_[i].Wrap; }
    void SetColWrap(int i, bool v) { Stored(i, &Column::Wrap, v); }
    // Stores the width; the control width follows the sum of the widths.
    void SetColWidth(int i, double width) override;
    void AdjustWidthToColumns() { WidthToColumns(ColCount()); }

protected:
    void EndRuleDrag(int index, int x, Qt::KeyboardModifiers modifiers) override;
    void PaintCaptions(DrawingDevice& device) override;
};

}  // namespace nm
