// The walk over construction items and their pages.
#include "print/documents/item_report.h"

#include "app/data_module.h"
#include "device/drawing_device.h"
#include "print/documents/document_items.h"

#include <algorithm>

namespace nm {

// Opens six cursors of its own. Mei and Calls both read M9MEISAI.DB, so ranging Mei for an item's
// walk leaves Calls free for look-ups by line key or by fHinCD. Ken is placed on the estimate's
// header record by misNo, and Prh on its first record.
TItemReport::TItemReport(TFrmDbm& dbm, const QString& misNo, QWidget* parent)
    : TFrmQr0(parent),
      misNo_(misNo),
      Ken(dbm.DbIni, QStringLiteral("M10KENMEI.DB")),
      Kbn(dbm.DbIni, QStringLiteral("M10KBN.DB")),
      Mei(dbm.DbIni, QStringLiteral("M9MEISAI.DB")),
      Calls(dbm.DbIni, QStringLiteral("M9MEISAI.DB")),
      Prh(dbm.DbTbl, QStringLiteral("M8PRH.db")),
      Hat(dbm.DbTbl, QStringLiteral("M6HAT.db")) {
    for (db::Table* t : {&Ken, &Kbn, &Mei, &Calls, &Prh, &Hat}) t->Open();
    Ken.FindKey({misNo});
    Prh.First();
}

TItemReport::~TItemReport() = default;

// Page head and column head are drawn only while the run is active and a canvas exists. The clip
// rectangle starts 10 mm left of the left margin, runs to PhyW, and spans the two bands' heights.
void TItemReport::DrawHeadBands(int y, bool headGridBacks) {
    const TPageModel& p = Page;
    const int L = EffectiveLayout();
    const int hd = p.PgHeadNo[L], ch = p.PgGHeadNo[L];
    if (Tag == kRunActive && myCanvas) {
        const int top = MmToDeviceY(PPIY, y) - PhyOffY;
        myCanvas->SetClipRect({MmToDeviceX(PPIX, p.Qr0_Page_LeftMargin - 10) - PhyOffX, top, PhyW,
                               top + MmToDeviceY(PPIY, p.PgHHeight[hd] + p.PgCHeight[ch])});
        if (headGridBacks) FillLineGrid(1, hd, y);
        DrawMyBand2(NMBand1, 1, y, hd);
        // The column head goes at y on page 1 or when the layout has its own column head
        // (UseGHead). Otherwise it is placed by the rounded sum of PgHHeight[L] and the top
        // margin, less the column head's height.
        const int y4 = MisPageNumber == 1 || p.UseGHead[L]
                           ? y
                           : RoundHalfAway(p.PgHHeight[L] + p.Qr0_Page_TopMargin - p.PgHHeight[ch]);
        DrawMyBand2(NMBand1, 4, y4, ch);
        myCanvas->ResetClip();
    }
    // Outside the drawing condition, so the detail grid backgrounds are filled even when nothing
    // is drawn.
    FillLineGrid(2, p.PgDetailNo[L], y);
}

void TItemReport::RangeLines(int kouNo) {
    // Set before the range, so the tree walk can return Kbn to the item whose lines Mei holds.
    walkedKouNo_ = kouNo;
    Mei.SetRange({misNo_, kouNo}, {misNo_, kouNo});
}

bool TItemReport::SelectNextKouji() {
    // LCnt and the item's sums are reset even on the cover pass. While HyosiSW is set, Kbn does
    // not move, so the same item is picked again after the cover page.
    LCnt = 0;
    ClearItemState();
    if (HyosiSW) return true;
    Mei.CancelRange();
    while (!Kbn.Eof() && !SelectsItem(CurrentKouNo())) Kbn.Next();
    if (Kbn.Eof()) return false;
    const int kouNo = CurrentKouNo();
    // An out-of-range layout is pulled back, e.g. 9 becomes 7 and 0 becomes 1. The row height then
    // comes from that layout's detail band.
    LayoutNo = std::clamp(ItemLayout(kouNo), 1, 7);
    GyoHeight = Page.PgDHeight[Page.PgDetailNo[LayoutNo]];
    // Only for items other than 0: a line whose fHinCD is the item number gives the caller's name
    // to the name items.
    if (kouNo > 0 && Calls.Locate(QStringLiteral("fMisNo;fHinCD"), {misNo_, QString::number(kouNo)}))
        SetCallerNameItems(*this, Calls.FieldByName("fMei").AsString());
    RangeLines(kouNo);
    ItemSelected();
    return true;
}

void TItemReport::PrintMyReport() {
    Kbn.SetIndexName(KbnIndex);
    Kbn.SetRange({misNo_}, {misNo_});
    Kbn.SetFilter(KbnFilter);
    Kbn.SetFiltered(!KbnFilter.isEmpty());
    // Runs after the index, range and filter are set, so PrepareItems and BeginWalk see exactly
    // the items the walk will visit.
    PrepareItems();
    Kbn.First();
    BeginWalk();
    HyosiSW = Page.HyosiSW;
    ended_ = false;
    BeginReport();
    LayoutNo = 1;
    const int y0 = RoundHalfAway(Page.Qr0_Page_TopMargin);
    while (!ended_ && SelectNextKouji() && PageWanted()) {
        if (HyosiSW) {
            // The cover page, then the first item on the next page.
            StartPage();
            PrintPageHead(y0);
            FinishCoverPage();
            HyosiSW = false;
            // No Kbn.Next here: SelectNextKouji picks the same item again, now with HyosiSW false.
            continue;
        }
        PrintItemPages(y0);
        if (ended_ || Tag != kRunActive) break;
        // Moves on only after the item's pages; SelectNextKouji then skips items it does not
        // select.
        Kbn.Next();
    }
    CurrentLine = nullptr;
    EndReport();
}

void TItemReport::PrintItemPages(int y0) {
    const int kouNo = CurrentKouNo();
    // n is the ranged item's line count; i is the number of the line the next slot would consume,
    // starting at 1.
    const int n = Mei.RecordCount();
    int i = 1;
    const auto detailTop = [&] {
        return y0 + Page.PgHHeight[EffectiveLayout()] + Page.PgCHeight[EffectiveLayout()];
    };
    const auto nextPage = [&] {
        if (NextRowPage([&] { PrintPageHead(y0); }, [&] { PrintFootBand(detailTop()); })) return true;
        // A refused page ends the whole walk, not only this item.
        ended_ = true;
        return false;
    };
    // Every item begins on a page of its own (the last page of the item
    // before it is finished), also one whose walk ends at once.
    if (!nextPage()) return;
    while (Tag == kRunActive) {
        // Example: item 3 with n = 2 is done once two slots consumed lines (i = 3, 2 < 3). Item 0
        // with n = 0 still gets a page, because i = 1.
        if (ItemPagesDone(kouNo, n, i)) break;
        if (!nextPage()) return;
        int y = detailTop();
        for (; LCnt <= PageRows() && PollRow(); ++LCnt) {
            PrintDetailBand(y);
            // i advances only when the slot consumed a line, so the carry-forward row leaves it
            // unchanged.
            if (NextSlot()) ++i;
            y += GyoHeight;
        }
        if (Tag != kRunActive) return;
        PrintFootBand(y);
        FinishPage();
        // Items on layouts 1 and 2 continue with the row height PgDHeight[2]; other layouts keep
        // theirs.
        if (LayoutNo == 1 || LayoutNo == 2) GyoHeight = Page.PgDHeight[2];
        ItemPageFinished(kouNo);
    }
}

}  // namespace nm
