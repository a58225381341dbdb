// Font faces of printed pages on a machine that may lack the faces a layout
// names. A face that is not installed is replaced by an installed Japanese
// face of the same kind (mincho or gothic, proportional or fixed), and the
// replacement is logged once per face name (category "nm.device").
#pragma once

#include "device/drawing_device.h"

#include <QFont>
#include <QLoggingCategory>
#include <QString>

namespace nm {

Q_DECLARE_LOGGING_CATEGORY(lcDevice)

// The installed family that draws the face `name`.
QString ResolveFontFamily(const QString& name);

// The Qt font for a device font: resolved family, pixel size = character
// height (at least 1), style flags. Kerning and hinting are off so that a
// text measures the same on every device.
QFont ToQFont(const DeviceFont& font);

}  // namespace nm
