// Snapping to the designer's grid of GridSize millimetres.
#pragma once

#include <QPoint>

namespace nm::designer {

// A position in 0.1 mm on the nearest multiple of the grid (gridSize whole
// millimetres), halves away from zero.
int SnapTenths(int tenths, int gridSize);
// A point of a band, in pixels, with its x and y snapped each by itself.
QPoint SnapToGrid(QPoint point, int gridSize, int pixelsPerInch);

}  // namespace nm::designer
