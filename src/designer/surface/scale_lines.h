// The scale of the design surface: the paper's with centimetre numbers,
// the bands' without, and the bands' dotted frames with their captions.
#pragma once

#include <QString>

namespace nm {
class DrawingDevice;
}

namespace nm::designer {

// Colours of the scale: every centimetre and every half centimetre.
inline constexpr unsigned kScaleCentimetreColour = 14474460;  // red, green and blue 220
inline constexpr unsigned kScaleHalfColour = 16119285;        // red, green and blue 245

// DrawScaleLines: lines every 10 mm from 10 mm on and every 10 mm from 5 mm
// on, vertical ones below `widthMm` and horizontal ones below `heightMm`,
// at the device's pixels per inch; with `numbers` the centimetre lines are
// labelled in 8-point type.
void DrawScaleLines(DrawingDevice& device, double widthMm, double heightMm, bool numbers);

// A band's paint box: a black dotted frame along its edges (the Page
// Header's one pixel lower), the scale and the caption in the middle.
void DrawBandFrame(DrawingDevice& device, int width, int height, bool pageHeader,
                   double widthMm, double heightMm, const QString& caption);

}  // namespace nm::designer
