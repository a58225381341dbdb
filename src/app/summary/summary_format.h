// Texts of the material summary grid: the display patterns of its
// columns ("#,##0.###", "#,##0", "##0.0", "#,##0.0000", "#,##0.#") and the
// plain decimal text of the total lists.
#pragma once

#include <QString>

namespace nm {

// The value as a display pattern made of "#", "0", "," and one ".": digits
// after the point are "0" (always shown) or "#" (shown when not zero); a ","
// before the point groups the whole part by thousands. The value is taken to
// 15 significant digits and rounded half away from zero to the pattern's
// last decimal, so 2.675 with "#,##0.##" gives "2.68". A result that rounds
// to zero has no sign. Formatting never depends on the system locale.
QString FormatFloat(const QString& pattern, double value);

// Blanks and control characters (up to U+0020) removed from the start, or
// from both ends; a full-width space stays, as the units and codes of the
// lines are compared.
QString TrimLeftBlanks(const QString& s);
QString TrimBlanks(const QString& s);

// The plain decimal text of a number, without grouping ("12345", "-0.5").
QString PlainNumberText(double value);

}  // namespace nm
