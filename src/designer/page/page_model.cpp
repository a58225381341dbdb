// The page model's layout routines (see page_model.h).
#include "designer/page/page_model.h"

#include "layoutobjects/screen_units.h"

namespace nm::designer {

namespace {

// Entries follow PaperChoice order, because SetPageLayout indexes kPapers by page.paper; width and
// height are 0.1 mm, code goes to Qr1_Page_PaperSize and landscape to Qr1_Page_Landscape.
struct Paper {
    const char* name;
    int width, height;  // 0.1 mm
    int code;
    bool landscape;
};

// B5 and B4 are the JIS sizes.
constexpr Paper kPapers[] = {
    {"B5 182 x 257 mm", 1820, 2570, 13, false}, {"A4 210 x 297 mm", 2100, 2970, 9, false},
    {"B4 257 x 364 mm", 2570, 3640, 12, false}, {"A3 297 x 420 mm", 2970, 4200, 8, false},
    {"B5 (横) 257 x 182 mm", 2570, 1820, 13, true}, {"A4 (横) 297 x 210 mm", 2970, 2100, 9, true},
    {"B4 (横) 364 x 257 mm", 3640, 2570, 12, true}, {"A3 (横) 420 x 297 mm", 4200, 2970, 8, true},
    {"10 x 11 ｲﾝﾁ", 2540, 2794, 256, false}, {"15 x 11 ｲﾝﾁ", 3810, 2794, 256, false},
    {"ｶｽﾀﾑ", 0, 0, 256, false},
};

// Thousandths of a millimetre read from "digits[.digits]"; nullopt otherwise.
std::optional<long long> Thousandths(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    long long whole = 0;
    int fraction = 0, fractionDigits = 0;
    bool point = false, digits = false;
    for (QChar c : t) {
        // Only the first "." is taken as the point; a second one falls to the refusing branch, as
        // does any character that is not an ASCII digit.
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            const int d = c.unicode() - '0';
            if (!point) {
                // Once the whole part passes 100000000, a further digit refuses the text, which
                // keeps whole * 1000 well inside long long.
                if (whole > 100000000) return std::nullopt;
                whole = whole * 10 + d;
            } else if (fractionDigits < 3) {
                // Digits after the third decimal are read but dropped, so "1.23456" counts as 1234
                // thousandths.
                fraction = fraction * 10 + d;
                ++fractionDigits;
            }
        } else {
            return std::nullopt;
        }
    }
    // A lone "." has no digits and is refused; "5." and ".5" are read as 5000 and 500.
    if (!digits) return std::nullopt;
    while (fractionDigits < 3) fraction *= 10, ++fractionDigits;
    // The fraction is scaled to three digits first: "12.3" gives 300, so 12 * 1000 + 300 = 12300.
    return whole * 1000 + fraction;  // thousandths
}

// Only an upper cap is needed, since Thousandths reads no sign and never yields a negative value.
int Clamped(long long tenths) { return tenths > 65535 ? 65535 : static_cast<int>(tenths); }

// Tenths of a millimetre become millimetres before the conversion at the given pixels per inch.
int Pixels(int ppi, int tenths) { return MmToPixels(ppi, tenths / 10.0L); }

}  // namespace

QStringList PaperNames() {
    QStringList names;
    for (const Paper& p : kPapers) names << QString::fromUtf8(p.name);
    return names;
}

int TenthsTruncated(const QString& millimetres) {
    const auto thousandths = Thousandths(millimetres);
    // Truncation on the tenths: "12.34" is 12340 thousandths, and 12340 / 100 = 123.
    return thousandths ? Clamped(*thousandths / 100) : 0;
}

int TenthsRounded(const QString& millimetres) {
    const auto thousandths = Thousandths(millimetres);
    // Half away from zero on the hundredths: 12.35 is 124, 12.349 is 123.
    return thousandths ? Clamped((*thousandths / 10 + 5) / 10) : 0;
}

int TenthsRoundedToEven(const QString& millimetres) {
    const auto thousandths = Thousandths(millimetres);
    if (!thousandths) return 0;
    long long tenths = *thousandths / 100;
    const long long rest = *thousandths % 100;
    // Only an exact half goes to the even neighbour: "12.35" gives tenths 123 and rest 50, and 123
    // is odd, so the result is 124.
    if (rest > 50 || (rest == 50 && tenths % 2 != 0)) ++tenths;
    return Clamped(tenths);
}

void SetPageLayout(TDesignPage& page) {
    // A paper index outside the list falls back to the A4 entry, but page.paper itself is left
    // unchanged, so only an exact kCustomPaper takes its size from the texts below.
    const Paper& paper = kPapers[page.paper >= 0 && page.paper <= kCustomPaper ? page.paper : kA4];
    int width = paper.width, height = paper.height;
    // The custom entry's table size is 0 x 0; only its code and orientation are used here.
    if (page.paper == kCustomPaper) {
        width = TenthsRounded(page.customWidth);
        height = TenthsRounded(page.customHeight);
    }
    page.Qr1_Page_PaperSize = paper.code;
    page.Qr1_Page_Landscape = paper.landscape;
    page.Qr1_Page_LeftMargin = TenthsRounded(page.margins[0]);
    page.Qr1_Page_TopMargin = TenthsRounded(page.margins[1]);
    page.Qr1_Page_RightMargin = TenthsRounded(page.margins[2]);
    page.Qr1_Page_BottomMargin = TenthsRounded(page.margins[3]);
    page.Qr1_Width = page.Qr1_Page_Width = width;
    page.Qr1_Height = page.Qr1_Page_Length = height;
}

void SetBandLayout(TDesignPage& page, int layout, int repKind) {
    // An empty name marks a layout as unused; then every band field keeps its earlier value.
    if (layout < 1 || layout > 7 || !page.LayoutUsed(layout)) return;
    const KouRow& row = page.KouGrd1[layout - 1];
    page.QRBand1_Size_Height = TenthsTruncated(row[kKouHead]);
    page.QRBand2_Size_Height = TenthsTruncated(row[kKouDetail]);
    page.QRBand3_Size_Height = TenthsTruncated(row[kKouFoot]);
    // With CbGHead off the column header height is 0, whatever the row holds.
    page.QRBand4_Size_Height = page.columnHeader ? TenthsTruncated(row[kKouColumnHead]) : 0;
    // Text that toInt cannot read gives 0 rows, which clears the Detail band height.
    const int rows = row[kKouRows].toInt();
    // For estimates and purchase orders the Detail band spans all rows, computed from thousandths
    // so a fractional row height is not truncated first: 5 rows of "10.25" gives 5 * 10250 / 100 =
    // 512.
    if (rows == 0)
        page.QRBand2_Size_Height = 0;
    else if (repKind == kEstimate || repKind == kPurchaseOrder)
        page.QRBand2_Size_Height = Clamped(rows * Thousandths(row[kKouDetail]).value_or(0) / 100);
}

QStringList SetKaisouMei(const TDesignPage& page, int repKind) {
    // Layouts 1 and 2 show their stored name as it is; only layouts 3 to 7 get a number prefix.
    QStringList entries{page.KouGrd1[0][kKouName], page.KouGrd1[1][kKouName]};
    if (repKind != kEstimate && repKind != kCostBreakdown) return entries;
    for (int layout = 3; layout <= 7; ++layout) {
        const QString& name = page.KouGrd1[layout - 1][kKouName];
        entries << QStringLiteral("%1. %2").arg(layout).arg(name.isEmpty() ? QStringLiteral("未使用") : name);
    }
    return entries;
}

std::array<LayoutMenuItem, 5> SetKaisouMenu(const TDesignPage& page) {
    std::array<LayoutMenuItem, 5> items;
    for (int layout = 3; layout <= 7; ++layout) {
        const QString& name = page.KouGrd1[layout - 1][kKouName];
        // "&%1" makes the layout number the menu accelerator; an unnamed layout's item is
        // disabled.
        items[layout - 3] = {QStringLiteral("%1. %2(&%1)").arg(layout).arg(name.isEmpty() ? QStringLiteral("未使用") : name),
                             !name.isEmpty()};
    }
    return items;
}

printitems::SampleSettings SampleSettingsOf(const TDesignPage& page, int repKind) {
    printitems::SampleSettings settings;
    settings.pageNumberStyle = page.pageNumberStyle;
    settings.estimateTexts = {page.documentTexts[0], page.documentTexts[1], page.documentTexts[2]};
    settings.dateFormat = page.ymdFormat;
    settings.dateSeparator = page.dateSeparator;
    settings.repKind = repKind;
    return settings;
}

void ClearSelectableLayouts(TDesignPage& page) {
    // Rows 2 to 6 are layouts 3 to 7.
    for (int row = 2; row < 7; ++row) page.KouGrd1[row] = KouRow{};
}

SurfaceLayout PaperLayout(const TDesignPage& page, int ppi) {
    SurfaceLayout s;
    s.paperWidth = Pixels(ppi, page.Qr1_Width);
    s.paperHeight = Pixels(ppi, page.Qr1_Height);
    s.bandLeft = Pixels(ppi, page.Qr1_Page_LeftMargin);
    // The band starts at the left margin and spans the paper width less both side margins.
    s.bandWidth = Pixels(ppi, page.Qr1_Width - page.Qr1_Page_LeftMargin - page.Qr1_Page_RightMargin);
    return s;
}

std::optional<SurfaceLayout> BandLayoutOf(const TDesignPage& page, int layout, int repKind, int ppi) {
    if (layout < 1 || layout > 7 || !page.LayoutUsed(layout)) return std::nullopt;
    const KouRow& row = page.KouGrd1[layout - 1];
    SurfaceLayout s = PaperLayout(page, ppi);
    // Band heights come from the page fields last stored by SetBandLayout, not from the row, so
    // they show the state of the last OK.
    s.header = {Pixels(ppi, page.Qr1_Page_TopMargin), Pixels(ppi, page.QRBand1_Size_Height), true};
    int below = s.header.top + s.header.height;
    if (page.columnHeader) {
        s.columnHeader = {below, Pixels(ppi, page.QRBand4_Size_Height), true};
        below += s.columnHeader.height;
    } else {
        s.columnHeader = {below, 0, false};
    }
    const int rowHeight = Pixels(ppi, TenthsTruncated(row[kKouDetail]));
    if (row[kKouRows].toInt() != 0) {
        s.detailEnabled = true;
        s.detail = {below, rowHeight, true};
        // For these kinds markL1 marks the end of the first row inside the Detail band, while the
        // band itself takes the full multi-row height.
        if (repKind == kEstimate || repKind == kPurchaseOrder) {
            s.markL1 = rowHeight;
            s.detail.height = Pixels(ppi, page.QRBand2_Size_Height);
        }
    } else {
        // A disabled Detail band has zero height, so the footer sits directly below the header or
        // column header.
        s.detail = {below, 0, false};
    }
    s.footer = {s.detail.top + s.detail.height, Pixels(ppi, page.QRBand3_Size_Height), true};
    s.footerBottom = s.footer.top + s.footer.height;
    return s;
}

}  // namespace nm::designer
