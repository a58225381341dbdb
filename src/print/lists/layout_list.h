// The layout files a list print offers: every layout of the list's report
// kind in the layout folder, with its paper and whether the screen
// resolution option applies to it, and the layout loaded by its extension
// at the resolution the option chooses.
#pragma once

#include "layoutfile/layout_reader.h"

#include <QString>

#include <vector>

namespace nm {

struct ListedLayout {
    QString fileName;  // without folder
    QString paper;     // paper text of the header; empty for an unknown paper
    // The resolution option applies: every 225-byte layout, and old
    // layouts from version 202 on.
    bool pixelOption = true;
};

// The layouts of report kind `repKind` among the files of `folder` (by
// name), of the extensions ".rp8", ".rp6", ".rp5", ".rp4", ".rp2" and
// ".nrp" exactly as written. A file shorter than its header record or that
// cannot be read is left out.
std::vector<ListedLayout> ListLayoutFiles(const QString& folder, int repKind);

// The caption of the resolution option on a screen of `dpi` dots per inch;
// empty on a screen where the option does not apply (it is disabled).
QString PixelOptionCaption(int dpi);
// The resolution at which old layouts are read: the screen's, or with the
// option on a 96-dpi screen 120 and on a 120-dpi screen 96.
int LayoutResolution(int dpi, bool optionOn);

// Loads the layout at `path` into `form` by its extension: ".rp8", ".rp6",
// ".rp5", ".rp4", ".rp2" as 225-byte layouts, any other as an old 193-byte
// layout read at `fPixel`. False with the message in `error`.
bool LoadListLayout(TLayoutForm& form, const QString& path, int fPixel, const LayoutLoadContext& context,
                    QString* error);

}  // namespace nm
