// Writing the estimate of a window as a version 7 file (.nm7), through a
// work file that replaces the target only when complete.
#pragma once

#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>

namespace nm::nm7 {

struct SaveSources {
    db::Table& grid;      // M7Grid (TblGrd)
    db::Table& memo;      // M9memo (TblMem)
    db::Table& repNames;  // M10RepName (TblRep)
    nm8::WindowState window;  // tree switch, display pattern, memo tab captions
    QString reportFolder;     // the layout folder; empty: no layout embedded
};

// Writes the estimate whose header row is the current row of `header`.
// Lines without an item code are left out with their picture and long text.
// Raises Error (a code that is no number, a layout that cannot be read, a
// full disk); the target is then unchanged.
void SaveMisFile7(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                  const SaveSources& sources);

}  // namespace nm::nm7
