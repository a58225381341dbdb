// The drop-down of a pick-list column of a master grid: Alt+Down or F4 in
// the column lists the choices under the cell, and a choice goes into the
// field through its entry, as if it had been typed.
#pragma once

#include "app/masters/grid/entry_rules.h"

#include <vector>

namespace nm {

class TNMGrid;
class TDataSource;

// Hooks the grid's key handler (keeping the one in force).
void InstallPickLists(TNMGrid& grid, TDataSource& source, std::vector<PickListField> lists);

// Stores a choice into the current field of the grid as the drop-down does;
// false when it was refused (and reported).
bool ChoosePick(TNMGrid& grid, TDataSource& source, const QString& text);

}  // namespace nm
