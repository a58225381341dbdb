// The cost breakdown document's walk over construction items and lines.
#include "print/documents/cost_breakdown_report.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "common/format_float.h"
#include "common/rounding.h"
#include "device/drawing_device.h"
#include "print/documents/document_items.h"

namespace nm {

namespace {

// Reset value for oldfMei, used by PrintPageHead and SetDetailValues; SetNameItems (under
// GrpMeiFlg) swaps a name for rRepStr only when it equals oldfMei, so any name that differs from
// this marker prints in full.
const QString kNoName = QString(QChar(0x0100));

// A quotient in per cent with one decimal.
QString Percent(double numerator, double denominator) {
    // Every caller in this file checks that the denominator is non-zero first; for example, 25
    // over 200 gives "12.5".
    return FormatFloat(QStringLiteral("0.0"), numerator / denominator * 100);
}

// Labour rates and their sums are shown with four decimals; for example, 1.5 prints as "1.5000".
QString Rate4(double value) { return FormatFloat(QStringLiteral("0.0000"), value); }

}  // namespace

// TblMei9 is a second cursor on the detail lines for subtotal ranges, so Mei keeps its place. Hme
// and Hsy are opened only on first use.
TFrmQr3::TFrmQr3(TFrmDbm& dbm, const QString& misNo, QWidget* parent)
    : TItemReport(dbm, misNo, parent),
      TblMei9(dbm.DbIni, QStringLiteral("M9MEISAI.DB")),
      Hme(dbm.DbHin, QStringLiteral("M9HIMST.DB")),
      Hsy(dbm.DbTbl, QStringLiteral("M7HINCD.DB")) {
    setObjectName(QStringLiteral("FrmQr3"));
    // mKinha is the rounding code used by RoundedAmount; it stays 0 when Ken has no row for misNo.
    if (Ken.FindKey({misNo})) mKinha = Ken.FieldByName("fKinHa").AsString().trimmed().toInt();
    db::Table drv(dbm.DbIni, QStringLiteral("M10drv.DB"));
    drv.Open();
    drv.First();
    // hikCD_ comes from the first settings row and is printed as item 98 on every detail line; it
    // stays empty when the table is empty.
    if (!drv.IsEmpty()) hikCD_ = QString::number(drv.FieldByName("fHikCD").AsInteger());
}

TFrmQr3::~TFrmQr3() = default;

// Zeroes all 28 wg sums through ClearItemState, so each construction item's foot totals start from
// nothing. The wk sums are reset by SumSubtotalRange instead.
void TFrmQr3::ClearSums() {
    for (double* sum : {&wgKin, &wgGen, &wgKin2, &wgKake1, &wgKake2, &wgZat1, &wgZat2, &wgZai1, &wgZai2,
                        &wgRou1, &wgRou2, &wgKei1, &wgKei2, &wgTa11, &wgTa12, &wgTa21, &wgTa22, &wgTa31,
                        &wgTa32, &wgTa41, &wgTa42, &wgTa1, &wgTa2, &wgMas1, &wgMas2, &wgMas3, &wgMas4,
                        &wgTeiKin})
        *sum = 0;
}

// Every amount in the detail and foot bands goes through this, so rKin0 switches the whole
// document between the "#" and "#0" patterns.
QString TFrmQr3::AmountText(double value) const {
    return FormatFloat(Page.rKin0 != 0 ? QStringLiteral("#") : QStringLiteral("#0"), value);
}

// Field values are fixed-point with four decimals; for example, a stored 123450000 reads as
// 12345.0.
double TFrmQr3::Num(const char* field) { return double(FixedValue(Mei.FieldByName(field).Value())) / 10000; }

// Each derived amount (master differences, labour-rate amounts) goes through this both per line
// and per subtotal range, so the two are rounded alike before they are summed.
double TFrmQr3::RoundedAmount(double value) const { return HasuCalc(mKinha, 0, ToCurrency(value)); }

// Item 0 always uses layout 1. Any other item uses its fLayout, and 0 falls back to 2: fLayout 0
// gives 2, fLayout 4 gives 4.
int TFrmQr3::ItemLayout(int kouNo) {
    const int layout = Kbn.FieldByName("fLayout").AsInteger();
    return kouNo == 0 ? 1 : layout != 0 ? layout : 2;
}

// Returns false without moving when Mei is already at its end; otherwise it advances one line per
// slot.
bool TFrmQr3::NextSlot() {
    if (Mei.Eof()) return false;
    Mei.Next();
    return true;
}

void TFrmQr3::ItemPageFinished(int kouNo) {
    if (kouNo == 0) LayoutNo = 2;
}

// Both counters advance, so the page numbers that SetPageNumberItems derives from MisPageNumber
// run on into the first item.
void TFrmQr3::FinishCoverPage() {
    PrintLineGrid();
    ++MisPageNumber;
    ++PrtPageNumber;
}

// Resets oldfMei so name grouping restarts on each page. Fills page numbers for layouts 1-7, and
// only the ten common captions (all = false) from Prh into head key 10 + PgHeadNo and column-head
// key 40 + PgGHeadNo.
void TFrmQr3::PrintPageHead(int y) {
    oldfMei = kNoName;
    SetPageNumberItems(*this, 7);
    const TPageModel& p = Page;
    const int L = EffectiveLayout();
    const int hd = p.PgHeadNo[L], ch = p.PgGHeadNo[L];
    SetColumnCaptions(*this, 10 + hd, 40 + ch, Prh, false);
    DrawHeadBands(y, false);
}

// Values are set even when nothing is drawn. Drawing is clipped to one GyoHeight row from y, so a
// taller detail band cannot paint into the next row.
void TFrmQr3::PrintDetailBand(int y) {
    SetDetailValues();
    if (Tag == kRunActive && myCanvas) {
        const int top = MmToDeviceY(PPIY, y) - PhyOffY;
        myCanvas->SetClipRect({MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin) - PhyOffX, top, PhyW,
                               top + MmToDeviceY(PPIY, GyoHeight)});
        myCanvas->SetBrush(QBrush(Qt::white));
        DrawMyBand2(NMBand2, 2, y, Page.PgDetailNo[EffectiveLayout()]);
        myCanvas->ResetClip();
    }
    // CurrentLine points at Mei only while the slot is filled and drawn.
    CurrentLine = nullptr;
}

// The foot is filled first. When drawing, white is painted from y down to PhyH before the grid and
// band 3 go on top.
void TFrmQr3::PrintFootBand(int y) {
    SetFootValues();
    if (Tag != kRunActive || !myCanvas) return;
    const int ft = Page.PgFootNo[EffectiveLayout()];
    myCanvas->SetBrush(QBrush(Qt::white));
    myCanvas->FillRect({MmToDeviceX(PPIX, Page.Qr0_Page_LeftMargin) - PhyOffX, MmToDeviceY(PPIY, y) - PhyOffY,
                        PhyW, PhyH});
    FillLineGrid(3, ft, y);
    DrawMyBand2(NMBand2, 3, y, ft);
}

// The class key is the code divided by 1000; for example, code 12345 looks up 12. The result is
// empty when no class is found.
QString TFrmQr3::KindText(int code) {
    if (!Hme.Active()) Hme.Open();
    return Hme.FindKey({code / 1000}) ? QString::number(Hme.FieldByName("fHinsyu").AsInteger()) : QString();
}

// Printed as item 99 on composite lines only; an empty result leaves that item as " ".
QString TFrmQr3::CompositeCode(int hinsyu) {
    if (!Hsy.Active()) Hsy.Open();
    return Hsy.FindKey({hinsyu}) ? QString::number(Hsy.FieldByName("fFTanCD").AsInteger()) : QString();
}

// Each call adds the current line to the running wg sums, so it must run once per line. Items use
// key 20 + PgDetailNo.
void TFrmQr3::SetDetailValues() {
    CurrentLine = nullptr;
    ClearDetailItems(*this, QStringLiteral("KPr2"), true);
    // An ended or empty cursor leaves the slot blank and adds nothing to any sum.
    if (Mei.Eof() || Mei.IsEmpty()) return;
    const int d = Page.PgDetailNo[EffectiveLayout()];
    const int key = 20 + d;
    const LineField line = [this](const char* field) { return Mei.FieldByName(field).Value(); };
    CurrentLine = line;
    const auto set = [&](int item, const QString& text) { SetItemText(*this, key, item, text); };
    const auto amount = [&](int item, double value) { set(item, AmountText(value)); };

    const int kind = Mei.FieldByName("fGyoKu").AsInteger();
    const int code = LineCode(Mei.FieldByName("fHinCD"));
    // itemLine decides whether labour is computed from fKake or taken from stored fields, and
    // whether master amounts are computed.
    const bool itemLine = code > kMaxCallCode;
    const bool priced = kind >= kKindNormal && kind <= kKindAutoFormula;  // kinds 0-3
    const double mSu = Num("fMSu"), gSu = Num("fGSu");
    const double mTan = Num("fMTan"), mGen = Num("fMGen"), masTan = Num("fMasTan"), masGen = Num("fMasGen");
    const double kin = Num("fKin"), gen = Num("fGen"), teiKin = Num("fTeiKin");
    const double kake = Num("fKake");
    // Not on a remark line of quantity 0.
    const bool remarkShown = !(kind == kKindRemark && mSu == 0);
    // rSyousu switches the quantity and price items to alignment 1; otherwise alignment is 0.
    const int align = Page.rSyousu ? 1 : 0;
    const auto quantity = [&](int item) {
        SetSuPrintItems(*this, line, key, item, align, Page.rSyo0, Page.rSu0, gSuSyo);
    };
    const auto price = [&](int item) {
        SetTanKinPrintItems(*this, line, key, item, align, 0, Page.rSyo0, Page.rSu1, Page.rTan0, gTanSyo, false);
    };

    set(24, Mei.FieldByName("fGyoNo").AsString());
    // A positive fHinsyu prints as it is; otherwise item 67 comes from the class table through
    // code / 1000.
    const int hinsyu = Mei.FieldByName("fHinsyu").AsInteger();
    set(67, hinsyu > 0 ? QString::number(hinsyu) : KindText(code));
    // A null date gives an invalid QDateTime, and SetLineDateItems then leaves items 299 and
    // 302-304 blank.
    const QDateTime date = Mei.FieldByName("fDate").IsNull() ? QDateTime() : line("fDate").toDateTime();
    SetLineDateItems(*this, key, date.date(), Page.YMDFormat1, Page.YMDFormat2);
    set(68, QString::number(Mei.FieldByName("fHinCD").AsString().trimmed().toInt()));
    // Without GrpMeiFlg the marker is restored on every line, so no name carries over from one
    // line to the next.
    if (!GrpMeiFlg) oldfMei = kNoName;
    SetNameItems(*this, d, Mei.FieldByName("fMei").AsString());
    set(28, Mei.FieldByName("fTani").AsString());
    // Quantities 27 and 45 print for priced, remark, price-text and payment lines, but not for a
    // remark line of quantity 0.
    if ((priced || kind == kKindRemark || kind == kKindPriceText || kind == kKindPayment) && remarkShown)
        for (int item : {27, 45}) quantity(item);
    // Price items 29, 46 and 325 use the same kinds except price-text lines, whose price prints as
    // text through SetPriceTextItems.
    if ((priced || kind == kKindRemark || kind == kKindPayment) && remarkShown)
        for (int item : {29, 46, 325}) price(item);
    if (priced) {
        price(71);
        // Item 72 is the unit price as a percentage of the cost price: mTan 1200 and mGen 1000
        // give "120.0". A null or zero cost price leaves it blank.
        if (!Mei.FieldByName("fMGen").IsNull() && mGen != 0) set(72, Percent(mTan, mGen));
    }
    // Master differences apply only to priced item lines. mas3 is mSu × (mTan − masTan) rounded:
    // mSu 2, mTan 1500 and masTan 1200 give 600. The values are summed into wgMas3 and wgMas4 for
    // the foot.
    if (priced && itemLine) {
        price(94);
        price(95);
        const double mas3 = RoundedAmount(mSu * (mTan - masTan)), mas4 = RoundedAmount(gSu * (mGen - masGen));
        amount(96, mas3);
        amount(97, mas4);
        wgMas3 += mas3;
        wgMas4 += mas4;
    }
    if (priced || kind == kKindPriceText) {
        quantity(69);
        // Item 70 is mSu / gSu in per cent; for example, 3 over 4 gives "75.0".
        if (!Mei.FieldByName("fGSu").IsNull() && gSu != 0) set(70, Percent(mSu, gSu));
        if (itemLine) {
            price(51);
            price(52);
            const double mas1 = RoundedAmount(mSu * masTan), mas2 = RoundedAmount(gSu * masGen);
            amount(92, mas1);
            amount(93, mas2);
            wgMas1 += mas1;
            wgMas2 += mas2;
        }
        double kake1 = 0, kake2 = 0;
        // Item lines use kake × quantity rounded to four decimals: kake 0.25 and mSu 3 give 0.75.
        // Other lines take stored fields chosen by BukakeSW. SumSubtotalRange rounds the same
        // product to three decimals.
        if (itemLine) {
            kake1 = HasuCalc(kHasuRound, 4, ToCurrency(kake * mSu));
            kake2 = HasuCalc(kHasuRound, 4, ToCurrency(kake * gSu));
        } else {
            kake1 = Num(BukakeSW == 1 ? "fMKake4" : "fMasTan");
            kake2 = Num(BukakeSW == 1 ? "fMKake5" : "fMasGen");
        }
        set(74, Rate4(kake1));
        set(75, Rate4(kake2));
        // These sums print in the foot as items 107 and 108.
        wgKake1 += kake1;
        wgKake2 += kake2;
    }
    // A heading line carries no amounts; a remark line of amount 0 shows
    // none; a price-as-text line shows its amount text (030C on the same
    // frame) instead of the amount.
    const bool heading = kind == kKindHeading;
    const bool remarkZero = kind == kKindRemark && kin == 0;
    const bool amountAsText = kind == kKindPriceText && !Mei.FieldByName("fKinStr").AsString().trimmed().isEmpty();
    const QString blank = QStringLiteral(" ");
    set(30, remarkZero || heading || amountAsText ? blank : AmountText(kin));
    set(47, remarkZero || heading ? blank : AmountText(gen));
    set(326, (kind == kKindRemark && teiKin == 0) || heading ? blank : AmountText(teiKin));
    // Only costed lines get profit (48, 49) and cost classes (80-91, 339-342). Tax, remark,
    // payment and heading lines get none of these.
    const bool costed = kind != kKindTax && kind != kKindRemark && kind != kKindPayment && !heading;
    if (costed) {
        // kin 10000 and gen 8000 give a profit of 2000 and a rate of "20.0" in item 49; a zero kin
        // leaves item 49 blank.
        amount(48, kin - gen);
        if (kin != 0) set(49, Percent(kin - gen, kin));
        static const std::pair<int, const char*> kClasses[] = {
            {80, "fZai"},   {81, "fZGen"},  {82, "fRoumu"}, {83, "fRGen"},  {84, "fKeihi"},
            {85, "fKGen"},  {86, "fEKei1"}, {87, "fEGen1"}, {88, "fEKei2"}, {89, "fEGen2"},
            {90, "fEKei"},  {91, "fEGen"},  {339, "fEKei3"}, {340, "fEGen3"}, {341, "fEKei4"},
            {342, "fEGen4"}};
        for (const auto& [item, field] : kClasses) amount(item, Num(field));
    }
    if (costed && kind != kKindSubtotal) {
        const double ritsu1 = Num("fRitsu1"), ritsu2 = Num("fRitsu2");
        // The labour-rate amount is rate × amount / 100: ritsu1 5 and kin 20000 give 1000.
        // Subtotal lines skip this and print their range sums instead.
        const double zat1 = RoundedAmount(ritsu1 * kin / 100), zat2 = RoundedAmount(ritsu2 * kin / 100);
        set(73, Rate4(kake));
        amount(76, ritsu1);
        amount(77, zat1);
        amount(78, ritsu2);
        amount(79, zat2);
        wgZat1 += zat1;
        wgZat2 += zat2;
    }
    SetLineTextItems(*this, key, Mei);
    set(98, hikCD_);
    // Item 99 is set only on composite lines whose fHinsyu is found in M7HINCD.
    if (kind == kKindComposite) {
        const QString composite = CompositeCode(hinsyu);
        if (!composite.isEmpty()) set(99, composite);
    }
    if (kind == kKindPriceText)
        SetPriceTextItems(*this, key, Mei.FieldByName("fTanStr").AsString(), Mei.FieldByName("fKinStr").AsString());
    SetLinePicture(*this, d, Mei.FieldByName("fImage").AsBytes());
    set(277, FormatFloat(QStringLiteral("0.##;;#"), Num("fHokyu")));
    set(142, Mei.FieldByName("fHatCD").AsString());
    // Item 142 shows the code text in any case; the name in 143 appears only when Hat finds the
    // code.
    if (!Mei.FieldByName("fHatCD").IsNull() && Hat.FindKey({Mei.FieldByName("fHatCD").AsInteger()}))
        set(143, Hat.FieldByName("fMei").AsString());
    set(333, Mei.FieldByName("fGyoKu").AsString());

    // A subtotal line overwrites items 74, 75, 77, 79 and 92-97 with the rounded sums of its
    // range. The wk sums are never added to the wg totals.
    if (kind == kKindSubtotal) {
        SumSubtotalRange();
        set(74, Rate4(HasuCalc(kHasuRound, 4, ToCurrency(wkKake1))));
        set(75, Rate4(HasuCalc(kHasuRound, 4, ToCurrency(wkKake2))));
        const std::pair<int, double> sums[] = {{77, wkZat1}, {79, wkZat2}, {92, wkMas1},
                                               {93, wkMas2}, {96, wkMas3}, {97, wkMas4}};
        for (const auto& [item, sum] : sums) amount(item, RoundedAmount(sum));
    }

    // Running sums: tax lines count in the amount only.
    if (kind >= kKindNormal && kind <= kKindTax) wgKin2 += kin;
    // wgKin and wgGen cover priced lines only, while wgKin2 also counts tax lines, so the foot's
    // amount and profit differ in scope.
    if (priced) {
        wgKin += kin;
        wgGen += gen;
        const std::pair<double*, const char*> classes[] = {
            {&wgZai1, "fZai"},   {&wgZai2, "fZGen"},  {&wgRou1, "fRoumu"}, {&wgRou2, "fRGen"},
            {&wgKei1, "fKeihi"}, {&wgKei2, "fKGen"},  {&wgTa11, "fEKei1"}, {&wgTa12, "fEGen1"},
            {&wgTa21, "fEKei2"}, {&wgTa22, "fEGen2"}, {&wgTa31, "fEKei3"}, {&wgTa32, "fEGen3"},
            {&wgTa41, "fEKei4"}, {&wgTa42, "fEGen4"}, {&wgTa1, "fEKei"},   {&wgTa2, "fEGen"}};
        for (const auto& [sum, field] : classes) *sum += Num(field);
        wgTeiKin += teiKin;
    }
}

void TFrmQr3::SumSubtotalRange() {
    wkKake1 = wkKake2 = wkZat1 = wkZat2 = wkMas1 = wkMas2 = wkMas3 = wkMas4 = 0;
    const int kouNo = Mei.FieldByName("fKouNo").AsInteger();
    const int first = int(FixedValue(Mei.FieldByName("fMSu").Value()) / 10000);
    const int last = int(FixedValue(Mei.FieldByName("fGSu").Value()) / 10000);
    if (last < first) return;
    TblMei9.Open();
    TblMei9.SetRange({misNo_, kouNo, first}, {misNo_, kouNo, last});
    const auto num = [this](const char* field) { return double(FixedValue(TblMei9.FieldByName(field).Value())) / 10000; };
    for (TblMei9.First(); !TblMei9.Eof(); TblMei9.Next()) {
        const int kind = TblMei9.FieldByName("fGyoKu").AsInteger();
        // Only priced and price-text lines count toward the range sums.
        if (!((kind >= kKindNormal && kind <= kKindAutoFormula) || kind == kKindPriceText)) continue;
        const double mSu = num("fMSu"), gSu = num("fGSu"), kin = num("fKin");
        // Lines at or below kMaxCallCode add their stored rates. Item lines add the same computed
        // values SetDetailValues prints, except that kake is rounded to three decimals.
        if (LineCode(TblMei9.FieldByName("fHinCD")) <= kMaxCallCode) {
            wkKake1 += num(BukakeSW == 1 ? "fMKake4" : "fMasTan");
            wkKake2 += num(BukakeSW == 1 ? "fMKake5" : "fMasGen");
        } else {
            const double mTan = num("fMTan"), mGen = num("fMGen"), masTan = num("fMasTan"), masGen = num("fMasGen");
            const double kake = num("fKake");
            wkKake1 += HasuCalc(kHasuRound, 3, ToCurrency(kake * mSu));
            wkKake2 += HasuCalc(kHasuRound, 3, ToCurrency(kake * gSu));
            wkMas1 += RoundedAmount(mSu * masTan);
            wkMas2 += RoundedAmount(gSu * masGen);
            wkMas3 += RoundedAmount(mSu * (mTan - masTan));
            wkMas4 += RoundedAmount(gSu * (mGen - masGen));
        }
        // Labour-rate amounts are summed for every counted line, whatever its code.
        wkZat1 += RoundedAmount(num("fRitsu1") * kin / 100);
        wkZat2 += RoundedAmount(num("fRitsu2") * kin / 100);
    }
    // The cursor is closed after each subtotal and opened again for the next one.
    TblMei9.Close();
}

// Foot items use key 30 + PgFootNo. wgKin 50000 and wgGen 40000 print 10000 in item 105 and "20.0"
// in item 106; item 106 is skipped when wgKin is 0.
void TFrmQr3::SetFootValues() {
    const int key = 30 + Page.PgFootNo[EffectiveLayout()];
    const auto amount = [&](int item, double value) { SetItemText(*this, key, item, AmountText(value)); };
    amount(103, wgKin2);
    amount(104, wgGen);
    amount(105, wgKin - wgGen);
    if (wgKin != 0) SetItemText(*this, key, 106, Percent(wgKin - wgGen, wgKin));
    SetItemText(*this, key, 107, Rate4(wgKake1));
    SetItemText(*this, key, 108, Rate4(wgKake2));
    const std::pair<int, double> sums[] = {
        {109, wgZat1}, {110, wgZat2}, {111, wgZai1}, {112, wgZai2}, {113, wgRou1}, {114, wgRou2},
        {115, wgKei1}, {116, wgKei2}, {117, wgTa11}, {118, wgTa12}, {119, wgTa21}, {120, wgTa22},
        {121, wgTa1},  {122, wgTa2},  {123, wgMas1}, {124, wgMas2}, {125, wgMas3}, {126, wgMas4},
        {328, wgTeiKin}, {343, wgTa31}, {344, wgTa32}, {345, wgTa41}, {346, wgTa42}};
    for (const auto& [item, sum] : sums) amount(item, sum);
}

}  // namespace nm
