// Writing the estimate of a window as a file of version 7 to 3 (.nm7, .nm6,
// .nm5, .nm4, .nm3 and the older .nma, .nem), through a work file that
// replaces the target only when complete.
#pragma once

#include "estimatefile/legacy/legacy_formats.h"
#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>

namespace nm::legacy {

struct SaveSources {
    db::Table& grid;      // M7Grid (TblGrd)
    db::Table& memo;      // M9memo (TblMem)
    db::Table& repNames;  // M10RepName (TblRep)
    nm8::WindowState window;  // tree switch, display pattern, memo tab captions
    QString reportFolder;     // the layout folder; empty: no layout embedded
    // The columns of the window's detail grid in display order, widths at
    // 96 dots per inch: what versions 1 to 4 keep instead of M7Grid.
    std::vector<nm8::GridColumnState> gridColumns = {};
};

// Writes the estimate whose header row is the current row of `header` in
// the format: the fields the version has, the grid columns it can show,
// memo page 1 only where it keeps two pages. Lines without an item code
// (and, before version 5, payment lines) are left out with their picture
// and long text.
// Raises Error (a code that is no number, a layout that cannot be read, a
// full disk); the target is then unchanged.
void SaveLegacyFile(const LegacyFormat& format, const QString& fileName, db::Table& header, db::Table& lines,
                    db::Table& items, const SaveSources& sources);

inline void SaveMisFile7(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                         const SaveSources& sources) {
    SaveLegacyFile(nm7Format(), fileName, header, lines, items, sources);
}
inline void SaveMisFile6(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                         const SaveSources& sources) {
    SaveLegacyFile(nm6Format(), fileName, header, lines, items, sources);
}
inline void SaveMisFile5(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                         const SaveSources& sources) {
    SaveLegacyFile(nm5Format(), fileName, header, lines, items, sources);
}
inline void SaveMisFile4(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                         const SaveSources& sources) {
    SaveLegacyFile(nm4Format(), fileName, header, lines, items, sources);
}
// The variant by the name: ".nma" and ".nem" (exactly) the older one.
inline void SaveMisFile3(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                         const SaveSources& sources) {
    SaveLegacyFile(nm3FormatFor(fileName), fileName, header, lines, items, sources);
}

}  // namespace nm::legacy
