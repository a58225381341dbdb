// The item master list.
#include "print/lists/item_list_form.h"

#include "app/data_module.h"
#include "common/format_float.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "print/documents/document_items.h"
#include "print/print_items.h"

#include <algorithm>
#include <cmath>

namespace nm {

namespace {

constexpr int kLastItemCode = 99999;

// The class is the code's thousands, e.g. 12345 gives 12; each page holds items of one class.
int ClassOf(int code) { return code / 1000; }

// A field of the settings row as a whole number; `fallback` when empty.
int SettingNumber(TFrmDbm& dbm, const char* field, int fallback) {
    db::Table& drv = dbm.TblDrv;
    if (!drv.Active()) drv.Open();
    if (drv.IsEmpty()) return fallback;
    drv.First();
    const db::Field& f = drv.FieldByName(QString::fromLatin1(field));
    if (f.IsNull()) return fallback;
    bool ok = false;
    // The text is trimmed before parsing, so " 3" reads as 3; text that is not a whole number
    // gives the fallback.
    const int value = f.AsString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

TFrmQr4::TFrmQr4(TFrmDbm& dbm, QWidget* parent) : TFrmQr0(parent), dbm_(dbm) {
    items_ = std::make_unique<db::Table>(dbm_.DbHin, QStringLiteral("M9HINMEI.DB"));
    items_->Open();
    // Both counts start as the whole master, so without HaniSet the head shows the master count
    // twice.
    masterCount_ = items_->RecordCount();
    rangeCount_ = masterCount_;
    classes_ = std::make_unique<db::Table>(dbm_.DbHin, QStringLiteral("M9HIMST.DB"));
    classes_->Open();
    // TanSyo falls back to 1 and the master number to 0 when the settings row or field is empty.
    TanSyo = SettingNumber(dbm_, "fTanSyo", 1);
    const int master = SettingNumber(dbm_, "fHikCD", 0);
    masterNo_ = QString::number(master);
    db::Table registry(dbm_.DbIni, QStringLiteral("M9hink.DB"));
    registry.Open();
    // The master name stays empty when the registry has no row for that number.
    if (registry.FindKey({master})) masterName_ = registry.FieldByName("fMei").AsString();
}

TFrmQr4::~TFrmQr4() = default;

void TFrmQr4::HaniSet(int start, int end) {
    // An end of 0, as from an empty box, stands for the last code, so 100 to 0 covers 100 to
    // 99999.
    if (end == 0) end = kLastItemCode;
    items_->SetRange({start}, {end});
    items_->First();
    const int inRange = items_->RecordCount();
    // The count keeps the whole master when the range holds no item.
    rangeCount_ = inRange > 0 ? inRange : masterCount_;
}

bool TFrmQr4::ItemInGroup() const {
    // This stays true while the cursor is on an item of the page's class; Eof ends the group as
    // well.
    return !items_->Eof() && ClassOf(items_->FieldByName("fCD").AsInteger()) == group_;
}

void TFrmQr4::PrintMyReport() {
    BeginReport();
    LayoutNo = 1;
    items_->First();
    bool firstPage = true;
    // Every class starts a page; a page holds the items of one class. A
    // range without items prints one page without lines.
    while ((firstPage || !items_->Eof()) && PageWanted()) {
        firstPage = false;
        StartPage();
        LayoutNo = MisPageNumber == 1 ? 1 : 2;
        // With no item left the class is -1, which no code matches, and the class lookup is
        // skipped.
        group_ = items_->Eof() ? -1 : ClassOf(items_->FieldByName("fCD").AsInteger());
        classFound_ = group_ >= 0 && classes_->FindKey({group_});
        PrintPageHeader();
        const int L = EffectiveLayout();
        GyoHeight = Page.PgDHeight[Page.PgDetailNo[L]];
        int y = RoundHalfAway(Page.Qr0_Page_TopMargin) + Page.PgHHeight[Page.PgHeadNo[L]] +
                Page.PgCHeight[Page.PgGHeadNo[L]];
        // Every slot prints a line, but only a line with an item moves the cursor; after the class
        // ends, the rest of the page prints numbered empty lines and the next class starts a new
        // page.
        for (int line = 1; line <= Page.PgGyo[L] && PollRow(); ++line) {
            // LCnt restarts at 1 on each page and prints as the line number.
            LCnt = line;
            const bool inGroup = ItemInGroup();
            PrintItemLine(y, inGroup);
            if (inGroup) items_->Next();
            y += GyoHeight;
        }
        PrintPageFooter(y);
        FinishPage();
        // A layout without lines would print its head for ever.
        if (Page.PgGyo[L] <= 0) break;
    }
    EndReport();
}

void TFrmQr4::PrintPageHeader() {
    FillHeadItems(1);
    DrawPageHead();
}

void TFrmQr4::FillHeadItems(int band) {
    const int L = EffectiveLayout();
    // The key is band times 10 plus the layout's head or foot number: band 1 fills head items and
    // band 3 foot items, e.g. head number 2 gives 12.
    const int key = band * 10 + (band == 1 ? Page.PgHeadNo[L] : Page.PgFootNo[L]);
    QString eraName;
    int eraYear = 0;
    if (EraOf(Today, &eraName, &eraYear)) {
        SetItemText(*this, key, 39, eraName);
        SetItemText(*this, key, 40, QString::number(eraYear));
    }
    SetItemText(*this, key, 41, QString::number(Today.month()));
    SetItemText(*this, key, 42, QString::number(Today.day()));
    SetPageNumberItems(*this, 2);
    SetItemText(*this, key, 98, masterNo_);
    // Class name and kind come from the class row found for the page; when none is found they
    // print blank.
    SetItemText(*this, key, 127, classFound_ ? classes_->FieldByName("fMei").AsString() : QString());
    SetItemText(*this, key, 128, classFound_ ? classes_->FieldByName("fHinsyu").AsString() : QString());
    // Printed as items in the range over items in the master, e.g. "250/1200".
    SetItemText(*this, key, 131, QString::number(rangeCount_) + QLatin1Char('/') + QString::number(masterCount_));
    SetItemText(*this, key, 132, masterName_);
}

void TFrmQr4::PrintItemLine(int y, bool inGroup) {
    const int e = Page.PgDetailNo[EffectiveLayout()];
    // Each line is cleared first, so empty lines carry nothing from the item before.
    ClearDetailItems(*this, QStringLiteral("KPr2"), true);
    SetItemText(*this, 20 + e, 24, QString::number(LCnt));
    if (inGroup) FillItemLine(e);
    DrawDetailRow(y);
}

void TFrmQr4::SetNumItem(int key, int item, const char* field) {
    const db::Field& f = items_->FieldByName(QString::fromLatin1(field));
    // The value is rounded to fixed point times 10000, e.g. 12.345 gives 123450; with rTan0 equal
    // to 1, a zero prints nothing.
    const int64_t value = f.IsNull() ? 0 : int64_t(std::llround(f.AsFloat() * 10000));
    if (Page.rTan0 == 1 && value == 0) return;
    SetNumPrintItem(*this, key, item, value, Page.rSyousu ? 1 : 0, TanSyo, Page.rSyo0, Page.rTan0);
}

void TFrmQr4::FillItemLine(int e) {
    const int key = 20 + e;
    const auto text = [&](const char* field) { return items_->FieldByName(QString::fromLatin1(field)).AsString(); };
    const auto number = [&](const char* field) {
        const db::Field& f = items_->FieldByName(QString::fromLatin1(field));
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    SetItemText(*this, key, 25, text("fHinban"));
    SetNameItems(*this, e, text("fMei"));
    SetItemText(*this, key, 28, text("fTani"));
    SetNumItem(key, 29, "fTanka");
    SetNumItem(key, 46, "fGenka");
    SetNumItem(key, 325, "fTeika");
    SetNumItem(key, 27, "fHinSu1");
    SetItemText(*this, key, 67, text("fHinsyu"));
    SetItemText(*this, key, 68, text("fCD"));
    const std::pair<int, const char*> rates[] = {
        {129, "fKake1"}, {130, "fKake2"}, {174, "fKake3"}, {175, "fKake4"}, {300, "fKake5"}};
    // Rates print with four decimals, and a zero rate prints blank.
    for (const auto& [item, field] : rates) SetItemText(*this, key, item, FormatFloat("0.0000;;#", number(field)));
    SetItemText(*this, key, 76, FormatFloat("#", number("fRi1")));
    SetItemText(*this, key, 78, FormatFloat("#", number("fRi2")));
    const QString set = text("fSetFlg");
    // Set flags 1 and 2 print their labels; any other value prints blank.
    SetItemText(*this, key, 176, set == QLatin1String("1")   ? QStringLiteral("ｾｯﾄ")
                                 : set == QLatin1String("2") ? QStringLiteral("子品番")
                                                             : QString());
    SetItemText(*this, key, 306, text("fURL"));
    SetItemText(*this, key, 305, text("fTiiki"));
    SetItemText(*this, key, 177, text("fExpCD1"));
    SetItemText(*this, key, 301, text("fExpCD2"));
    SetItemText(*this, key, 277, FormatFloat("0.##;;#", number("fHokyu")));
    try {
        SetLinePicture(*this, e, items_->FieldByName("fImage").AsBytes());
        // The picture is placed after it is set, because its size comes from the picture itself.
        FitPicture(e);
    } catch (const Error&) {
        // A damaged picture leaves the place empty; the list goes on.
    }
}

// The picture of item 293 fitted into its label's box keeping its shape:
// to the box's width when the height then fits, else to its height; at the
// box's right edge for a right-aligned label, centred for a centred one.
void TFrmQr4::FitPicture(int e) {
    auto* picture = Find<TNMImageEx>(QStringLiteral("IPr2") + QString::number(e) + QStringLiteral("293"));
    TNMLabelEx* box = PrintItem(*this, 20 + e, 293);
    if (!picture || !box || picture->Picture().isNull()) return;
    const QSize size = picture->Picture().size();
    const double boxW = box->Size.Width(), boxH = box->Size.Height();
    // Example: for a 200 by 100 box and a 400 by 300 picture, fitting the width gives 200 by 150,
    // which is too high, so the height becomes 100 and the width about 133.
    double w = boxW, h = boxW * size.height() / size.width();
    if (h > boxH) {
        h = boxH;
        w = boxH * size.width() / size.height();
    }
    double left = box->Size.Left();
    // A right-aligned label shifts the picture by the unused width, and a centred label by half of
    // it.
    if (box->Alignment() == taRightJustify) left += boxW - w;
    else if (box->Alignment() == taCenter) left += (boxW - w) / 2;
    // Stretch makes the picture take the computed size instead of its own.
    picture->Stretch = true;
    picture->Size.SetLeft(int16_t(std::lround(left)));
    picture->Size.SetTop(box->Size.Top());
    picture->Size.SetWidth(int16_t(std::lround(w)));
    picture->Size.SetHeight(int16_t(std::lround(h)));
}

void TFrmQr4::PrintPageFooter(int y) {
    // The foot is filled with the same items as the head, under its own key through band 3.
    FillHeadItems(3);
    DrawPageFoot(y);
}

}  // namespace nm
