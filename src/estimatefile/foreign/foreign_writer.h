// Writing the estimate of a window in a partner product's format: ガルダン
// version 1 (.gd1) and ペルカ (.pk1), through a work file that replaces the
// target only when complete.
#pragma once

#include "estimatefile/foreign/foreign_layouts.h"
#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>

#include <vector>

namespace nm::foreign {

struct ForeignSources {
    db::Table& memo;      // M9memo (TblMem): page 0 is written
    db::Table& repNames;  // M10RepName (TblRep): the names of print slots 1 to 6
    // The columns of the window's detail grid (DBGrd1), in column order; the
    // format keeps those its product's grid knows.
    std::vector<nm8::GridColumnState> gridColumns;
};

// Writes the estimate whose header row is the current row of `header` in
// `format`. Lines without an item code and payment lines are left out; a
// line code of 1 to 999 is written as a call of that construction item.
// Raises Error (a code that is no number, a full disk); the target is then
// unchanged.
void WriteForeignFile(const ForeignFormat& format, const QString& fileName, db::Table& header, db::Table& lines,
                      db::Table& items, const ForeignSources& sources);

// The two formats, in the shape of the other estimate writers.
void WriteGaldanV1(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   const ForeignSources& sources);
void WritePk1File(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                  const ForeignSources& sources);

}  // namespace nm::foreign
