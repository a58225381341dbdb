// Screen unit conversions.
#include "layoutobjects/screen_units.h"

#include <cmath>

namespace nm {

// Zero pixels per inch gives 0 instead of dividing by zero. For example, 96 pixels at 96 ppi is
// 254 tenths, so 25.4 mm.
float PixelsToMm(int pixels, int pixelsPerInch) {
    if (pixelsPerInch == 0) return 0;
    const long double tenths = std::nearbyint(pixels * 25.4L / pixelsPerInch * 10);
    return static_cast<float>(tenths / 10);
}

// For example, 1 mm at 96 ppi is 3.78 pixels, which rounds to 4.
int MmToPixels(int pixelsPerInch, long double millimetres) {
    return static_cast<int>(std::nearbyint(pixelsPerInch * millimetres / 25.4L));
}

}  // namespace nm
