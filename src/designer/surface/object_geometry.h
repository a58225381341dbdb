// The two geometries of a layout object: its display bounds in screen
// pixels on its band and its logical size in 0.1 mm (the take-off grid's in
// millimetres as floating-point values). Each routine acts by the object's
// class and leaves other widgets alone.
#pragma once

class QWidget;

namespace nm::designer {

struct LogicalSize {
    int left = 0, top = 0, width = 0, height = 0;  // 0.1 mm
    bool operator==(const LogicalSize&) const = default;
};

// GetObjectLSize: the logical size in 0.1 mm; for the take-off grid each
// millimetre value x 10 rounded half away from zero. Empty for other widgets.
LogicalSize GetObjectLSize(const QWidget* object);
// SetObjectLSize: the logical size from 0.1 mm values (take-off grid: / 10).
void SetObjectLSize(QWidget* object, const LogicalSize& size);

// Which coordinates a copy between the geometries takes.
struct Coordinates {
    bool left = true, top = true, width = true, height = true;
};
// PutDSizeToLSize: logical = RoundHalfAway(PixelsToMm(display) x 10).
void PutDSizeToLSize(QWidget* object, int pixelsPerInch, Coordinates which = {});
// PutLSizeToDSize: display = MmToPixels(logical / 10).
void PutLSizeToDSize(QWidget* object, int pixelsPerInch, Coordinates which = {});

}  // namespace nm::designer
