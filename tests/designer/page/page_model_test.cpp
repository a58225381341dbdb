// The page model: its defaults, the page and band layout from the settings
// and the layout list and menu, read from the one value the page dialog and
// the layout codec share.
#include "designer/page/page_model.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

using namespace nm::designer;

// With the defaults this is a fresh page, laid out for layout 1 of an estimate. The page layout is
// set first, then the band layout of `layout`.
TDesignPage LaidOut(TDesignPage page = {}, int layout = 1, int repKind = kEstimate) {
    SetPageLayout(page);
    SetBandLayout(page, layout, repKind);
    return page;
}

// "12.35" truncates to 123 and rounds to 124. An exact half, as in "10.25", rounds to even (102)
// in the third function, while "10.251" is above half and gives 103. Texts that are not numbers
// give 0, and "9999999" stops at 65535.
TEST(PageModel, MillimetreTextsAsTenths) {
    struct Case {
        const char* text;
        int truncated, rounded, even;
    };
    const Case cases[] = {{"12.34", 123, 123, 123}, {"12.35", 123, 124, 124}, {"2.3", 23, 23, 23},
                          {"4.35", 43, 44, 44},     {"10", 100, 100, 100},    {"0.05", 0, 1, 0},
                          {".5", 5, 5, 5},          {"7.", 70, 70, 70},       {"", 0, 0, 0},
                          {"abc", 0, 0, 0},         {"1.2.3", 0, 0, 0},       {".", 0, 0, 0},
                          {"9999999", 65535, 65535, 65535},
                          {"10.25", 102, 103, 102}, {"10.251", 102, 103, 103}, {"10.15", 101, 102, 102}};
    for (const Case& c : cases) {
        EXPECT_EQ(TenthsTruncated(c.text), c.truncated) << c.text;
        EXPECT_EQ(TenthsRounded(c.text), c.rounded) << c.text;
        EXPECT_EQ(TenthsRoundedToEven(c.text), c.even) << c.text;
    }
}

TEST(PageModel, FreshStartIsA4WithTheDialogsDefaults) {
    const TDesignPage page = LaidOut();
    // 9 is the code PaperTable also expects for kA4Landscape.
    EXPECT_EQ(page.Qr1_Page_PaperSize, 9);
    EXPECT_FALSE(page.Qr1_Page_Landscape);
    EXPECT_EQ(page.Qr1_Width, 2100);
    EXPECT_EQ(page.Qr1_Page_Length, 2970);
    EXPECT_EQ(page.Qr1_Page_LeftMargin, 100);
    EXPECT_EQ(page.Qr1_Page_BottomMargin, 100);
    EXPECT_EQ(page.QRBand1_Size_Height, 400);
    EXPECT_EQ(page.QRBand4_Size_Height, 100);
    // 5 rows × 10 mm = 50 mm, which is 500 tenths.
    EXPECT_EQ(page.QRBand2_Size_Height, 500);  // 5 rows of 10 mm
    EXPECT_EQ(page.QRBand3_Size_Height, 100);
    EXPECT_EQ(page.KouGrd1[1][kKouHead], "20");
    for (int row = 2; row < 7; ++row) EXPECT_TRUE(page.KouGrd1[row][kKouName].isEmpty());

    // At 96 ppi 210 mm is 794 px and 10 mm is 38 px (37.8 rounded). The bands follow one under
    // another: 38 + 151 = 189, then 189 + 38 = 227, 227 + 189 = 416 and 416 + 38 = 454.
    const auto s = BandLayoutOf(page, 1, kEstimate, 96);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->paperWidth, 794);
    EXPECT_EQ(s->paperHeight, 1123);
    EXPECT_EQ(s->bandLeft, 38);
    EXPECT_EQ(s->bandWidth, 718);
    EXPECT_EQ(s->header.top, 38);
    EXPECT_EQ(s->header.height, 151);
    EXPECT_EQ(s->columnHeader.top, 189);
    EXPECT_EQ(s->columnHeader.height, 38);
    EXPECT_EQ(s->detail.top, 227);
    EXPECT_EQ(s->detail.height, 189);
    EXPECT_EQ(s->markL1, 38);
    EXPECT_EQ(s->footer.top, 416);
    EXPECT_EQ(s->footer.height, 38);
    EXPECT_EQ(s->footerBottom, 454);
}

TEST(PageModel, PaperTable) {
    struct Case {
        int paper;
        int width, height, code;
        bool landscape;
    };
    const Case cases[] = {{kB5, 1820, 2570, 13, false},          {kB4, 2570, 3640, 12, false},
                          {kA3, 2970, 4200, 8, false},           {kB5Landscape, 2570, 1820, 13, true},
                          {kB4Landscape, 3640, 2570, 12, true},  {kA4Landscape, 2970, 2100, 9, true},
                          {kInch10x11, 2540, 2794, 256, false},  {kInch15x11, 3810, 2794, 256, false},
                          {kCustomPaper, 2505, 1000, 256, false}};
    for (const Case& c : cases) {
        TDesignPage page;
        page.paper = c.paper;
        page.customWidth = "250.45";
        page.customHeight = "100";
        // Each paper shares these margins: "12.35" rounds to 124, "" gives 0 and "5" gives 50.
        page.margins = {"12.35", "", "0", "5"};
        SetPageLayout(page);
        EXPECT_EQ(page.Qr1_Width, c.width) << c.paper;
        EXPECT_EQ(page.Qr1_Page_Width, c.width) << c.paper;
        EXPECT_EQ(page.Qr1_Height, c.height) << c.paper;
        EXPECT_EQ(page.Qr1_Page_Length, c.height) << c.paper;
        EXPECT_EQ(page.Qr1_Page_PaperSize, c.code) << c.paper;
        EXPECT_EQ(page.Qr1_Page_Landscape, c.landscape) << c.paper;
        EXPECT_EQ(page.Qr1_Page_LeftMargin, 124);
        EXPECT_EQ(page.Qr1_Page_TopMargin, 0);
        EXPECT_EQ(page.Qr1_Page_BottomMargin, 50);
    }
}

TEST(PageModel, BandsByRowsColumnHeaderAndReportKind) {
    // No detail rows: the Detail band, its mark and the row line are gone.
    TDesignPage noRows;
    noRows.KouGrd1[0][kKouRows] = "0";
    noRows = LaidOut(noRows);
    EXPECT_EQ(noRows.QRBand2_Size_Height, 0);
    auto s = BandLayoutOf(noRows, 1, kEstimate, 96);
    EXPECT_FALSE(s->detail.shown);
    EXPECT_FALSE(s->detailEnabled);
    EXPECT_EQ(s->detail.height, 0);
    EXPECT_FALSE(s->markL1);
    // With no rows the footer starts right under the column header, at 227.
    EXPECT_EQ(s->footer.top, 227);

    // Column header not used: hidden, 0 high, the Detail band under the Page Header.
    TDesignPage noColumnHeader;
    noColumnHeader.columnHeader = false;
    noColumnHeader = LaidOut(noColumnHeader);
    EXPECT_EQ(noColumnHeader.QRBand4_Size_Height, 0);
    s = BandLayoutOf(noColumnHeader, 1, kEstimate, 96);
    EXPECT_FALSE(s->columnHeader.shown);
    EXPECT_EQ(s->columnHeader.height, 0);
    // 189 is the point where the column header began in the default layout.
    EXPECT_EQ(s->detail.top, 189);

    // The row line and rows x row height only for estimates and purchase orders.
    for (int kind = kEstimate; kind <= kMaterialTakeOff; ++kind) {
        const TDesignPage page = LaidOut({}, 1, kind);
        const bool rows = kind == kEstimate || kind == kPurchaseOrder;
        s = BandLayoutOf(page, 1, kind, 96);
        // For the other report kinds the Detail band is one 10 mm row: 100 tenths, 38 px.
        EXPECT_EQ(page.QRBand2_Size_Height, rows ? 500 : 100) << kind;
        EXPECT_EQ(s->detail.height, rows ? 189 : 38) << kind;
        EXPECT_EQ(s->markL1.has_value(), rows) << kind;
    }

    // Band heights truncate; an estimate's Detail band is rows x the row's text.
    TDesignPage odd;
    // The row reads name, header, column header, detail row, footer, rows, automatic flag. The
    // header "12.34" gives 123, the column header "2.3" gives 23 and the footer "7." gives 70.
    odd.KouGrd1[0] = {"1. x", "12.34", "2.3", "4.35", "7.", "3", ""};
    odd = LaidOut(odd);
    EXPECT_EQ(odd.QRBand1_Size_Height, 123);
    EXPECT_EQ(odd.QRBand4_Size_Height, 23);
    EXPECT_EQ(odd.QRBand2_Size_Height, 130);  // 3 x 4.35 = 13.05 mm
    EXPECT_EQ(odd.QRBand3_Size_Height, 70);
}

TEST(PageModel, LayoutNotInUseLeavesTheBandsAsTheyAre) {
    TDesignPage page = LaidOut();
    const TDesignPage before = page;
    // Layout 3 has no name, so SetBandLayout changes nothing and BandLayoutOf returns an empty
    // optional.
    SetBandLayout(page, 3, kEstimate);
    EXPECT_EQ(page, before);
    EXPECT_FALSE(BandLayoutOf(page, 3, kEstimate, 96));
}

TEST(PageModel, LayoutListAndMenu) {
    TDesignPage page;
    // Rows 2 and 5 are layouts 3 and 6.
    page.KouGrd1[2][kKouName] = "工事A";
    page.KouGrd1[5][kKouName] = "末尾";
    const QStringList all{"1. かがみ（１ページ目）", "2. 明細（２ページ目）", "3. 工事A", "4. 未使用",
                          "5. 未使用",             "6. 末尾",             "7. 未使用"};
    EXPECT_EQ(SetKaisouMei(page, kEstimate), all);
    EXPECT_EQ(SetKaisouMei(page, kCostBreakdown), all);
    for (int kind : {kMaterialSummary, kItemMasterList, kPurchaseOrder, kEstimateList, kMaterialTakeOff})
        EXPECT_EQ(SetKaisouMei(page, kind), all.mid(0, 2)) << kind;

    // The menu starts at layout 3, so menu[0] is layout 3; entries with no name are disabled.
    const auto menu = SetKaisouMenu(page);
    EXPECT_EQ(menu[0].caption, "3. 工事A(&3)");
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_EQ(menu[1].caption, "4. 未使用(&4)");
    EXPECT_FALSE(menu[1].enabled);
    EXPECT_EQ(menu[3].caption, "6. 末尾(&6)");
    EXPECT_EQ(menu[4].caption, "7. 未使用(&7)");

    TDesignPage cleared = page;
    cleared.KouGrd1[0][kKouHead] = "33";
    // Only rows 2 to 6 are emptied; layouts 1 and 2 keep their values, including the edited
    // header.
    ClearSelectableLayouts(cleared);
    EXPECT_EQ(cleared.KouGrd1[0][kKouHead], "33");
    EXPECT_EQ(cleared.KouGrd1[1], page.KouGrd1[1]);
    for (int row = 2; row < 7; ++row) EXPECT_EQ(cleared.KouGrd1[row], KouRow{});
}

}  // namespace
}  // namespace nm::test
