// Font faces of the screen and of printed pages on a machine that may lack
// the faces a layout names. One table maps the faces layouts name ("ＭＳ 明朝",
// "ＭＳ Ｐゴシック", ...) to the installed faces that draw them; any other
// face that is not installed is drawn by the table's face of the same kind
// (mincho or gothic, proportional or fixed). The replacement is logged once
// per face name (category "nm.device"). The layout keeps the name it gave.
//
// Bold is decided and drawn here once for every device (screen, preview,
// printer, PDF): a face with an installed bold of its own, or whose kind has
// one in the table, is drawn in that bold; otherwise the regular face is
// drawn once and its outline stroked by a pen of the thickening's width (a
// bold thickened evenly on every side that measures as the regular face;
// in a PDF the text stays one text, the thickening a path). Qt's own
// emboldening is never asked for: it is lost where Qt draws glyphs as
// outlines (texts of 64 pixels and more on the screen or a zoomed page) and
// thickens by another measure in a PDF.
#pragma once

#include "device/drawing_device.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QLoggingCategory>
#include <QPointF>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;

namespace nm {

Q_DECLARE_LOGGING_CATEGORY(lcDevice)

// The installed family that draws the face `name`.
QString ResolveFontFamily(const QString& name);

// The faces of the table, which a font choice offers whether installed or
// not.
QStringList LayoutFontNames();

// How a device draws a font: the Qt font (resolved family, pixel size =
// character height (at least 1), style flags; kerning and hinting off so
// that a text measures the same on every device) and, for a thickened
// bold, the width in device pixels of the pen that strokes the glyphs'
// outline, half of it outside (0 for any other font).
struct DeviceFace {
    QFont font;
    double boldStroke = 0;
};
DeviceFace ResolveDeviceFace(const DeviceFont& font);

// A line of text as a device sets it, measured and drawn alike: its pieces
// with the left end of each one's baseline from the line's start, and its
// width, in pixels of `device` (the screen's when null). Without extra
// spacing the line is one piece, shaped whole. With it every character (a
// grapheme cluster) is a piece of its own, followed by `extra` pixels once
// for each of its UTF-16 units, as a recorded page's spacing array counts
// them. The extra is never given to Qt as letter spacing: Qt multiplies an
// absolute letter spacing by the device's resolution over the screen's (in
// whole steps, so 0 below the screen's resolution), while the extra is
// already in the device's pixels.
struct FaceLine {
    struct Piece {
        QString text;
        qreal x = 0;
    };
    QList<Piece> pieces;
    qreal width = 0;
};
FaceLine LayOutFaceText(const QFont& font, const QPaintDevice* device, const QString& text, int extra);

// Draws `line` in `face` and `color` with the left end of its baseline at
// `origin`: the glyphs once, as text (a PDF holds the text once, to be
// searched and copied), then for a thickened bold their outline, laid out
// alike, stroked with round joins (a path, not text). The painter keeps the
// face's font and a pen of `color`.
void DrawFaceText(QPainter& painter, const DeviceFace& face, QPointF origin, const FaceLine& line,
                  const QColor& color);

// The Qt font of ResolveDeviceFace, for measuring.
QFont ToQFont(const DeviceFont& font);

}  // namespace nm
