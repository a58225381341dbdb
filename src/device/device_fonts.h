// Font faces of the screen and of printed pages on a machine that may lack
// the faces a layout names. One table maps the faces layouts name ("ＭＳ 明朝",
// "ＭＳ Ｐゴシック", ...) to the installed faces that draw them; any other
// face that is not installed is drawn by the table's face of the same kind
// (mincho or gothic, proportional or fixed). The replacement is logged once
// per face name (category "nm.device"). The layout keeps the name it gave.
//
// Bold is decided here once for every device (screen, preview, printer,
// PDF): a face with an installed bold of its own, or whose kind has one in
// the table, is drawn in that bold; otherwise the regular face is drawn
// twice, the second time a little to the right (a synthetic bold that
// measures as the regular face). Qt's own emboldening is never asked for:
// it is lost where Qt draws glyphs as outlines (texts of 64 pixels and more
// on the screen or a zoomed page) and thickens by another measure in a PDF.
#pragma once

#include "device/drawing_device.h"

#include <QFont>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace nm {

Q_DECLARE_LOGGING_CATEGORY(lcDevice)

// The installed family that draws the face `name`.
QString ResolveFontFamily(const QString& name);

// The faces of the table, which a font choice offers whether installed or
// not.
QStringList LayoutFontNames();

// How a device draws a font: the Qt font (resolved family, pixel size =
// character height (at least 1), style flags; kerning and hinting off so
// that a text measures the same on every device) and, for a synthetic
// bold, how far to the right in device pixels the text is drawn again
// (0 for any other font).
struct DeviceFace {
    QFont font;
    double boldOffset = 0;
};
DeviceFace ResolveDeviceFace(const DeviceFont& font);

// The Qt font of ResolveDeviceFace, for measuring.
QFont ToQFont(const DeviceFont& font);

}  // namespace nm
