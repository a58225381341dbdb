// The checks of numbers read from import files (the item master text
// import, the CSV import of detail lines): a value that is no finite number
// or lies beyond the range of the column it goes into is refused, never
// stored cut, wrapped or as a quiet 0.
#pragma once

#include "platform/db/table_def.h"

#include <QString>

namespace nm {

// Why `value` cannot go into a column of `type`, as the end of a sentence
// after the value ("は範囲外です。"); empty when it can. Whole-number columns
// hold 16 or 32 bits, the others the fixed-point range of amounts.
QString NumberRefusal(double value, db::FieldType type);

// Why a text spelled as a number the numeric edit does not read ("inf",
// "-NaN", "1e300", "2.5E3") is refused; empty for any other text. The edit
// would keep the digits before the letter ("1e300" -> "1") or nothing.
// Commas and blanks around the text are ignored.
QString ForeignNumberRefusal(const QString& text);

}  // namespace nm
