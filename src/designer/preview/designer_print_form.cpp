// The designer's print form (see designer_print_form.h).
#include "designer/preview/designer_print_form.h"

#include "layoutobjects/label_ex.h"

namespace nm::designer {

// Pages 1 to 9999 are in range. The last-page test in PrintMyReport therefore stops printing,
// outside the preview, only after page 9999.
TFrmQr2::TFrmQr2(QWidget* parent) : TFrmQr0(parent) {
    DesignerDrawing = true;
    GrpMeiFlg = true;
    Qr0_PrinterSettings_FirstPage = 1;
    Qr0_PrinterSettings_LastPage = 9999;
}

// Layout 1 is always listed first. Layouts 2 to 7 are added in order only when one of their four
// band flags is set. For example, if only layout 4 uses a band, the result is {1, 4}.
std::vector<int> TFrmQr2::PageLayouts() const {
    std::vector<int> layouts{1};
    for (int p = 2; p <= 7; ++p)
        if (Page.UseHead[p] || Page.UseGHead[p] || Page.UseDetail[p] || Page.UseFoot[p]) layouts.push_back(p);
    return layouts;
}

void TFrmQr2::PrintMyReport() {
    BeginReport();
    for (const int p : PageLayouts()) {
        // This break applies only when printing, not when previewing. A last page of 0 means there
        // is no limit.
        if (!PrevFlg && Qr0_PrinterSettings_LastPage != 0 && PrtPageNumber > Qr0_PrinterSettings_LastPage) break;
        // SetPageNumbers and the Print*Band routines read MisPageNumber as the layout being drawn,
        // so it must be set before they run.
        MisPageNumber = LayoutNo = p;
        StartPage();
        GyoHeight = Page.PgDHeight[p];
        const int top = RoundHalfAway(Page.Qr0_Page_TopMargin);
        SetPageNumbers();
        PrintPageHead(top);
        // The cover page still draws the grids and counts as a printed page, but it gets no rows
        // and no foot band.
        if (p == 1 && Page.HyosiSW) {
            // A cover page: no rows and no foot.
            PrintLineGrid();
            PrintMeisaiGrid();
            PrintHiroiGrid();
            ++PrtPageNumber;
            continue;
        }
        // The first row starts below the page head and the column head of this layout.
        int y = top + Page.PgHHeight[p] + Page.PgCHeight[p];
        // LCnt is a member, so the band drawing can see the current row. Each row moves down by
        // the layout's detail height, GyoHeight.
        for (LCnt = 1; LCnt <= Page.PgGyo[p]; ++LCnt) {
            PrintDetailBand(y);
            y += GyoHeight;
        }
        PrintFootBand(y);
        PrintLineGrid();
        PrintMeisaiGrid();
        PrintHiroiGrid();
        ++PrtPageNumber;
    }
    EndReport();
}

// The page number items of layouts 1 and 2 show the layout's number in the
// layout's style; those of layouts 3 to 7 keep their sample text.
void TFrmQr2::SetPageNumbers() {
    // Layouts before PgSta get no new text. For example, with PgSta 1, PgInt 1 and layout 2, n is
    // "2", PgPat 1 gives "(2)" and PgPat 2 gives "-2-".
    if (MisPageNumber < Page.PgSta) return;
    const QString n = QString::number(MisPageNumber + Page.PgInt - Page.PgSta);
    const QString text = Page.PgPat == 1 ? "(" + n + ")" : Page.PgPat == 2 ? "-" + n + "-" : n;
    // The item names are "KPr" + band + 1002 or 2002. For example, band 3 of layout 2 is
    // "KPr32002". Items that are not found are skipped.
    for (int band = 1; band <= 3; ++band)
        for (int layout = 1; layout <= 2; ++layout)
            if (auto* item = Find<TNMLabelEx>(QStringLiteral("KPr%1%2").arg(band).arg(layout * 1000 + 2)))
                item->SetCaption(text);
}

void TFrmQr2::ClipPart(int leftShift, long double top, long double bottom, int extra) {
    // The rectangle starts leftShift tenths of a millimetre left of the left margin, in device
    // pixels less the physical offset, and spans the printable width PhyW.
    ClipTo({MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin - leftShift) - PhyOffX, MmToDeviceY(PPIY, top) - PhyOffY,
            PhyW, MmToDeviceY(PPIY, bottom) - PhyOffY + extra});
}

void TFrmQr2::PrintPageHead(int posY) {
    if (!myCanvas) return;
    const int L = MisPageNumber;
    const auto& p = Page;
    ClipPart(5, posY, posY + p.PgHHeight[L] + 4);
    DrawMyBand(NMBand1, 1, posY, p.PgHeadNo[L]);
    Unclip();
    // Column head objects taken from another layout sit below this page's
    // own page head.
    int columnY = posY;
    // When layout L has no column head of its own, its column head is placed from the top margin
    // plus L's page head, less the page head height of the layout that layout 2's column head
    // comes from. For example, top 100, own head 300 and source head 200 give 200.
    if (L > 1 && !p.UseGHead[L])
        columnY = RoundHalfAway(p.Qr0_Page_TopMargin + p.PgHHeight[L] - p.PgHHeight[p.PgGHeadNo[2]]);
    DrawMyBand(NMBand1, 4, columnY, p.PgGHeadNo[L]);
    // The line grid is filled from the page head's top, not from columnY.
    FillLineGrid(2, p.PgDetailNo[L], posY);
}

void TFrmQr2::PrintDetailBand(int posY) {
    if (!myCanvas) return;
    // The white brush is set before the band is drawn, so filled objects of the row paint on
    // white.
    myCanvas->SetBrush(QBrush(Qt::white));
    // The clip keeps 2 device pixels past the row's bottom.
    ClipPart(0, posY, posY + GyoHeight, 2);
    DrawMyBand(NMBand2, 2, posY, Page.PgDetailNo[MisPageNumber]);
    Unclip();
}

void TFrmQr2::PrintFootBand(int posY) {
    if (!myCanvas) return;
    const int L = MisPageNumber;
    myCanvas->SetBrush(QBrush(Qt::white));
    // The foot clip starts 2 tenths of a millimetre above the foot band's top.
    ClipPart(5, posY - 2, posY + Page.PgFHeight[L]);
    DrawMyBand(NMBand2, 3, posY, Page.PgFootNo[L]);
    Unclip();
}

}  // namespace nm::designer
