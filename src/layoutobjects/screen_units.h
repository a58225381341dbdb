// Screen pixels and millimetres of the layout objects' screen geometry.
//
// The designer shows layouts at the screen's logical resolution, 96 pixels
// per inch in Qt's device-independent pixels. Both conversions round to the
// nearest integer with ties to even; the printing side has its own
// half-away-from-zero rounding (device_geometry.h).
#pragma once

namespace nm {

constexpr int kScreenPixelsPerInch = 96;

// Millimetres with one decimal: Round(pixels x 25.4 / ppi x 10) / 10.
float PixelsToMm(int pixels, int pixelsPerInch = kScreenPixelsPerInch);
// Pixels: Round(ppi x millimetres / 25.4).
int MmToPixels(int pixelsPerInch, long double millimetres);

}  // namespace nm
