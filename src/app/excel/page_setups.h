// The page set-up and column widths of each sheet layout, run on the first
// sheet of a workbook and on every sheet added after it.
#pragma once

namespace nm {

namespace xlsx {
class Sheet;
}
struct PaperLayout;

// The set-up of a paper layout (paper_layouts.h): paper, orientation,
// margins, the sheet's font size and the column widths.
void SetupPaperSheet(xlsx::Sheet& sheet, const PaperLayout& layout);

// A4 landscape, the set-up of the paper layouts 0 and 1: margins
// 0/40/40/40/0/57 points, columns A to J.
void SetupA4Yoko(xlsx::Sheet& sheet);
// A4 portrait, the set-up of the paper layout 2.
void SetupA4Tate(xlsx::Sheet& sheet);

}  // namespace nm
