// The scale lines and band frames of the design surface.
#include "designer/surface/scale_lines.h"

#include "device/drawing_device.h"
#include "layoutobjects/screen_units.h"

namespace nm::designer {

namespace {

QColor FromColourValue(unsigned value) {
    // A colour value holds red in its lowest byte.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// Lines at first, first + 10, ... mm below `limitMm`.
void DrawLines(DrawingDevice& device, int firstMm, double limitMm, double acrossMm, bool vertical,
               unsigned colour, bool numbers) {
    // Vertical lines are spaced along x and run down the height.
    const int ppiAlong = vertical ? device.LogPixelsX() : device.LogPixelsY();
    const int ppiAcross = vertical ? device.LogPixelsY() : device.LogPixelsX();
    const int across = MmToPixels(ppiAcross, acrossMm);
    device.SetPen(QPen(FromColourValue(colour), 1, Qt::SolidLine));
    // For example, a limit of 25 mm gives lines at 10 and 20 from 10, and at 5 and 15 from 5; 25
    // itself is excluded.
    for (int mm = firstMm; mm < limitMm; mm += 10) {
        const int at = MmToPixels(ppiAlong, mm);
        if (vertical)
            device.DrawLine(at, 0, at, across);
        else
            device.DrawLine(0, at, across, at);
        if (!numbers) continue;
        // Labels are in centimetres, so the 10 mm line reads "1".
        const QString text = QString::number(mm / 10);
        if (vertical)
            device.TextOut(at + 2, 0, text);
        else
            device.TextOut(0, at + 2, text);
    }
}

}  // namespace

void DrawScaleLines(DrawingDevice& device, double widthMm, double heightMm, bool numbers) {
    // The font and brush are set only when numbers are drawn.
    if (numbers) {
        DeviceFont font = device.Font();
        font.color = Qt::black;
        device.SetFont(font);
        device.SetFontSize(8);
        device.SetBrush(Qt::NoBrush);
    }
    DrawLines(device, 10, widthMm, heightMm, true, kScaleCentimetreColour, numbers);
    // The 5 mm lines fall halfway between the centimetre lines and are never numbered.
    DrawLines(device, 5, widthMm, heightMm, true, kScaleHalfColour, false);
    DrawLines(device, 10, heightMm, widthMm, false, kScaleCentimetreColour, numbers);
    DrawLines(device, 5, heightMm, widthMm, false, kScaleHalfColour, false);
}

void DrawBandFrame(DrawingDevice& device, int width, int height, bool pageHeader, double widthMm,
                   double heightMm, const QString& caption) {
    device.SetPen(QPen(Qt::black, 1, Qt::DotLine));
    // The Page Header frame starts one pixel down.
    const int top = pageHeader ? 1 : 0;
    // The right and bottom lines sit on the last pixel inside the widget.
    const int right = width - 1, bottom = height - 1;
    device.DrawLine(0, top, right, top);
    device.DrawLine(right, top, right, bottom);
    device.DrawLine(right, bottom, 0, bottom);
    device.DrawLine(0, bottom, 0, top);
    // The band frames get scale lines without numbers.
    DrawScaleLines(device, widthMm, heightMm, false);
    device.SetBrush(Qt::NoBrush);
    // The caption is centred in the band by its measured width and height.
    const int x = (width - device.TextWidth(caption)) / 2;
    const int y = (height - device.TextHeight(caption)) / 2;
    device.TextOut(x, y, caption);
}

}  // namespace nm::designer
