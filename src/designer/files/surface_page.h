// What the page records take from the design surface rather than the page
// model: which bands hold objects of their own, and the layout's default
// font (the page area's font).
#pragma once

#include "designer/files/page_records.h"

class QWidget;

namespace nm::designer {

class DesignSurface;

// The band (1 to 4) whose panel holds the object, 0 when none does.
int BandOf(const DesignSurface& surface, const QWidget* object);
BandUse UsedBands(const DesignSurface& surface);

DefaultFont DefaultFontOf(const DesignSurface& surface);
// Empty name or size 0: that part stays.
void SetDefaultFont(DesignSurface& surface, const DefaultFont& font);

}  // namespace nm::designer
