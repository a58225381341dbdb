// A cursor of the file routines' own on a work table, limited to one
// estimate's rows.
//
// The writers walk the estimate's rows through their own cursor on the
// caller's table file, so the caller's cursor keeps its position, index and
// range (the caller's pending edit is posted first, as a move of its cursor
// would).
#pragma once

#include "platform/db/table.h"

#include <memory>

namespace nm::nm8 {

enum class CursorOrder {
    SameIndex,   // the caller's current index (when it begins with fMisNo)
    PrimaryKey,
};

// Opens the cursor, ranged on fMisNo = key, at the estimate's first row.
std::unique_ptr<db::Table> openEstimateCursor(db::Table& source, const QString& key, CursorOrder order);

}  // namespace nm::nm8
