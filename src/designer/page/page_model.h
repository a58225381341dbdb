// The page of the layout being designed, as one plain value: the page
// dialog's settings with their defaults, the layout table KouGrd1 and the
// page fields in 0.1 mm that the surface, the layout writer and the preview
// read. The page dialog edits it, the layout codec reads and writes it; no
// widget holds any of it. The routines below lay the page and the bands
// out from the settings, as the dialog's OK does.
#pragma once

#include "layoutfile/printitems/print_item_catalog.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace nm::designer {

// Report kinds (RepKind).
enum RepKinds : int {
    kEstimate = 1, kMaterialSummary = 2, kCostBreakdown = 3, kItemMasterList = 4,
    kPurchaseOrder = 5, kEstimateList = 6, kMaterialTakeOff = 7,
};

// Paper choices of cPgSize, in list order.
enum PaperChoice : int {
    kB5, kA4, kB4, kA3, kB5Landscape, kA4Landscape, kB4Landscape, kA3Landscape,
    kInch10x11, kInch15x11, kCustomPaper,
};
QStringList PaperNames();

// Columns of the layout table.
enum KouColumn : int {
    kKouName = 0, kKouHead = 1, kKouColumnHead = 2, kKouDetail = 3, kKouFoot = 4, kKouRows = 5,
    kKouAuto = 6,
};
using KouRow = std::array<QString, 7>;

struct TDesignPage {
    // Tab "用紙".
    int paper = kA4;                            // cPgSize
    QString customWidth, customHeight;          // ePgWidth, ePgHeigh (mm)
    std::array<QString, 4> margins{"10", "10", "10", "10"};  // eYohaku1-4: left, top, right, bottom
    QString pgSta = "1", pgInt = "1";           // ePgSta, ePgInt
    int pageNumberStyle = 0;                    // Combo2: "標準", "(1)", "-1-"
    bool columnHeader = true;                   // CbGHead
    // The layout table, row = layout - 1.
    std::array<KouRow, 7> KouGrd1{KouRow{"1. かがみ（１ページ目）", "40", "10", "10", "10", "5", ""},
                                  KouRow{"2. 明細（２ページ目）", "20", "10", "10", "10", "5", ""}};
    // Tab "明細".
    QString jiyoM1, jiyoM2, zenM1, repStr;      // eJiyoM1, eJiyoM2, eZenM1, eRepStr
    int ymdFormat = 1;                          // rYMD1: 0 yyyy, 1 yy, 2 era, 3 month and day
    QString dateSeparator = "/";                // EdKugiri
    // Tab "数値": item indexes of the radio groups.
    int rSu1 = 0, rSyou0 = 1, rSu0 = 1, rTan0 = 1, rKin0 = 1;
    bool alignPoints = false;                   // cSyouSu
    // Tab "見積文字": eMisM1-3, eSeiM1-3, eTaM1-3.
    std::array<QString, 9> documentTexts;
    // Tab "その他".
    int titleMode = 0;                          // rBtn1-3
    QString title2 = "内訳明細書";              // eTitle2
    bool ruiKuLastPage = false;                 // cRuiKu

    // The page fields, 0.1 mm (set by SetPageLayout and SetBandLayout).
    int Qr1_Page_LeftMargin = 0, Qr1_Page_TopMargin = 0, Qr1_Page_RightMargin = 0,
        Qr1_Page_BottomMargin = 0;
    int QRBand1_Size_Height = 0, QRBand2_Size_Height = 0, QRBand3_Size_Height = 0,
        QRBand4_Size_Height = 0;
    int Qr1_Page_Width = 0, Qr1_Page_Length = 0;
    int Qr1_Width = 0, Qr1_Height = 0;
    bool Qr1_Page_Landscape = false;            // Qr1_Page_Orientation, Qr1_PrinterSettings_Orientation
    int Qr1_Page_PaperSize = 9;                 // platform paper number
    int Qr1_PrinterSettings_FirstPage = 0, Qr1_PrinterSettings_LastPage = 0;

    bool LayoutUsed(int layout) const { return !KouGrd1[layout - 1][kKouName].isEmpty(); }
    bool operator==(const TDesignPage&) const = default;
};

// Millimetre texts as 0.1 mm, read exactly from their digits: band heights
// truncated (12.34 gives 123), other lengths rounded half away from zero
// (12.35 gives 124). Empty or unreadable text gives 0.
int TenthsTruncated(const QString& millimetres);
int TenthsRounded(const QString& millimetres);
// The same rounded half to even on the hundredths (12.25 gives 122).
int TenthsRoundedToEven(const QString& millimetres);

// Paper, orientation and margins from the settings into the page fields.
void SetPageLayout(TDesignPage& page);
// The band heights of the layout into the page fields; nothing when the
// layout is not in use.
void SetBandLayout(TDesignPage& page, int layout, int repKind);
// The entries of the dialog's layout list: layouts 1 and 2, and for report
// kinds 1 and 3 the layouts 3 to 7 ("n. name" or "n. 未使用").
QStringList SetKaisouMei(const TDesignPage& page, int repKind);

// A layout menu item's caption and state.
struct LayoutMenuItem {
    QString caption;
    bool enabled = false;
};
// The menu items MnPg3 to MnPg7 (index 0 is layout 3).
std::array<LayoutMenuItem, 5> SetKaisouMenu(const TDesignPage& page);

// The settings that print items' sample texts depend on.
printitems::SampleSettings SampleSettingsOf(const TDesignPage& page, int repKind);

// New: layouts 3 to 7 emptied; paper, margins and layouts 1 and 2 kept.
void ClearSelectableLayouts(TDesignPage& page);

// The surface as laid out for one layout, in screen pixels: the paper, the
// bands on it (relative to the paper) and the marks of the ruler strip.
struct BandPlace {
    int top = 0, height = 0;
    bool shown = false;
};
struct SurfaceLayout {
    int paperWidth = 0, paperHeight = 0;
    int bandLeft = 0, bandWidth = 0;
    // Page Header, Detail, Page Footer, Column Header, as the bands number.
    BandPlace header, detail, footer, columnHeader;
    bool detailEnabled = false;
    std::optional<int> markL1;  // the dotted line's y in the Detail band
    int footerBottom = 0;
};
// Geometry of the paper alone, and of the bands when the layout is in use.
SurfaceLayout PaperLayout(const TDesignPage& page, int pixelsPerInch);
std::optional<SurfaceLayout> BandLayoutOf(const TDesignPage& page, int layout, int repKind,
                                          int pixelsPerInch);

}  // namespace nm::designer
