// Style tables of the metafile records.
#include "device/emf_styles.h"

namespace nm::emf {

namespace {

// Pairs a Qt brush pattern with a metafile hatch. The table is searched in both directions, and
// each pattern and each hatch occurs in it once.
struct HatchPair {
    Qt::BrushStyle qt;
    uint32_t hatch;
};
constexpr HatchPair kHatches[] = {
    {Qt::HorPattern, kHsHorizontal}, {Qt::VerPattern, kHsVertical},
    {Qt::FDiagPattern, kHsFDiagonal}, {Qt::BDiagPattern, kHsBDiagonal},
    {Qt::CrossPattern, kHsCross},     {Qt::DiagCrossPattern, kHsDiagCross},
};

struct PenPair {
    Qt::PenStyle qt;
    uint32_t style;
};
constexpr PenPair kPens[] = {
    {Qt::SolidLine, kPsSolid},     {Qt::DashLine, kPsDash},
    {Qt::DotLine, kPsDot},         {Qt::DashDotLine, kPsDashDot},
    {Qt::DashDotDotLine, kPsDashDotDot}, {Qt::NoPen, kPsNull},
};

}  // namespace

// Red goes in the low byte, then green, then blue, and alpha is dropped; for example red 0x12,
// green 0x34 and blue 0x56 give 0x563412.
uint32_t ColorRef(const QColor& color) {
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}

QColor FromColorRef(uint32_t ref) {
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

uint32_t PenStyleOf(Qt::PenStyle style) {
    for (const PenPair& p : kPens)
        if (p.qt == style) return p.style;
    return kPsSolid;
}

// Only the low four bits are compared, so flag bits above them do not hide the style. A style not
// in the table reads as solid.
Qt::PenStyle QtPenStyle(uint32_t style) {
    for (const PenPair& p : kPens)
        if (p.style == (style & 0x0F)) return p.qt;
    return Qt::SolidLine;
}

// Any pattern without a hatch, such as a gradient or a texture, keeps the solid default with hatch
// 0.
void BrushStyleOf(Qt::BrushStyle style, uint32_t* brushStyle, uint32_t* hatch) {
    *hatch = 0;
    *brushStyle = style == Qt::NoBrush ? kBsNull : kBsSolid;
    for (const HatchPair& h : kHatches)
        if (h.qt == style) {
            *brushStyle = kBsHatched;
            *hatch = h.hatch;
        }
}

// A hatched brush whose hatch is not in the table falls back to a solid pattern.
Qt::BrushStyle QtBrushStyle(uint32_t brushStyle, uint32_t hatch) {
    if (brushStyle == kBsNull) return Qt::NoBrush;
    if (brushStyle == kBsHatched)
        for (const HatchPair& h : kHatches)
            if (h.hatch == hatch) return h.qt;
    return Qt::SolidPattern;
}

}  // namespace nm::emf
