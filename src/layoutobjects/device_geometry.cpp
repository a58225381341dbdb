// Device geometry of printing.
#include "layoutobjects/device_geometry.h"

#include <cmath>
#include <limits>

namespace nm {

// Adding or subtracting a half and then truncating rounds ties away from zero and everything else
// to the nearest integer: 2.4 gives 2, 2.5 gives 3, -2.5 gives -3.
int RoundHalfAway(long double x) {
    const long double r = std::trunc(x >= 0 ? x + 0.5L : x - 0.5L);
    // Values beyond the integer range (damaged geometry) stay at its ends.
    if (!(r >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // Values above the integer range stop at its top end. The NaN case falls to the lower end in
    // the check above, because the negated comparison is true for NaN.
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

int MmToDeviceX(int pixelsPerInch, long double value) {
    // 254 tenths of a millimetre make an inch. At 600 dpi a value of 100 (10 mm) gives 100 * 600 /
    // 254 = 236.2, which rounds to 236.
    return RoundHalfAway(value * pixelsPerInch / 254);
}

int MmToDeviceY(int pixelsPerInch, long double value) {
    return RoundHalfAway(value * pixelsPerInch / 254);
}

void ScalePenWidth(const TPrintOwner& owner, DrawingDevice& device, bool vertical) {
    // A cancelled print leaves the pen as it is.
    if (owner.Tag != 0) return;
    const int dpi = vertical ? device.LogPixelsX() : device.LogPixelsY();
    // Below 180 dpi the widths stay as set. At 600 dpi width 1 becomes 6, width 2 becomes 10 and
    // width 3 becomes 15.
    if (dpi < 180) return;
    QPen pen = device.Pen();
    switch (pen.width()) {
    case 1: pen.setWidth(dpi / 90); break;
    case 2: pen.setWidth(dpi / 60); break;
    case 3: pen.setWidth(dpi / 40); break;
    // Any other width is kept, and the pen is not written back.
    default: return;
    }
    device.SetPen(pen);
}

}  // namespace nm
