// The surface's part of the page records (see surface_page.h).
#include "designer/files/surface_page.h"

#include "designer/surface/design_surface.h"

#include <cmath>

namespace nm::designer {

// Only an object whose parent widget is one of the band panels counts, so one placed inside
// another widget on a panel gives 0, as does one outside every band.
int BandOf(const DesignSurface& surface, const QWidget* object) {
    for (int band = 1; band <= 4; ++band)
        if (object->parentWidget() == surface.Band(band)) return band;
    return 0;
}

// A layout's band is marked when some object's name gives a layout 1 to 7 and the object sits
// directly on that band's panel; any other object leaves the table as it is, so an empty surface
// marks nothing.
BandUse UsedBands(const DesignSurface& surface) {
    BandUse use;
    for (QWidget* object : surface.Objects().Objects()) {
        const int layout = LayoutOfName(object->objectName());
        const int band = BandOf(surface, object);
        if (layout >= 1 && layout <= 7 && band != 0) use.has[layout][band] = true;
    }
    return use;
}

DefaultFont DefaultFontOf(const DesignSurface& surface) {
    const QFont font = surface.Panel2->font();
    // A font sized in pixels reports a point size of -1, so the pixels are converted at 96 per
    // inch: 16 pixels gives 16 × 72 / 96 = 12 points.
    const int points = font.pointSize() > 0 ? font.pointSize() : int(std::lround(font.pixelSize() * 72.0 / 96.0));
    return {font.family(), points};
}

void SetDefaultFont(DesignSurface& surface, const DefaultFont& font) {
    QFont f = surface.Panel2->font();
    if (!font.name.isEmpty()) f.setFamily(font.name);
    if (font.size > 0) f.setPointSize(font.size);
    surface.Panel2->setFont(f);
}

}  // namespace nm::designer
