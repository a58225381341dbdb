// Writing the estimate of a window in a partner product's format: ガルダン
// versions 1 to 3 (.gd1, .gd2, .gd3) and ペルカ (.pk1), through a work file that
// replaces the target only when complete.
#pragma once

#include "estimatefile/foreign/foreign_layouts.h"
#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>

#include <vector>

namespace nm::foreign {

struct ForeignSources {
    db::Table& memo;      // M9memo (TblMem): page 0 is written (pages 0 and 1 in .gd3)
    db::Table& repNames;  // M10RepName (TblRep): the names of the print slots
    // The columns of the window's detail grid (DBGrd1), in column order; the
    // format keeps those its product's grid knows.
    std::vector<nm8::GridColumnState> gridColumns;
    // The layout folder ("RepDir"); empty: no layout file embedded. Only
    // formats with chunk records embed layouts.
    QString reportFolder = {};
    // The captions of the window's memo tabs (TabCtl1), for the formats
    // that carry them.
    QString memoTab1 = {}, memoTab2 = {};
};

// Writes the estimate whose header row is the current row of `header` in
// `format`. Lines without an item code and payment lines are left out; a
// line code of 1 to 999 is written as a call of that construction item.
// Raises Error (a code that is no number, a full disk); the target is then
// unchanged.
void WriteForeignFile(const ForeignFormat& format, const QString& fileName, db::Table& header, db::Table& lines,
                      db::Table& items, const ForeignSources& sources);

// The formats, in the shape of the other estimate writers.
void WriteGaldanV1(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   const ForeignSources& sources);
void WriteGaldanV2(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   const ForeignSources& sources);
void WriteGaldanV3(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   const ForeignSources& sources);
void WritePk1File(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                  const ForeignSources& sources);

}  // namespace nm::foreign
