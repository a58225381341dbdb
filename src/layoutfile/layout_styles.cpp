// Record values to Qt styles.
#include "layoutfile/layout_styles.h"

#include "layoutobjects/grids/grid_base.h"

namespace nm {

QColor LayoutColor(uint32_t value) {
    if ((value >> 24) == 0xFF) return (value & 0xFFFFFF) == 5 ? QColor(Qt::white) : QColor(Qt::black);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

Qt::PenStyle LayoutPenStyle(int style) {
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle LayoutBrushStyle(int style) {
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern,
                                            Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    return style >= 0 && style < 8 ? styles[style] : Qt::SolidPattern;
}

void ApplyGridStyle(TNMGridBase& grid, const LayoutRecord& r, const layout::GridStyleFields& f,
                    int slot) {
    grid.SetBrush(QBrush(LayoutColor(uint32_t(r.Int(f.brushColor, slot))),
                         LayoutBrushStyle(int(r.Int(f.brushStyle, slot)))));
    const QColor color = LayoutColor(uint32_t(r.Int(f.penColor, slot)));
    QPen pens[6];
    for (int i = 0; i < 6; ++i)
        pens[i] = QPen(color, int(r.Int(f.penWidth[i], slot)), LayoutPenStyle(int(r.Int(f.penStyle[i], slot))));
    grid.SetLeftPen(pens[0]);
    grid.SetTopPen(pens[1]);
    grid.SetRightPen(pens[2]);
    grid.SetBottomPen(pens[3]);
    grid.SetHorPen(pens[4]);
    grid.SetVerPen(pens[5]);
}

}  // namespace nm
