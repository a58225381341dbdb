// Page set-ups of the sheet layouts; see page_setups.h.
#include "app/excel/page_setups.h"

#include "app/excel/paper_layouts.h"
#include "platform/workbook/workbook.h"

namespace nm {
namespace {

// Paper, orientation and margins in the order Excel's PageSetup takes them,
// the sheet's font size, then the widths of the columns from A on.
//
// The page blocks of the layouts are wider and some taller than their paper
// within its margins, and each spreadsheet program measures the columns in
// its own face: the print fits one page wide with the height left free,
// which Excel and LibreOffice both honour with the manual breaks kept, so
// that each page block prints as one page whatever the program's measure.
void SetupPage(xlsx::Sheet& sheet, const PageLayout& layout) {
    xlsx::PageSetup& page = sheet.pageSetup();
    page.paperSize = layout.paperSize;
    page.orientation = layout.orientation;
    page.headerMargin = layout.header;
    page.topMargin = layout.top;
    page.leftMargin = layout.left;
    page.rightMargin = layout.right;
    page.footerMargin = layout.footer;
    page.bottomMargin = layout.bottom;
    page.fitPagesWide = 1;
    if (layout.sheetFontSize > 0) sheet.SetSheetFontSize(layout.sheetFontSize);
    int col = 1;
    for (const char* width : layout.widths) sheet.SetColumnWidth(col++, QString::fromLatin1(width));
}

}  // namespace

void SetupPaperSheet(xlsx::Sheet& sheet, const PaperLayout& layout) { SetupPage(sheet, layout.page); }

void SetupA4Yoko(xlsx::Sheet& sheet) { SetupPaperSheet(sheet, PaperLayoutOf(0)); }

void SetupA4Tate(xlsx::Sheet& sheet) { SetupPaperSheet(sheet, PaperLayoutOf(2)); }

}  // namespace nm
