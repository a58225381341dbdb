// The designer's layout writer: the layout on the design surface and its
// page settings as a layout file of 225-byte records (".rp8" and the
// formats of earlier versions, by the version word) or of 207-byte records
// (".rp1"), and the selected objects as the scratch file of copy, cut and
// undo. Records are built through the field tables of layout_fields.h.
#pragma once

#include "designer/files/page_records.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace nm {
struct LayoutFont;
}

namespace nm::designer {

class DesignSurface;

// Print items the readers never make (170-173, 178-180, 186-271, 288-290).
bool IsPrintItemReadable(int number);
// Print items layouts of version 100 cannot hold (113-120, 293-299).
bool IsPrintItemForOldFormats(int number);

struct LayoutWriteOptions {
    int version = 800;
    int recordSize = 225;  // 207: no picture data
    // The screen's resolution, at which derived entries measure fonts and
    // the take-off grid's pixel margins.
    int pixelsPerInch = 96;
    // A font's character height in pixels at that resolution; unset: the
    // font's line height as Qt measures it.
    std::function<int(const LayoutFont&)> charHeight;
};

// The options a layout file's name asks for: its version word and, for
// ".rp1", 207-byte records.
LayoutWriteOptions WriteOptionsFor(const QString& fileName, int pixelsPerInch);

// The whole layout (TForm1.SaveLayoutFile's records).
LayoutFile BuildLayoutFile(const DesignSurface& surface, const TDesignPage& page, const PageHead& head,
                           const LayoutWriteOptions& options);

// The selected objects as version 800 records without header, texts,
// layout table or derived entries; take-off grids are not copied.
LayoutFile BuildSelectionFile(const DesignSurface& surface, const TDesignPage& page,
                              const std::vector<QWidget*>& selection, int pixelsPerInch);

// The message of a layout or scratch file that could not be written.
QString SaveFailedMessage(const QString& path);

// The index of the object among the layout objects of its band, 0 the
// backmost; 0 when it lies on no band.
int ZOrderInBand(const DesignSurface& surface, const QWidget* object);

}  // namespace nm::designer
