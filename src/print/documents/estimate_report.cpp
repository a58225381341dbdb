// The estimate document's walk over construction items and lines.
#include "print/documents/estimate_report.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "common/format_float.h"
#include "device/drawing_device.h"
#include "layoutobjects/label_ex.h"
#include "print/documents/document_items.h"

namespace nm {

// dbm_ is kept so SelectPrhRecord can open the settings table later.
TFrmQr1::TFrmQr1(TFrmDbm& dbm, const QString& misNo, QWidget* parent)
    : TItemReport(dbm, misNo, parent), dbm_(dbm) {
    setObjectName(QStringLiteral("FrmQr1"));
}

TFrmQr1::~TFrmQr1() = default;

bool TFrmQr1::PrintsItem(int kouNo) { return TItemReport::SelectsItem(kouNo); }

// Item 0 is always walked, whatever the base selection says; PrintsItem keeps the base's choice.
bool TFrmQr1::SelectsItem(int kouNo) { return kouNo == 0 || PrintsItem(kouNo); }

int TFrmQr1::ItemLayout(int kouNo) {
    // Item 0 uses layout 1 on the first page and 2 from MisPageNumber 2 on. Other items use
    // fLayout, or 2 when it is 0 or less.
    if (kouNo == 0) return MisPageNumber > 1 ? 2 : 1;
    const int layout = Kbn.FieldByName("fLayout").AsInteger();
    return layout > 0 ? layout : 2;
}

void TFrmQr1::ClearItemState() {
    // Both the per-page and running totals restart for each item, and no carried line is pending.
    wGoukei = wRuikei = wTGoukei = wTRuikei = 0;
    ZenYoFlg = false;
}

// Prh is searched first by the item's fPNo, then by code 99, or by CallingItemHeading for a call
// line or for a cover item whose settings fYusen is "1".
void TFrmQr1::SelectPrhRecord() {
    ReadPrhFlg = false;
    const int pNo = Kbn.Active() && !Kbn.IsEmpty() ? Kbn.FieldByName("fPNo").AsInteger() : 0;
    if (pNo != 0 && Prh.FindKey({pNo})) {
        ReadPrhFlg = true;
        return;
    }
    int code = 99;
    if (!Mei.IsEmpty()) {
        if (IsCallCode(LineCode(Mei.FieldByName("fHinCD")))) code = CallingItemHeading();
    } else if (!Kbn.IsEmpty() && CurrentKouNo() == 0) {
        db::Table drv(dbm_.DbIni, QStringLiteral("M10drv.DB"));
        drv.Open();
        drv.First();
        if (!drv.IsEmpty() && drv.FieldByName("fYusen").AsString().trimmed() == QLatin1String("1"))
            code = CallingItemHeading();
    }
    const db::Bookmark before = Prh.GetBookmark();
    // When the search fails, the cursor returns to its previous row, but ReadPrhFlg stays false,
    // so foot headings fall back to rJiyoM1 and rJiyoM2.
    ReadPrhFlg = Prh.FindKey({code});
    if (!ReadPrhFlg && Prh.BookmarkValid(before)) Prh.GotoBookmark(before);
}

void TFrmQr1::BeginWalk() {
    RangeLines(Kbn.IsEmpty() ? 0 : CurrentKouNo());
    SelectPrhRecord();
    // zSyori_ 3 takes line amounts from fSouKin instead of fKin, and the value is passed on to
    // SetTanKinPrintItems.
    zSyori_ = Ken.FieldByName("fZSyori").AsInteger();
}

// A pending carry slot consumes the flag without moving Mei, so the line that was due still prints
// after the carried-forward line. Only an ordinary slot returns true.
bool TFrmQr1::NextSlot() {
    const bool carried = ZenYoFlg;
    ZenYoFlg = false;
    if (!carried) NextSlotLine();
    return !carried;
}

// With rZenM1 set, every finished page queues a carry line for the next one. For item 0, the walk
// peeks one Kbn row ahead and restores the bookmark, then switches to layout 2 only if another
// item follows.
void TFrmQr1::ItemPageFinished(int kouNo) {
    if (!Page.rZenM1.isEmpty()) ZenYoFlg = true;
    if (kouNo != 0) return;
    const db::Bookmark at = Kbn.GetBookmark();
    Kbn.Next();
    const bool more = !Kbn.Eof();
    Kbn.GotoBookmark(at);
    if (more) LayoutNo = 2;
}

void TFrmQr1::NextSlotLine() {
    if (!Mei.Eof()) Mei.Next();
}

void TFrmQr1::PrintPageHead(int y) {
    oldfMei = QString(QChar(0x0100));
    // Page totals restart on every page, while wRuikei and wTRuikei keep running across the item's
    // pages.
    wGoukei = wTGoukei = 0;
    const TPageModel& p = Page;
    const int L = EffectiveLayout();
    const int hd = p.PgHeadNo[L], ch = p.PgGHeadNo[L];
    // From page 2 on, HeadSW chooses the title in item 000: 1 uses gTitle2, 2 uses fHyodai, and 3
    // uses fHyoM. Any other value leaves the item as it is.
    if (MisPageNumber > 1) {
        QString title;
        bool set = true;
        switch (p.HeadSW) {
        case 1: title = p.gTitle2; break;
        case 2: title = Ken.FieldByName("fHyodai").AsString(); break;
        case 3: title = Prh.IsEmpty() ? QString() : Prh.FieldByName("fHyoM").AsString(); break;
        default: set = false;
        }
        if (set) SetItemText(*this, 10 + hd, 0, title);
    }
    SetPageNumberItems(*this, 7);
    SetColumnCaptions(*this, 10 + hd, 40 + ch, Prh, true);
    DrawHeadBands(y, true);
}

void TFrmQr1::PrintDetailBand(int y) {
    SetDetailValues();
    if (Tag == kRunActive && myCanvas) {
        myCanvas->SetBrush(QBrush(Qt::white));
        DrawMyBand2(NMBand2, 2, y, Page.PgDetailNo[EffectiveLayout()]);
    }
    CurrentLine = nullptr;
}

QString TFrmQr1::AmountText(double value, bool plainZero) const {
    return FormatFloat(Page.rKin0 != 0 ? QStringLiteral("#") : plainZero ? QStringLiteral("0") : QStringLiteral("#0"),
                       value);
}

void TFrmQr1::SetDetailValues() {
    CurrentLine = nullptr;
    slotHadLine_ = false;
    ClearDetailItems(*this, QStringLiteral("KPr2"), true);
    if (Mei.Eof() || Mei.IsEmpty()) return;
    const int dt = Page.PgDetailNo[EffectiveLayout()];
    const int key = 20 + dt;
    // The carry slot shows rZenM1 with the running totals so far and returns before CurrentLine is
    // set or any sum changes.
    if (!Page.rZenM1.isEmpty() && ZenYoFlg) {
        SetItemText(*this, key, 26, Page.rZenM1);
        SetItemText(*this, key, 30, AmountText(wRuikei, true));
        SetItemText(*this, key, 326, AmountText(wTRuikei, true));
        return;
    }
    const LineField line = [this](const char* field) { return Mei.FieldByName(field).Value(); };
    CurrentLine = line;
    slotHadLine_ = true;
    const int kind = Mei.FieldByName("fGyoKu").AsInteger();
    // a and teiKin stay as fixed-point integers scaled by 10000 until they are printed or summed.
    const int64_t a = zSyori_ == 3 ? FixedValue(line("fSouKin")) : FixedValue(line("fKin"));
    const int64_t teiKin = FixedValue(line("fTeiKin"));
    const int64_t mSu = FixedValue(line("fMSu"));
    const QDateTime date = Mei.FieldByName("fDate").IsNull() ? QDateTime() : line("fDate").toDateTime();
    SetItemText(*this, key, 24, Mei.FieldByName("fGyoNo").AsString());
    if (!GrpMeiFlg) oldfMei = QString(QChar(0x0100));
    SetNameItems(*this, dt, Mei.FieldByName("fMei").AsString());
    const int align = Page.rSyousu ? 1 : 0;
    // Quantity prints for kinds 0-3 and 7, and for kind 6 only when its quantity is non-zero.
    if ((kind >= 0 && kind <= 3) || kind == 7 || (kind == 6 && mSu != 0))
        SetSuPrintItems(*this, line, key, 27, align, Page.rSyo0, Page.rSu0, gSuSyo);
    if ((kind >= 0 && kind <= 3) || kind == 6 || kind == 7)
        SetItemText(*this, key, 28, Mei.FieldByName("fTani").AsString());
    // The last argument is true only for a form whose object name is exactly "FrmQr1".
    if ((kind >= 0 && kind <= 3) || (kind == 6 && mSu != 0))
        for (int item : {29, 325})
            SetTanKinPrintItems(*this, line, key, item, align, zSyori_, Page.rSyo0, Page.rSu1,
                                Page.rTan0, gTanSyo, objectName() == QLatin1String("FrmQr1"));
    if ((kind >= 0 && kind <= 6) || kind == 11) {
        // A kind-6 line with a zero amount prints a blank instead of 0.
        SetItemText(*this, key, 30, kind == 6 && a == 0 ? QStringLiteral(" ") : AmountText(a / 10000.0, true));
        SetItemText(*this, key, 326,
                    kind == 6 && teiKin == 0 ? QStringLiteral(" ") : AmountText(teiKin / 10000.0, true));
    }
    SetLineTextItems(*this, key, Mei);
    if (kind == 7) SetPriceTextItems(*this, key, Mei.FieldByName("fTanStr").AsString(), Mei.FieldByName("fKinStr").AsString());
    if (!Mei.FieldByName("fHatCD").IsNull() && Hat.FindKey({Mei.FieldByName("fHatCD").AsInteger()}))
        SetItemText(*this, key, 143, Hat.FieldByName("fMei").AsString());
    const QString ritsu = Page.rKin0 != 0 ? QStringLiteral("#") : QStringLiteral("#0");
    SetItemText(*this, key, 76, FormatFloat(ritsu, Mei.FieldByName("fRitsu1").AsFloat()));
    SetItemText(*this, key, 78, FormatFloat(ritsu, Mei.FieldByName("fRitsu2").AsFloat()));
    SetLineDateItems(*this, key, date.date(), Page.YMDFormat1, Page.YMDFormat2);
    SetLinePicture(*this, dt, Mei.FieldByName("fImage").AsBytes());
    // Sums are built in fixed point: wRuikei 1500.5 plus a = 25000 gives (15005000 + 25000) /
    // 10000 = 1503.0. Only kinds 0-4 count, and only when AddsToTotals allows it.
    if (kind >= 0 && kind < 5 && AddsToTotals()) {
        wRuikei = (wRuikei * 10000 + a) / 10000;
        wGoukei = (wGoukei * 10000 + a) / 10000;
        wTRuikei = (wTRuikei * 10000 + teiKin) / 10000;
        wTGoukei = (wTGoukei * 10000 + teiKin) / 10000;
    }
}

void TFrmQr1::PrintFootBand(int y) {
    SetFootValues();
    if (Tag != kRunActive || !myCanvas) return;
    const int ft = Page.PgFootNo[EffectiveLayout()];
    // Clipping starts 5 mm left of the page margin and runs to PhyH.
    myCanvas->SetClipRect({MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin - 5) - PhyOffX,
                           MmToDeviceY(PPIY, y) - PhyOffY, PhyW, PhyH});
    myCanvas->SetBrush(QBrush(Qt::white));
    FillLineGrid(3, ft, y);
    DrawMyBand2(NMBand2, 3, y, ft);
    myCanvas->ResetClip();
}

void TFrmQr1::SetFootValues() {
    // Only RepKind 1 fills the foot; other kinds leave its items as the layout has them.
    if (Page.RepKind != 1) return;
    // An item's last page, where no line remains, shows fMoji2 or rJiyoM2 and the final totals in
    // items 141 and 330. Other pages show fMoji1 or rJiyoM1 and leave 141 and 330 blank.
    const bool last = Mei.Eof() || Mei.IsEmpty();
    const int key = 30 + Page.PgFootNo[EffectiveLayout()];
    const QString heading = ReadPrhFlg ? Prh.FieldByName(last ? "fMoji2" : "fMoji1").AsString() : QString();
    SetItemText(*this, key, 32, !heading.isEmpty() ? heading : last ? Page.rJiyoM2 : Page.rJiyoM1);
    // With rRuiKu 1, the running totals 33 and 328 are blank on every page except the last.
    const bool hideRunning = !last && Page.rRuiKu == 1;
    SetItemText(*this, key, 33, hideRunning ? QStringLiteral(" ") : AmountText(wRuikei, false));
    SetItemText(*this, key, 34, AmountText(wGoukei, false));
    SetItemText(*this, key, 141, last ? AmountText(wRuikei, false) : QStringLiteral(" "));
    SetItemText(*this, key, 328, hideRunning ? QStringLiteral(" ") : AmountText(wTRuikei, false));
    SetItemText(*this, key, 329, AmountText(wTGoukei, false));
    SetItemText(*this, key, 330, last ? AmountText(wTRuikei, false) : QStringLiteral(" "));
}

}  // namespace nm
