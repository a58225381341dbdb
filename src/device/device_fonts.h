// Font faces of the screen and of printed pages on a machine that may lack
// the faces a layout names. One table maps the faces layouts name ("ＭＳ 明朝",
// "ＭＳ Ｐゴシック", ...) to the installed faces that draw them; any other
// face that is not installed is drawn by the table's face of the same kind
// (mincho or gothic, proportional or fixed). The replacement is logged once
// per face name (category "nm.device"). The layout keeps the name it gave.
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

// The Qt font for a device font: resolved family, pixel size = character
// height (at least 1), style flags. Kerning and hinting are off so that a
// text measures the same on every device.
QFont ToQFont(const DeviceFont& font);

}  // namespace nm
