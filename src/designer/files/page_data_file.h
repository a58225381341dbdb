// "pagedata.dat" in the designer's folder: the page settings as 207-byte
// records (header, texts, layout table; no objects), written whenever the
// page settings are taken as they stand (start, New, Open, the page
// dialog's OK, a dragged band mark) and read back when the page dialog is
// cancelled.
#pragma once

#include "designer/files/page_records.h"

namespace nm::designer {

// Writes the page settings to "pagedata.dat", whole or not at all.
// `use`: which bands hold objects of their own (band heights and the
// layout-2 flags follow it as in a saved layout).
bool WritePageData(const TDesignPage& page, const PageHead& head, const BandUse& use, QString* error = nullptr);

// Reads "pagedata.dat" back into the page settings alone: the layout table
// rows 2 to 6 are cleared first, report kind and default font come back in
// `head`. False (nothing changed) when the file is missing or damaged.
bool ReadPageData(TDesignPage* page, PageHead* head, QString* error = nullptr);

}  // namespace nm::designer
