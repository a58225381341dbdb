// The designer's answers to the print item pickers.
#include "designer/surface/designer_objects.h"

#include "designer/surface/design_surface.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

namespace nm::designer {

namespace {

template <typename Grid>
std::vector<int> ColumnCodes(const Grid& grid) {
    std::vector<int> codes;
    // The loop stops at the smaller of ColCount and the number of column entries.
    for (int i = 0; i < grid.ColCount() && i < int(grid.Columns().size()); ++i)
        codes.push_back(grid.Columns()[i].ColPrintNo);
    return codes;
}

}  // namespace

// The name is looked up in the surface's object index.
bool SurfaceObjects::HasComponent(const QString& name) const { return surface_.Objects().Contains(name); }

std::vector<printitems::BandGrid> SurfaceObjects::BandGrids() const {
    std::vector<printitems::BandGrid> grids;
    // The panels in the order QRBand1 to QRBand4.
    for (int band = 1; band <= 4; ++band)
        for (QObject* child : surface_.Band(band)->children()) {
            // Detail grids are flagged false and take-off grids true; other children are skipped.
            if (const auto* grid = dynamic_cast<const TNMMeisaiGridEx*>(child))
                grids.push_back({grid->objectName(), false, ColumnCodes(*grid)});
            else if (const auto* takeOff = dynamic_cast<const TNMHiroiGrid*>(child))
                grids.push_back({takeOff->objectName(), true, ColumnCodes(*takeOff)});
        }
    return grids;
}

}  // namespace nm::designer
