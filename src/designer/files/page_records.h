// The page records of a layout file: the header (kind 0), the text records
// (kinds 1 to 3) and the layout table (kind 15), written from the page model
// and read back into it. The layout writer, the 207-byte writer and the
// page settings scratch file share them.
#pragma once

#include "designer/page/page_model.h"
#include "layoutfile/layout_file.h"

#include <array>

namespace nm::designer {

// Which bands of which layouts hold objects of their own: [layout 1-7][band 1-4].
struct BandUse {
    std::array<std::array<bool, 5>, 8> has{};
    bool Has(int layout, int band) const { return has[layout][band]; }
    bool operator==(const BandUse&) const = default;
};

// The layout's default font (the main window's panel font).
struct DefaultFont {
    QString name;
    int size = 0;
    bool operator==(const DefaultFont&) const = default;
};

// What the page records hold besides the page model.
struct PageHead {
    int repKind = kEstimate;
    DefaultFont font;
    int version = 800;
    bool operator==(const PageHead&) const = default;
};

// The version word of a layout file by its name: 800 ".rp8", 600 ".rp6",
// 500 ".rp5", 400 ".rp4", 200 ".rp2", 100 for any other name.
int LayoutVersionOf(const QString& fileName);

// Appends the header, the text records (kinds 2 and 3 for estimates only)
// and, when a layout 3 to 7 is named, the layout table, as records of
// `recordSize` bytes (225, or 207 with the repeat mark cut to 10 bytes).
// Band heights and rows are the writer's: a band without objects of its
// own takes layout 2's height, automatic rows are computed from the page.
void AppendPageRecords(LayoutFile& file, const TDesignPage& page, const PageHead& head, const BandUse& use,
                       int recordSize);

// The band heights (0.1 mm) and rows of each layout as the writer puts
// them into the header and the layout table.
struct LayoutBands {
    int head = 0, columnHead = 0, detail = 0, foot = 0, rows = 0;
    bool automatic = false;
};
std::array<LayoutBands, 8> WrittenBands(const TDesignPage& page, const BandUse& use);

// Reads a page record into the page model (rows 2 to 6 of the layout table
// are expected cleared before the first); kinds not of the page are
// ignored. A header of report kind 7 answers false: a layout file of a
// take-off table is refused by the caller. A report kind that is no digit
// or a negative band height throws LayoutDamaged.
bool ReadPageRecord(const LayoutRecord& record, TDesignPage* page, PageHead* head);

// The warning for a take-off layout, which the designer cannot open.
QString TakeOffRefusedMessage();

}  // namespace nm::designer
