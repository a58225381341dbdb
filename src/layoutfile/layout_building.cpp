// Shared steps of the layout readers.
#include "layoutfile/layout_building.h"

#include "device/device_mode.h"
#include "layoutfile/layout_styles.h"
#include "layoutobjects/screen_units.h"

#include <algorithm>

namespace nm {

namespace {
// Font sizes outside this range make LayoutFontOf treat the layout as damaged.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 1638;
}  // namespace

// A zero byte and '0' both read as 1, '1' to '9' as their digit (so '5' gives 5), and any other
// byte throws LayoutDamaged.
int ReportDigit(int byte) {
    if (byte == 0) return 1;
    if (byte < '0' || byte > '9') throw LayoutDamaged();
    return byte == '0' ? 1 : byte - '0';
}

// A negative height throws LayoutDamaged; any other value is returned narrowed to int.
int BandHeight(int64_t tenths) {
    if (tenths < 0) throw LayoutDamaged();
    return int(tenths);
}

// Codes 0 to 7 take a paper number from the table by paper % 4, so 5 gives 9 just as 1 does, and 4
// to 7 also turn landscape on. Codes 8 and 9 set 256 with a width of 10 or 15 inches and a height
// of 11, 10 uses the user sizes, and other codes keep the size but clear landscape.
void SetPaperFromCode(TPageModel& page, int paper, int userWidth, int userLength) {
    static const int kNumbers[] = {13, 9, 12, 8};
    if (paper >= 0 && paper <= 7) {
        page.Qr0_Page_PaperSize = kNumbers[paper % 4];
    } else if (paper == 8 || paper == 9) {
        page.Qr0_Page_PaperSize = 256;
        page.Qr0_Width = (paper == 8 ? 10 : 15) * kScreenPixelsPerInch;
        page.Qr0_Height = 11 * kScreenPixelsPerInch;
    } else if (paper == 10) {
        page.Qr0_Page_PaperSize = 256;
        page.Qr0_Page_Width = userWidth;
        page.Qr0_Page_Length = userLength;
    }
    page.Landscape = paper >= 4 && paper <= 7;
}

// With no printer in the context the page is left as read; otherwise PrinterLandscape is kept
// equal to the forced orientation.
void ForceLayoutOrientation(TPageModel& page, const LayoutLoadContext& context) {
    if (!context.printer) return;
    page.Landscape = ForceOrientation(page.Landscape, context.followPrinter, *context.printer);
    page.PrinterLandscape = page.Landscape;
}

LayoutFont LayoutFontOf(const QString& name, int64_t size, int style, uint32_t color) {
    if (size < kMinFontSize || size > kMaxFontSize) throw LayoutDamaged();
    LayoutFont f;
    f.Name = name;
    f.Size = int(size);
    // Only the low four style bits are kept.
    f.Style = style & 0x0F;
    f.Color = LayoutColor(color);
    return f;
}

namespace {

// The new label shares the original's parent, is named after it plus the suffix, and copies its
// alignment, font and geometry under a blank caption.
TNMLabelEx* Companion(const TNMLabelEx& label, QChar suffix, bool copySize) {
    auto* c = new TNMLabelEx(label.parentWidget());
    c->setObjectName(label.objectName() + suffix);
    c->Transparent = true;
    c->SetCaption(" ");
    c->SetAlignment(label.Alignment());
    c->SetFont(label.Font());
    c->setGeometry(label.geometry());
    if (copySize) c->Size = label.Size;
    return c;
}

}  // namespace

void AddCompanions(TNMLabelEx& label, int item, const TPageModel& page,
                   const LayoutLoadContext& context, bool copySize) {
    // Items 29 and 30 always get a 'C' companion; item 29 gets no second one below.
    if (item == 29 || item == 30) Companion(label, 'C', copySize);
    static const int kFraction[] = {27, 29, 45, 46, 69, 71, 106};
    if (!page.rSyousu || label.Alignment() != taRightJustify ||
        std::find(std::begin(kFraction), std::end(kFraction), item) == std::end(kFraction))
        return;
    // Only right-aligned fraction items on a page with rSyousu set and a nonzero decimal count go
    // on to get fraction companions.
    const bool quantity = item == 27 || item == 45 || item == 69;
    const int decimals = quantity ? context.suSyo : context.tanSyo;
    if (decimals == 0) return;
    if (item != 29) {
        TNMLabelEx* c = Companion(label, 'C', true);
        c->SetMAuto(label.MAuto());
        c->SetShowYen(label.ShowYen());
        c->SetShowKanma(label.ShowKanma());
        c->SetFontSpace(label.FontSpace());
    }
    TNMLabelEx* b = Companion(label, 'B', true);
    // Room for the point and the fraction digits, measured in the label's
    // font on the form's (screen) canvas and kept in 0.1 mm for printing.
    DrawingDevice& screen = ScreenMeasureDevice();
    SelectLayoutFont(screen, label.Font());
    // A quantity with 2 decimals measures ".00" and with 5 measures ".000", since at most three
    // digits are kept; other items measure at most ".0".
    const QString digits = quantity ? QStringLiteral(".000").left(std::min(decimals, 3) + 1)
                                    : QStringLiteral(".0").left(std::min(decimals, 1) + 1);
    const int w = RoundHalfAway(PixelsToMm(screen.TextWidth(digits)) * 10.0L);
    // An auto-sized label gives the room up by moving its left edge, any other by narrowing; 'B'
    // then starts at the label's new right edge with width w.
    if (label.MAuto()) label.Size.SetLeft(int16_t(label.Size.Left() - w));
    else label.Size.SetWidth(int16_t(label.Size.Width() - w));
    b->Size = label.Size;
    b->Size.SetLeft(int16_t(label.Size.Left() + label.Size.Width()));
    b->Size.SetWidth(int16_t(w));
}

void RaiseInDrawingOrder(TLayoutForm& form, bool gridsFirst, int from) {
    QStringList order = form.DrawOrder;
    auto swapPrefix = [](QString& e, const QString& a, const QString& b) {
        const int at = e.indexOf(a);
        if (at >= 0) e.replace(at, a.size(), b);
    };
    // While sorting, "MPr" becomes "APr" so those entries come first in the case-insensitive
    // order, and is restored afterwards.
    if (gridsFirst) for (QString& e : order) swapPrefix(e, "MPr", "APr");
    std::stable_sort(order.begin(), order.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (gridsFirst) for (QString& e : order) swapPrefix(e, "APr", "MPr");
    form.DrawOrder = order;
    // Entries from `from` on are raised in sorted order, leading digits stripped, with their 'B'
    // and 'C' companions, so later entries end up drawn on top.
    for (int i = from; i < order.size(); ++i) {
        QString name = order[i];
        while (!name.isEmpty() && name[0].isDigit()) name.remove(0, 1);
        for (const QString& n : {name, name + "B", name + "C"})
            if (QWidget* w = form.Find(n)) w->raise();
    }
}

void SetLayoutTwoFlags(TLayoutForm& form) {
    TPageModel& page = form.Page;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // Characters 3 and 4 of each child's name pick the flag, and Page2Flg is set when any flag
        // is.
        const QString code = w->objectName().mid(3, 2);
        if (code == "12") page.Pg2HFlg = true;
        if (code == "42") page.Pg2CFlg = true;
        if (code == "22") page.Pg2DFlg = true;
        if (code == "32") page.Pg2FFlg = true;
    }
    page.Page2Flg = page.Pg2HFlg || page.Pg2CFlg || page.Pg2DFlg || page.Pg2FFlg;
}

bool CheckDetailRows(const TPageModel& page, QString* error) {
    for (int l = 1; l <= 7; ++l) {
        // Slot 1 may be zero but slots 2 to 7 must be positive; the message is written only when
        // `error` is given.
        if (page.PgGyo[l] < 0 || (l >= 2 && page.PgGyo[l] == 0)) {
            if (error)
                *error = QStringLiteral("レイアウトの明細行数が正しくありません。\r\n明細を印刷する行がありません。");
            return false;
        }
    }
    return true;
}

}  // namespace nm
