// A font as the layout objects hold it: face name, size in points, style
// and colour. A device draws it at its own resolution.
#pragma once

#include "device/drawing_device.h"

#include <QColor>
#include <QString>

namespace nm {

enum FontStyle : int {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

struct LayoutFont {
    QString Name = QStringLiteral("ＭＳ 明朝");
    int Size = 10;
    int Style = 0;  // FontStyle flags
    QColor Color = Qt::black;
    bool operator==(const LayoutFont&) const = default;
};

// Selects the font on the device at the device's resolution, with `style`
// in place of the font's own.
void SelectLayoutFont(DrawingDevice& device, const LayoutFont& font, int style);
inline void SelectLayoutFont(DrawingDevice& device, const LayoutFont& font) {
    SelectLayoutFont(device, font, font.Style);
}

// Text alignment of labels and columns, in the order the layouts store it.
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// The formatted-text flag of an alignment.
unsigned AlignmentFormat(TAlignment alignment);

}  // namespace nm
