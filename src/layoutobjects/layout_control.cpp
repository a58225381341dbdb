// Screen painting through a drawing device.
#include "layoutobjects/layout_control.h"

#include "layoutobjects/screen_units.h"

#include <QPainter>

namespace nm {

// Wraps the widget's painter in a screen-resolution device, so on-screen painting runs the same
// PaintOn.
void TNMLayoutControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PainterDevice device(&painter, DeviceCaps{kScreenPixelsPerInch, kScreenPixelsPerInch, 0, 0});
    PaintOn(device);
}

PainterDevice& ScreenMeasureDevice() {
    // Built on first call and shared; callers reset what they change.
    static PainterDevice device(nullptr, DeviceCaps{kScreenPixelsPerInch, kScreenPixelsPerInch, 0, 0});
    return device;
}

}  // namespace nm
