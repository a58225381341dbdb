// The material summary document's walk over the summary grid.
#include "print/documents/material_summary_report.h"

#include "common/format_float.h"
#include "device/drawing_device.h"
#include "layoutobjects/label_ex.h"
#include "print/documents/document_items.h"

namespace nm {

namespace {

// Grid column and print item of the numbers of a row.
struct NumberColumn {
    // Index of the summary grid column the value is read from.
    int column;
    // Print item number within the detail band keyed 20 plus the band digit.
    int item;
    // Chooses the formatting. Amounts become text divided by 10000. Quantities use gSuSyo decimals
    // and prices use gTanSyo decimals.
    enum Kind { kQuantity, kPrice, kAmount } kind;
};
// The number cells of each row, parsed and placed in this order by SetDetailValues.
constexpr NumberColumn kNumbers[] = {
    {summary_col::kEstQty, 27, NumberColumn::kQuantity},
    {summary_col::kCostQty, 45, NumberColumn::kQuantity},
    {summary_col::kPrice, 29, NumberColumn::kPrice},
    {summary_col::kAmount, 30, NumberColumn::kAmount},
    {summary_col::kCost, 46, NumberColumn::kPrice},
    {summary_col::kCostAmount, 47, NumberColumn::kAmount},
    {summary_col::kProfit, 48, NumberColumn::kAmount},
    {summary_col::kMasterPrice, 51, NumberColumn::kPrice},
    {summary_col::kMasterCost, 52, NumberColumn::kPrice},
    {summary_col::kListPrice, 325, NumberColumn::kPrice},
    {summary_col::kListAmount, 326, NumberColumn::kAmount},
};

// Grid column and print item of the texts printed as they stand.
constexpr std::pair<int, int> kTexts[] = {
    {summary_col::kUnit, 28},     {summary_col::kMargin, 49},   {summary_col::kManHours, 50},
    {summary_col::kPartNo, 25},   {summary_col::kExtCode1, 177}, {summary_col::kExtCode2, 301},
};

}  // namespace

TFrmQr2::TFrmQr2(QWidget* parent) : TFrmQr0(parent) {
    setObjectName(QStringLiteral("FrmQr2"));
}

void TFrmQr2::PrintMyReport() {
    BeginReport();
    // Starts at grid row 1 because row 0 holds the column titles.
    StrCnt = 1;
    LCnt = 1;
    LayoutNo = 1;
    // Without a grid, rows is 1 and the loop prints no page.
    const int rows = Grid ? Grid->RowCount() : 1;
    while (StrCnt <= rows - 1) {
        if (!NextRowPage([&] { PrintRowPageHead(); }, [&] { PrintFootBand(RowsTop()); })) break;
        int y = RowsTop();
        // LCnt and StrCnt advance together. Once StrCnt passes the last grid row, SetDetailValues
        // only clears the items, so the page is filled with blank rows up to PageRows.
        for (; LCnt <= PageRows() && PollRow(); ++LCnt, ++StrCnt) {
            PrintDetailBand(y);
            y += GyoHeight;
        }
        PrintFootBand(y);
        FinishPage();
    }
    EndReport();
}

void TFrmQr2::PrintRowPageHead() {
    // LayoutNo is set before the head is drawn, and the row height is taken after it, from the
    // effective layout's detail band.
    LayoutNo = MisPageNumber == 1 ? 1 : 2;
    PrintPageHead(RoundHalfAway(Page.Qr0_Page_TopMargin));
    GyoHeight = Page.PgDHeight[Page.PgDetailNo[EffectiveLayout()]];
}

int TFrmQr2::RowsTop() const {
    const int L = EffectiveLayout();
    // The rounded top margin plus the heights of the page head and column head of the effective
    // layout.
    return RoundHalfAway(Page.Qr0_Page_TopMargin) + Page.PgHHeight[Page.PgHeadNo[L]] +
           Page.PgCHeight[Page.PgGHeadNo[L]];
}

// bottomPixels is already in device pixels with the physical offset removed. The rectangle spans
// from the left margin to PhyW, behind a white brush.
void TFrmQr2::ClipFrom(int posY, int bottomPixels) {
    myCanvas->SetBrush(QBrush(Qt::white));
    myCanvas->SetClipRect({MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin) - PhyOffX,
                           MmToDeviceY(PPIY, posY) - PhyOffY, PhyW, bottomPixels});
}

void TFrmQr2::PrintPageHead(int posY) {
    // oldfMei is reset at every page head, as SetDetailValues also does for each row when
    // GrpMeiFlg is off.
    oldfMei = QString(QChar(0x0100));
    SetPageNumberItems(*this, 2);
    const TPageModel& p = Page;
    const int L = LayoutNo;
    const bool drawing = myCanvas && Tag == kRunActive;
    if (drawing) {
        ClipFrom(posY, MmToDeviceY(PPIY, posY + p.PgHHeight[p.PgHeadNo[L]] +
                                              p.PgCHeight[p.PgGHeadNo[L]]) - PhyOffY);
        DrawMyBand2(NMBand1, 1, posY, p.PgHeadNo[L]);
        // Same placement rule as the column head in the estimate walk: posY on page 1 or with a
        // column head of its own, otherwise measured from the page head's height.
        const int columnHead =
            MisPageNumber == 1 || p.UseGHead[L]
                ? posY
                : RoundHalfAway(p.PgHHeight[L] + p.Qr0_Page_TopMargin - p.PgHHeight[p.PgGHeadNo[L]]);
        DrawMyBand2(NMBand1, 4, columnHead, p.PgGHeadNo[L]);
        myCanvas->ResetClip();
    }
    // Filled even when nothing is drawn, like the values of the detail and foot bands.
    FillLineGrid(2, p.PgDetailNo[L], posY);
}

void TFrmQr2::PrintDetailBand(int posY) {
    // Values are set before the drawing check, so an inactive or canvas-less run still fills the
    // items.
    SetDetailValues();
    if (!myCanvas || Tag != kRunActive) return;
    ClipFrom(posY, MmToDeviceY(PPIY, posY + GyoHeight) - PhyOffY);
    DrawMyBand2(NMBand2, 2, posY, BandDigit(Page.Pg2DFlg));
    myCanvas->ResetClip();
}

void TFrmQr2::PrintFootBand(int posY) {
    SetFootValues();
    if (!myCanvas || Tag != kRunActive) return;
    // The foot's clip runs from posY to the page's physical height.
    ClipFrom(posY, PhyH);
    DrawMyBand2(NMBand2, 3, posY, BandDigit(Page.Pg2FFlg));
    myCanvas->ResetClip();
}

void TFrmQr2::SetDetailValues() {
    // rKin0 selects between the two amount formats, "#" and "#0", used for every amount item of
    // the row.
    const QString amountFormat = Page.rKin0 != 0 ? QStringLiteral("#") : QStringLiteral("#0");
    ClearDetailItems(*this, QStringLiteral("KPr2"), false);
    // Rows past the grid's end stay cleared and print as blank rows.
    if (!Grid || StrCnt > Grid->RowCount() - 1) return;
    const int digit = BandDigit(Page.Pg2DFlg);
    const int key = 20 + digit;
    const auto cell = [&](int column) { return Grid->Cell(column, StrCnt); };
    SetItemText(*this, key, 68, cell(summary_col::kCode));
    if (!GrpMeiFlg) oldfMei = QString(QChar(0x0100));
    SetNameItems(*this, digit, cell(summary_col::kName));
    // A heading row, with no quantity, price or amount, shows only its code and name.
    if (cell(summary_col::kEstQty).isEmpty() && cell(summary_col::kPrice).isEmpty() &&
        cell(summary_col::kAmount).isEmpty())
        return;
    for (const NumberColumn& n : kNumbers) {
        const int64_t value = ParseAmountText(cell(n.column));
        if (n.kind == NumberColumn::kAmount) {
            // Amounts are held in ten-thousandths, e.g. 12345000 becomes 1234.5 before formatting.
            SetItemText(*this, key, n.item, FormatFloat(amountFormat, double(value) / 10000));
        } else {
            // Quantities and prices go through SetNumPrintItem with the rSyousu flag, the kind's
            // decimals, rSyo0 and rSu0.
            SetNumPrintItem(*this, key, n.item, value, Page.rSyousu ? 1 : 0,
                            n.kind == NumberColumn::kQuantity ? gSuSyo : gTanSyo, Page.rSyo0,
                            Page.rSu0);
        }
    }
    for (const auto& [column, item] : kTexts) SetItemText(*this, key, item, cell(column));
}

}  // namespace nm
