// Texts of the material summary grid: the display patterns of its
// columns ("#,##0.###", "#,##0", "##0.0", "#,##0.0000", "#,##0.#") and the
// plain decimal text of the total lists.
#pragma once

#include "common/format_float.h"

#include <QString>

namespace nm {

// Blanks and control characters (up to U+0020) removed from the start, or
// from both ends; a full-width space stays, as the units and codes of the
// lines are compared.
QString TrimLeftBlanks(const QString& s);
QString TrimBlanks(const QString& s);

// The plain decimal text of a number, without grouping ("12345", "-0.5").
QString PlainNumberText(double value);

}  // namespace nm
