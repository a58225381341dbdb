// Page set-ups of the sheet layouts; see page_setups.h.
#include "app/excel/page_setups.h"

#include "platform/workbook/workbook.h"

#include <initializer_list>

namespace nm {
namespace {

// Paper, orientation and margins (header, top, left, right, footer, bottom,
// in points) in the order Excel's PageSetup takes them, then the widths of
// the columns from A on, as texts.
void Setup(xlsx::Sheet& sheet, int paper, xlsx::Orientation orientation,
           std::initializer_list<double> margins, std::initializer_list<const char*> widths) {
    xlsx::PageSetup& page = sheet.pageSetup();
    page.paperSize = paper;
    page.orientation = orientation;
    const double* m = margins.begin();
    page.headerMargin = m[0];
    page.topMargin = m[1];
    page.leftMargin = m[2];
    page.rightMargin = m[3];
    page.footerMargin = m[4];
    page.bottomMargin = m[5];
    int col = 1;
    for (const char* width : widths) sheet.SetColumnWidth(col++, QString::fromLatin1(width));
}

}  // namespace

void SetupA4Yoko(xlsx::Sheet& sheet) {
    Setup(sheet, 9, xlsx::Orientation::Landscape, {0, 40, 40, 40, 0, 57},
          {"1.13", "11", "23", "28", "11", "5", "10", "14", "4", "19.13"});
}

void SetupA4Tate(xlsx::Sheet& sheet) {
    Setup(sheet, 9, xlsx::Orientation::Portrait, {0, 57, 40, 40, 0, 57},
          {"1.13", "10.25", "18.5", "15.5", "7.38", "4.25", "8", "9.88", "11.5"});
    // A page block is larger than the page within its margins, 515 x 728
    // points: columns A to I come to 736 pixels (552 points) in the digits of
    // ＭＳ Ｐゴシック 11, and a later page holds the page number, the title
    // (28.5), the item heading and 41 rows of 17.25 from the heading row to
    // the foot row, 790 points in all (781 for the first page with the
    // cover). Printed at 100 % the remarks column and the foot row would go
    // on pages of their own; at 90 % every block fills one page, as its
    // manual break means.
    sheet.pageSetup().scale = 90;
}

}  // namespace nm
