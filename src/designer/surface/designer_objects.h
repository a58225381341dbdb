// What the print item pickers read of the designer (the shown layout, the
// object names, the grids on the bands), answered from the surface's index
// of object names.
#pragma once

#include "layoutfile/printitems/print_item_picker.h"

namespace nm::designer {

class DesignSurface;

class SurfaceObjects : public printitems::DesignerObjects {
public:
    SurfaceObjects(const DesignSurface& surface, const int& curPage) : surface_(surface), curPage_(curPage) {}

    int CurPage() const override { return curPage_; }
    bool HasComponent(const QString& name) const override;
    std::vector<printitems::BandGrid> BandGrids() const override;

private:
    const DesignSurface& surface_;
    const int& curPage_;
};

}  // namespace nm::designer
