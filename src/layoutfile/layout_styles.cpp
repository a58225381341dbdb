// Record values to Qt styles.
#include "layoutfile/layout_styles.h"

#include "layoutobjects/grids/grid_base.h"

namespace nm {

// Red is the low byte, so 0x00123456 gives red 0x56, green 0x34 and blue 0x12. Only a high byte of
// exactly 0xFF marks a system colour; any other high byte is ignored.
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

// Indexed by code. Negative codes and codes of 8 and above draw solid.
Qt::BrushStyle LayoutBrushStyle(int style) {
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern,
                                            Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    return style >= 0 && style < 8 ? styles[style] : Qt::SolidPattern;
}

// The high byte is always zero and alpha is dropped, so a colour that was read from a system
// colour is written back as plain white or black RGB.
uint32_t LayoutColorValue(const QColor& color) {
    const QColor c = color.toRgb();
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// Solid, and every Qt style without a code here, writes 0, which reads back as solid.
int LayoutPenStyleCode(Qt::PenStyle style) {
    switch (style) {
    case Qt::DashLine: return 1;
    case Qt::DotLine: return 2;
    case Qt::DashDotLine: return 3;
    case Qt::DashDotDotLine: return 4;
    case Qt::NoPen: return 5;
    default: return 0;
    }
}

// Searches the eight codes through LayoutBrushStyle, so the two mappings stay each other's
// reverse. SolidPattern and any unlisted pattern give 0.
int LayoutBrushStyleCode(Qt::BrushStyle style) {
    for (int code = 0; code < 8; ++code)
        if (LayoutBrushStyle(code) == style) return code;
    return 0;
}

// The pen order (left, top, right, bottom, horizontal, vertical) must match the order in which
// ApplyGridStyle applies the penWidth and penStyle slots 0-5.
void StoreGridStyle(const TNMGridBase& grid, LayoutRecord& r, const layout::GridStyleFields& f, int slot) {
    r.SetInt(f.brushColor, LayoutColorValue(grid.Brush().color()), slot);
    r.SetInt(f.brushStyle, LayoutBrushStyleCode(grid.Brush().style()), slot);
    r.SetInt(f.penColor, LayoutColorValue(grid.LeftPen().color()), slot);
    const QPen* pens[6] = {&grid.LeftPen(), &grid.TopPen(), &grid.RightPen(),
                           &grid.BottomPen(), &grid.HorPen(), &grid.VerPen()};
    for (int i = 0; i < 6; ++i) {
        r.SetInt(f.penWidth[i], pens[i]->width(), slot);
        r.SetInt(f.penStyle[i], LayoutPenStyleCode(pens[i]->style()), slot);
    }
}

void ApplyGridStyle(TNMGridBase& grid, const LayoutRecord& r, const layout::GridStyleFields& f,
                    int slot) {
    grid.SetBrush(QBrush(LayoutColor(uint32_t(r.Int(f.brushColor, slot))),
                         LayoutBrushStyle(int(r.Int(f.brushStyle, slot)))));
    // One colour serves all six pens, so pens of different colours come back in the left pen's
    // colour after a save and a load.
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
