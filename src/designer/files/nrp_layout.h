// The designer's codec of the old layouts of versions 1 to 3 (".nrp"):
// 193-byte records with lengths as single-precision millimetres, two
// layouts, three bands, print items up to 169, no detail or take-off grids
// and no embedded pictures. Records are built and read through the field
// tables of layoutfile/nrp_fields.h, which the print engine's reader uses.
#pragma once

#include "designer/files/layout_loader.h"
#include "designer/files/layout_writer.h"

namespace nm::designer {

class DesignSurface;

// The layout as the old format holds it: layouts 1 and 2 only; column
// header objects on the page header below its height; each detail grid
// spread into print items, caption labels and a ruled grid whose inner
// rules stand on the column boundaries; print items above 169, take-off
// grids and layouts 3 to 7 left out. Version 202.
LayoutFile BuildNrpFile(const DesignSurface& surface, const TDesignPage& page, const PageHead& head,
                        const LayoutWriteOptions& options);

// Reads an old layout for an open, as ReadLayoutObjects does for the other
// families: the page settings (rows 2 to 6 of the layout table cleared,
// the column header off) and detached objects named by running counters.
// A take-off report kind (7) reads as an estimate. Pictures are the ".bmp"
// files of their names in `request.folder`; a missing one leaves the
// picture empty without a message. False with the damage message when a
// record is damaged (a length no number or beyond 16 bits, a band or
// layout the format does not know, a font size outside 1-1638 points, a
// ruled grid of more than 20 columns); nothing is changed then.
bool ReadNrpObjects(const LayoutFile& file, const LoadRequest& request, const TDesignPage& page,
                    const PageHead& head, LoadedLayout* out, QString* error);

}  // namespace nm::designer
