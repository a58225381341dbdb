// The column layout of a master grid kept in a file ("M9hincol.dat",
// "M7hsycol.dat"): per column its field, width, visibility and title. The
// file is our own text format; a file that is missing, damaged, written by
// another program or names a field the grid does not have gives the
// built-in columns.
#pragma once

#include "controls/grid_model.h"

#include <QString>
#include <vector>

namespace nm {

// The columns of the file, or `builtIn` when it cannot be taken.
std::vector<TColumn> LoadColumnLayout(const QString& path, const std::vector<TColumn>& builtIn);

// Writes the columns (temporary file, then rename); false when it failed.
bool SaveColumnLayout(const QString& path, const std::vector<TColumn>& columns);

}  // namespace nm
