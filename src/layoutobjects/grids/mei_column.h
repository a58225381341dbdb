// TMeiColumn: one column of a detail or take-off grid.
#pragma once

#include "layoutobjects/layout_font.h"

#include <cstdint>

namespace nm {

// Vertical placement of a column's text, in the order the layouts store it.
enum TTextLayout : int { tlTop = 0, tlCenter = 1, tlBottom = 2 };

template <typename Width>
struct MeiColumnOf {
    // Millimetres on screen; the layout readers of the print engine store the
    // layout's 0.1 mm here, which only the print drawing reads.
    Width ColWidth = 20;
    QString ColString;
    int16_t ColPrintNo = -1;
    TAlignment ColAlign = taLeftJustify;
    TTextLayout ColLayout = tlTop;
    LayoutFont ColFont;
    bool Kanma = false;
    bool Yen = false;
    bool Wrap = false;  // detail grid only
    int16_t Space = 0;  // extra pixels between characters on screen
    int16_t ColCode1 = 0;
};

// The detail grid's column (widths in double precision).
using TMeiColumn = MeiColumnOf<double>;
// The take-off grid's column (widths in extended precision).
using THiroiColumn = MeiColumnOf<long double>;

}  // namespace nm
