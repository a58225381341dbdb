// The code column (fHinCD) of the estimate window's detail grid: the
// set-text handler that checks what is typed against the column's mode and
// stores the code or refuses it, and the validate handler that fills the
// line from the stored code (app/entry/line_fill.h).
#pragma once

#include <QString>

namespace nm {

class LineHost;

namespace db {
class Field;
}

// Installs both handlers on the window's line table.
void attachCodeEntry(LineHost& w);

// TblMeifHinCDSetText: a refused text beeps, shows its message and holds
// the focus on the code column (errIX); a class number or a search text
// moves the material guide; an accepted code is stored, which fills the
// line. A code of a class that does not exist raises nm::Abort.
void TblMeifHinCDSetText(LineHost& w, db::Field& code, const QString& text);

// TblMeifHinCDValidate: fills the current line from its code; also run by
// the grid's key handler to apply a retyped item code again.
void TblMeifHinCDValidate(LineHost& w);

// The index of the code column in the detail grid; -1 when not shown.
int codeColumnIndex(const LineHost& w);

}  // namespace nm
