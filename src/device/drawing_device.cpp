// Shared state and text handling of the drawing devices.
#include "device/drawing_device.h"

#include "device/formatted_text.h"

#include <algorithm>
#include <cmath>

namespace nm {

// Works on a copy, so the caller's string keeps its backslashes.
QString YenDisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QChar('\\'), QChar(0x00A5));
    return shown;
}

namespace {

// The platform's MulDiv: a x b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    // Division truncates toward zero, so the product is first moved half a divisor away from zero
    // to round halves outward: a 25-pixel font at 96 pixels per inch is 25 x 72 = 1800, and (1800
    // + 48) / 96 = 19 points; -1800 gives -19.
    const long long q = product >= 0 ? (product + half) / c : (product - half) / c;
    return static_cast<int>(q);
}

}  // namespace

int DrawingDevice::FontSize() const {
    return MulDiv(font_.height, 72, LogPixelsY());
}

void DrawingDevice::SetFontSize(int points) {
    font_.height = MulDiv(points, LogPixelsY(), 72);
}

void DrawingDevice::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    DrawTextLine(x, y, YenDisplayText(text));
}

int DrawingDevice::TextWidth(const QString& text) {
    return MeasureTextWidth(YenDisplayText(text));
}

int DrawingDevice::TextHeight(const QString&) {
    return MeasureLineHeight();
}

// The text is put into display form once, before breaking. The protected measure and draw calls
// take it as it is, so it is never converted twice.
int DrawingDevice::DrawFormattedText(DeviceRect& rect, unsigned format, const QString& text) {
    const QString shown = YenDisplayText(text);
    const auto measure = [this](const QString& s) { return MeasureTextWidth(s); };
    const QStringList lines = BreakTextLines(shown, format, rect.width(), measure);
    const int lineHeight = MeasureLineHeight();
    const int height = lineHeight * static_cast<int>(lines.size());
    if (format & kTextCalcRect) {
        int widest = 0;
        for (const QString& line : lines) widest = std::max(widest, measure(line));
        if (format & kTextWordBreak) widest = std::max(widest, rect.width());
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }
    SetClipRect(rect);
    int y = rect.top;
    for (const QString& line : lines) {
        if (!line.isEmpty()) {
            const int w = measure(line);
            int x = rect.left;
            // Right alignment puts the line's end on the right edge. Centring splits the free
            // width, so a 40-pixel line in 100 pixels starts 30 in.
            if (format & kTextRight) x = rect.right - w;
            else if (format & kTextCenter) x = rect.left + (rect.width() - w) / 2;
            DrawTextLine(x, y, line);
        }
        y += lineHeight;
    }
    // Drops the clip after drawing, together with any clip that was set before this call.
    ResetClip();
    return height;
}

}  // namespace nm
