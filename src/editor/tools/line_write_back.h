// Writing a value computed for the current line of the estimate window (a
// calculator's result, a price command's sum) into the line: into the
// column the grid has selected, through that field's validation, so the
// line's amounts follow; a unit price also sets the tax-inclusive unit
// price fSouTan at the estimate's tax rate. Only a column that holds a
// number takes a computed value, and never the code column, the line number
// or the line kind.
#pragma once

#include <QString>
#include <optional>

namespace nm {

class ToolHost;

// Shown when the selected column takes no computed value.
extern const QString kMsgNoNumberColumn;

// The field of the grid's selected column when a computed value may go
// there; nullopt for text columns (name, unit, part number, remarks), the
// code column, the key fields and the line kind.
std::optional<QString> ComputedValueTarget(ToolHost& w);

// Whether the selected column takes a computed value; when it does not,
// beeps and shows kMsgNoNumberColumn. The commands ask before they open
// their calculator.
bool ComputedValueColumnSelected(ToolHost& w);

// Puts the current line in edit state and writes `value` into the selected
// column (see above); for the unit price fMTan, fSouTan is computed from
// `taxBase` (the value itself unless given). Beeps, shows kMsgNoNumberColumn
// and writes nothing when the selected column takes no computed value;
// returns whether it wrote.
bool WriteComputedValue(ToolHost& w, double value, std::optional<double> taxBase = std::nullopt);

}  // namespace nm
