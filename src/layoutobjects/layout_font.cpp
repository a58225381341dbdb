// Layout fonts on devices.
#include "layoutobjects/layout_font.h"

namespace nm {

void SelectLayoutFont(DrawingDevice& device, const LayoutFont& font, int style) {
    DeviceFont f;
    f.name = font.Name;
    // Style bits come from the argument, not font.Style, so a caller can draw a font with another
    // style.
    f.bold = style & fsBold;
    f.italic = style & fsItalic;
    f.underline = style & fsUnderline;
    f.strikeOut = style & fsStrikeOut;
    f.color = font.Color;
    device.SetFont(f);
    device.SetFontSize(font.Size);
}

unsigned AlignmentFormat(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify: return kTextRight;
    case taCenter: return kTextCenter;
    // Any value but right or centre, unknown ones included, aligns left.
    default: return kTextLeft;
    }
}

}  // namespace nm
