// Writing a value computed for the current line of the estimate window (a
// calculator's result, a price command's sum) into the line: into the
// column the grid has selected, through that field's validation, so the
// line's amounts follow; a unit price also sets the tax-inclusive unit
// price fSouTan at the estimate's tax rate. The code column, the line
// number and the line kind never take a computed value.
#pragma once

#include <QString>
#include <optional>

namespace nm {

class TFrmMis;

// The field of the grid's selected column when a computed value may go
// there; nullopt for the code column, the key fields and the line kind.
std::optional<QString> ComputedValueTarget(TFrmMis& w);

// Puts the current line in edit state and writes `value` into the selected
// column (see above); for the unit price fMTan, fSouTan is computed from
// `taxBase` (the value itself unless given). Beeps and writes nothing when
// the selected column takes no computed value; returns whether it wrote.
bool WriteComputedValue(TFrmMis& w, double value, std::optional<double> taxBase = std::nullopt);

}  // namespace nm
