// Entering a column of a master grid: its rule's hint in the status panel
// (a column without a rule clears it), the cell editor kept open where the
// rule asks, and the input mode of the rule as the column's input-method mode.
#pragma once

#include "app/masters/field_rules.h"

class QLabel;

namespace nm {

class TNMGrid;

void ShowColumnRule(TNMGrid& grid, const FieldRules& rules, QLabel* hintPanel);

}  // namespace nm
