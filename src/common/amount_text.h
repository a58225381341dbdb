// Number texts as the grids show them ("1,234.5") read back as fixed-point
// values (the number times 10000, as the rounding routines take them), and
// fixed-point values written back as plain decimals.
#pragma once

#include <QString>

#include <cstdint>

namespace nm {

// The formatted number text back as a fixed-point value (x 10000, ties to
// even); 0 for an empty text and for any text that is no plain number
// ("12a", "-", "1.2.3"). Thousands separators are ignored. A number beyond
// the fixed-point range raises nm::Error(kMsgCalcOverflow).
int64_t ParseAmountText(const QString& text);

// A fixed-point value as a plain decimal: no grouping, at most four
// decimals, no trailing zeros, "0" for zero ("1234", "1.25", "-0.5").
QString PlainAmountText(int64_t fixed);

}  // namespace nm
