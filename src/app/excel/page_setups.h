// The page set-up and column widths of each sheet layout, run on the first
// sheet of a workbook and on every sheet added after it.
#pragma once

namespace nm {

namespace xlsx {
class Sheet;
}

// A4 landscape: margins 0/40/40/40/0/57 points, columns A to J.
void SetupA4Yoko(xlsx::Sheet& sheet);
// A4 portrait: margins 0/57/40/40/0/57 points, columns A to I.
void SetupA4Tate(xlsx::Sheet& sheet);

}  // namespace nm
