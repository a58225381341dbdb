#include "designer/editing/snap_grid.h"

#include "layoutobjects/screen_units.h"

#include <QtMath>

namespace nm::designer {

int SnapTenths(int tenths, int gridSize) {
    const int g = gridSize * 10;
    if (g <= 1) return tenths;
    return (tenths / g) * g + ((tenths % g) / (g / 2)) * g;
}

namespace {

int SnapPixels(int pixels, int gridSize, int ppi) {
    // PixelsToMm gives whole tenths; rounding takes away the float's noise
    // that a plain truncation would turn into a tenth less.
    const int tenths = qRound(double(PixelsToMm(pixels, ppi)) * 10.0);
    return MmToPixels(ppi, SnapTenths(tenths, gridSize) / 10.0L);
}

}  // namespace

QPoint SnapToGrid(QPoint point, int gridSize, int ppi) {
    return {SnapPixels(point.x(), gridSize, ppi), SnapPixels(point.y(), gridSize, ppi)};
}

}  // namespace nm::designer
