// The A4 landscape workbooks, with the detail in a column of its own
// (paper 0) and without (paper 1): the cover's cells, the page blocks row by
// row, the rules and merges of a block, and the item names.
#include "app/excel/estimate_cover.h"
#include "app/excel/estimate_sheet.h"
#include "app/excel/excel_fixture.h"
#include "app/excel/paper_layouts.h"
#include "platform/workbook/workbook.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace nm;
using namespace nm::test;

namespace {

using xlsx::Line;

// Builds an estimate holding one item numbered kouNo, with the given count of lines made by
// ItemOf.
ExcelEstimate OneItem(int lines, int kouNo = 1) {
    ExcelEstimate e;
    e.items.push_back(ItemOf(kouNo, lines, QStringLiteral("本館工事")));
    return e;
}

// Heading texts in RowText form, column letter and text. Paper 0 has a detail caption in D; paper
// 1 has none, because its name spans B:D.
const char* const kLandscapeHeadingSplit = "B=名称 D=仕 様 E=数量 F=単位 G=単価 H=金額 J=備考";
const char* const kLandscapeHeading = "B=名称 E=数量 F=単位 G=単価 H=金額 J=備考";

TEST(A4LandscapeCover, CellsHeightsMergesAndRules) {
    // Both papers share the cover layout, so every check runs once for each paper.
    for (const int paper : {0, 1}) {
        SCOPED_TRACE(paper);
        CoverData cover = SampleCover();
        // A postal code is set so that G11 shows it after the 〒 mark.
        cover.company->yubin = QStringLiteral("100-0001");
        const auto book = Write(paper, ExcelEstimate{}, {}, cover);
        const xlsx::Sheet& s = book->sheet(0);
        const std::pair<const char*, const char*> cells[] = {
            {"J1", "P. 1"}, {"D2", "御見積書"}, {"J2", "令和8年12月15日"}, {"B4", "株式会社山田建設"},
            {"B5", "工事部 御中"}, {"I4", "No."}, {"J4", "0012"}, {"B6", "下記の通りお見積り申し上げます。"},
            {"B9", "金　　額"}, {"B10", "消費税"}, {"B11", "合　　計"}, {"H8", "見積課"},
            {"H9", "山田工業株式会社"}, {"H10", "代表 山田"}, {"G11", "〒100-0001"},
            {"H11", "東京都千代田区1-2"}, {"I12", "3階"}, {"H13", "TEL 03-1234-5678"},
            {"J13", "FAX 03-1234-5679"}, {"H14", "担当："}, {"I14", "佐藤"}, {"B18", "工事名"},
            {"C18", "本社改修"}, {"B19", "場所"}, {"C20", "30日"}, {"E18", "備考"}, {"F18", "=A1"},
            {"E20", "支払"}, {"F20", "現金"}};
        for (const auto& [address, text] : cells) EXPECT_EQ(TextAt(s, address), QString::fromUtf8(text)) << address;
        EXPECT_EQ(NumberAt(s, "C11"), 135801);
        EXPECT_EQ(CellAt(s, "D2")->style.fontSizeTenths, 260);
        EXPECT_EQ(CellAt(s, "C11")->style.fontSizeTenths, 200);
        EXPECT_EQ(CellAt(s, "G11")->style.hAlign, xlsx::HAlign::Right);
        EXPECT_EQ(CellAt(s, "J1")->style.hAlign, xlsx::HAlign::Right);
        // Heights of rows 1-17 and 31; without lines row 31 keeps its own.
        const std::map<int, double> heights{{1, 10.5}, {2, 30.75}, {5, 18},   {8, 14.25},
                                            {9, 19.5}, {11, 24},   {17, 21},  {31, 10.5}};
        for (const auto& [row, height] : heights) EXPECT_EQ(s.rowHeights().at(row), height) << row;
        // Row 18 is absent from the map, so it has no height of its own.
        EXPECT_FALSE(s.rowHeights().count(18));
        for (const char* area : {"D2:G2", "B4:D4", "B8:D8", "H8:J8", "H11:J11", "I12:J12", "H13:I13", "I14:J14",
                                 "C18:D18", "C20:D20", "F18:J18", "F20:J20"})
            EXPECT_TRUE(Merged(s, area)) << area;
        // This count is larger than the twelve areas listed above, so seven more merged areas
        // exist on the cover.
        EXPECT_EQ(s.merges().size(), size_t(1 + 5 + 6 + 1 + 6));
        // Rules under the customer, the figures and two condition rows.
        EXPECT_EQ(s.HorizontalEdge(6, 3), Line::Of(1, 3));
        EXPECT_EQ(s.HorizontalEdge(12, 2), Line::Of(1, 2));
        EXPECT_EQ(s.HorizontalEdge(19, 10), Line::Of(2, 2));
        EXPECT_EQ(s.HorizontalEdge(20, 2), Line::Of(2, 2));
        EXPECT_EQ(s.HorizontalEdge(21, 2), Line{});
        // Stamp boxes at 640 points from the left, 248 from the top.
        ASSERT_EQ(s.pictures().size(), size_t(1));
        // 853 and 331 are the 640 and 248 of the comment above, scaled by 4/3 and rounded.
        EXPECT_EQ(s.pictures()[0].xOffset, 853);
        EXPECT_EQ(s.pictures()[0].yOffset, 331);
        // These cells hold text fields, so each carries the "@" number format.
        for (const char* text : {"B4", "B8", "J4", "H8", "H11", "I12", "I14", "C18", "C20", "F18", "F20"})
            EXPECT_EQ(book->numberFormats()[CellAt(s, text)->style.numberFormat], "@") << text;
    }
}

TEST(A4LandscapeCover, WithoutCompanyMergesOrPageNumber) {
    // Under these options the company block and the page number stay empty, and the customer moves
    // to B5 followed by 御中. None of the cover's merged areas or its rule under the customer is
    // written, yet the stamp picture stays.
    CoverData cover = SampleCover();
    cover.tei2.clear();
    cover.company.reset();
    ExcelOptions o;
    o.speed = true;
    o.pageBreak = false;
    o.keisen = false;
    const auto book = Write(0, ExcelEstimate{}, o, cover);
    const xlsx::Sheet& s = book->sheet(0);
    EXPECT_EQ(TextAt(s, "B4"), QString());
    EXPECT_EQ(TextAt(s, "B5"), QStringLiteral("株式会社山田建設 御中"));
    for (const char* empty : {"J1", "H8", "H9", "H10", "G11", "H11", "I12", "H13", "J13"})
        EXPECT_EQ(TextAt(s, empty), QString()) << empty;
    EXPECT_EQ(TextAt(s, "H14"), QStringLiteral("担当："));
    EXPECT_TRUE(s.merges().empty());
    EXPECT_EQ(s.HorizontalEdge(6, 3), Line{});
    EXPECT_EQ(s.pictures().size(), size_t(1));
}

// The cover figures by the tax mode, with the rounding of the header.
TEST(A4LandscapeCover, FiguresByTaxModeAndRounding) {
    struct Case {
        TaxInputs tax;
        double amount, tax_, total;
    };
    // The first value of TaxInputs is zSyori, the second kin and the last zHasu. Mode 1 taxes kin:
    // 1005 at 10 gives 100.5, which becomes 101 with zHasu 1 or 3 and 100 with zHasu 2, and -1005
    // gives -101. Mode 3 treats 1100 as the total at 8 and splits it into 1019+81 or 1018+82,
    // depending on zHasu. Mode 2 takes kin as the total and subtracts the third value, with
    // fifteen-digit figures kept exact. Mode 0 writes zeros.
    const Case cases[] = {
        {{1, 1005, 0, 0, 10, 1}, 1005, 101, 1106},  {{1, 1005, 0, 0, 10, 3}, 1005, 101, 1106},
        {{1, 1005, 0, 0, 10, 2}, 1005, 100, 1105},  {{3, 0, 0, 1100, 8, 1}, 1019, 81, 1100},
        {{3, 0, 0, 1100, 8, 2}, 1018, 82, 1100},    {{0, 1005, 100, 1105, 10, 1}, 0, 0, 0},
        {{1, -1005, 0, 0, 10, 1}, -1005, -101, -1106},
        {{2, 123456789012345, 12345678901234, 0, 10, 1}, 111111110111111, 12345678901234, 123456789012345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tax.zSyori) + " " + std::to_string(c.tax.kin) + " " +
                     std::to_string(c.tax.zHasu));
        CoverData cover = SampleCover();
        cover.tax = c.tax;
        const auto book = Write(1, ExcelEstimate{}, {}, cover);
        EXPECT_EQ(NumberAt(book->sheet(0), "C9"), c.amount);
        EXPECT_EQ(NumberAt(book->sheet(0), "C10"), c.tax_);
        EXPECT_EQ(NumberAt(book->sheet(0), "C11"), c.total);
    }
}

// Sets a caption for a brought-forward row placed at the top of each later page.
ExcelOptions WithBroughtForward() {
    ExcelOptions o;
    o.edZenyo = QStringLiteral("前　葉　繰　越");
    return o;
}
// Lines then run on from row 22 with no page blocks and no breaks.
ExcelOptions WithoutPageBreaks() {
    ExcelOptions o;
    o.pageBreak = false;
    return o;
}
// Each item after the first is written on a sheet of its own.
ExcelOptions SheetPerItem() {
    ExcelOptions o;
    o.sheetPerItem = true;
    return o;
}

// Page blocks row by row: the cover page's 8 lines, the later pages' 24.
TEST(A4LandscapeSheet, PageBlocksRowByRow) {
    struct Case {
        const char* what;
        int paper;
        ExcelEstimate estimate;
        ExcelOptions options;
        int sheet;
        std::map<int, QString> rows;
        std::vector<int> breaks;
    };
    // Item 0 has three lines; item 1, pushed next, has two.
    ExcelEstimate twoItems = OneItem(3, 0);
    twoItems.items.push_back(ItemOf(1, 2, QStringLiteral("別館工事")));
    // The cover page holds lines in rows 22-29, with its foot at row 30 and a break at row 32. A
    // later page starts at the break: page number, title, item name and heading fill rows 32-35,
    // lines run from 36 to 59, and the foot sits at row 60. Each page therefore spans 30 rows, so
    // the next break is at 62. Line n has quantity 2 and price n×100, so eight lines total 7200
    // and nine lines total 9000.
    const Case cases[] = {
        {"eight lines fill the cover page", 1, OneItem(8), {}, 0,
         {{21, kLandscapeHeading}, {22, "B=品目1 E=2 F=個 G=100 H=200"}, {29, "B=品目8 E=2 F=個 G=800 H=1600"},
          {30, "B=合　　計 H=7200"}, {31, ""}, {32, ""}},
         {32}},
        {"the ninth line goes on on page 2", 0, OneItem(9), {}, 0,
         {{21, kLandscapeHeadingSplit}, {29, "B=品目8 E=2 F=個 G=800 H=1600"}, {30, "B=次　葉　繰　越 H=7200"},
          {31, ""}, {32, "J=P. 2"}, {33, "D=内訳明細書"}, {34, "B=本館工事"}, {35, kLandscapeHeadingSplit},
          {36, "B=品目9 E=2 F=個 G=900 H=1800"}, {37, ""}, {59, ""}, {60, "B=合　　計 H=9000"}},
         {32, 62}},
        {"a brought-forward row before the ninth line", 1, OneItem(9), WithBroughtForward(), 0,
         {{30, "B=次　葉　繰　越 H=7200"}, {35, kLandscapeHeading}, {36, "B=前　葉　繰　越 H=7200"},
          {37, "B=品目9 E=2 F=個 G=900 H=1800"}, {60, "B=合　　計 H=9000"}},
         {32, 62}},
        {"without page breaks the foot row follows the last line", 1, OneItem(9), WithoutPageBreaks(), 0,
         {{1, ""}, {30, "B=品目9 E=2 F=個 G=900 H=1800"}, {31, "B=合　　計 H=9000"}, {32, ""}, {33, ""}},
         {}},
        {"item 0 on the cover sheet, item 1 on a sheet of its own", 0, twoItems, SheetPerItem(), 1,
         {{1, "J=P. 2"}, {2, "D=内訳明細書"}, {3, "B=別館工事"}, {4, kLandscapeHeadingSplit},
          {5, "B=品目1 E=2 F=個 G=100 H=200"}, {29, "B=合　　計 H=600"}},
         {31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto book = Write(c.paper, c.estimate, c.options);
        const xlsx::Sheet& s = book->sheet(c.sheet);
        for (const auto& [row, text] : c.rows) EXPECT_EQ(RowText(s, row), text) << row;
        EXPECT_EQ(s.pageBreaks(), c.breaks);
    }
    // An item without lines writes no page.
    ExcelEstimate empty = OneItem(2);
    empty.items.push_back(ItemOf(2, 0, QStringLiteral("外構工事")));
    const auto withEmpty = Write(1, empty);
    EXPECT_EQ(withEmpty->sheet(0).pageBreaks(), (std::vector<int>{32}));
    for (int row = 31; row <= 40; ++row) EXPECT_EQ(RowText(withEmpty->sheet(0), row), "") << row;
}

// The rules, merges, heights and text columns of the cover page's block
// (heading 21, lines 22-29, foot 30) and of the page head after it.
TEST(A4LandscapeSheet, RulesMergesAndHeightsOfABlock) {
    struct Case {
        int paper;
        const char* nameMerge;  // on a line row
        int hairFrom;           // first column with a hair left edge
    };
    // Paper 0 keeps column D for the detail, so the name merges B:C and hair edges start at D (4).
    // Paper 1 merges the name over B:D, so they start at E (5).
    for (const Case& c : {Case{0, "B25:C25", 4}, Case{1, "B25:D25", 5}}) {
        SCOPED_TRACE(c.paper);
        const auto book = Write(c.paper, OneItem(9));
        const xlsx::Sheet& s = book->sheet(0);
        EXPECT_TRUE(Merged(s, c.nameMerge));
        for (const char* area : {"I21:J21", "I25:J25", "I29:J29", "B30:D30", "D33:G33", "B34:C34", "I35:J35"})
            EXPECT_TRUE(Merged(s, area)) << area;
        EXPECT_FALSE(Merged(s, "I30:J30"));
        // Heights from the heading row to one row below the foot; the title.
        for (const int row : {21, 25, 30, 31, 35, 61}) EXPECT_EQ(s.rowHeights().at(row), 17.25) << row;
        EXPECT_EQ(s.rowHeights().at(33), 30.75);
        EXPECT_EQ(CellAt(s, "D33")->style.fontSizeTenths, 260);
        EXPECT_FALSE(s.rowHeights().count(32));
        // Left edges on a line row: B thin, the inner columns hair up to I,
        // none inside I:J, J's right edge thin.
        for (int col = 2; col <= 11; ++col) {
            const Line expected = col == 2 || col == 11 ? Line::Of(1, 2)
                                  : col >= c.hairFrom && col <= 9 ? Line::Of(1, 1)
                                                                   : Line{};
            EXPECT_EQ(s.VerticalEdge(25, col), expected) << col;
        }
        // The heading row's inner edges; the foot row framed, H:I split.
        EXPECT_EQ(s.VerticalEdge(21, 9), Line::Of(1, 1));
        EXPECT_EQ(s.VerticalEdge(21, 10), Line{});
        EXPECT_EQ(s.VerticalEdge(30, 8), Line::Of(1, 1));
        EXPECT_EQ(s.VerticalEdge(30, 9), Line::Of(1, 1));
        EXPECT_EQ(s.VerticalEdge(30, 10), Line{});
        EXPECT_EQ(s.VerticalEdge(30, 11), Line::Of(1, 2));
        EXPECT_EQ(s.HorizontalEdge(30, 10), Line::Of(1, 2));
        EXPECT_EQ(s.HorizontalEdge(31, 3), Line::Of(1, 2));
        EXPECT_EQ(s.HorizontalEdge(29, 5), Line::Of(1, 1));
        EXPECT_EQ(s.HorizontalEdge(23, 10), Line::Of(1, 1));
        // "@" on B, D, F and I from the heading row to the foot row.
        for (const char* text : {"B21", "D25", "F22", "I30"})
            EXPECT_EQ(book->numberFormats()[CellAt(s, text)->style.numberFormat], "@") << text;
    }
    // Speed first: no merged area anywhere, the remarks caption still in J.
    ExcelOptions speed;
    speed.speed = true;
    // Thirty lines run past the cover page, so the heading of the second page at row 35 is checked
    // too.
    const auto book = Write(0, OneItem(30), speed);
    EXPECT_TRUE(book->sheet(0).merges().empty());
    EXPECT_EQ(TextAt(book->sheet(0), "J21"), QStringLiteral("備考"));
    EXPECT_EQ(TextAt(book->sheet(0), "J35"), QStringLiteral("備考"));
}

TEST(A4LandscapeSheet, NameAndDetail) {
    struct Case {
        int paper;
        bool hinUB;
        const char* name;
        const char* b;
        const char* d;
    };
    // Paper 0 splits the name at its first ASCII underscore into B and D, whatever hinUB is set
    // to. A full-width underscore does not split the name, and a leading underscore leaves B
    // empty. Paper 1 keeps the whole name in B, and shows its first underscore as a space only
    // when hinUB is set.
    const Case cases[] = {
        {0, false, "ケーブル_VVF2.0", "ケーブル", "VVF2.0"},
        {0, false, "A_B_C", "A", "B_C"},
        {0, true, "A_B_C", "A", "B_C"},
        {0, false, "A＿B", "A＿B", ""},
        {0, false, "_X", "", "X"},
        {1, true, "A_B_C", "A B_C", ""},
        {1, false, "A_B_C", "A_B_C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paper) + " " + c.name);
        ExcelEstimate e = OneItem(1);
        e.items[0].lines[0].mei = QString::fromUtf8(c.name);
        ExcelOptions o;
        o.hinUB = c.hinUB;
        const auto book = Write(c.paper, e, o);
        EXPECT_EQ(TextAt(book->sheet(0), "B22"), QString::fromUtf8(c.b));
        EXPECT_EQ(TextAt(book->sheet(0), "D22"), QString::fromUtf8(c.d));
    }
}

}  // namespace
