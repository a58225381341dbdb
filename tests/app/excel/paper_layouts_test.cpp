// The paper layouts of the estimate workbook beside the A4 portrait one:
// each layout's worked example row by row, what differs on the covers, the
// name split into name and detail, the dialog's choices in every
// layout, and every layout read back from the file and printed by
// LibreOffice.
#include "app/excel/estimate_cover.h"
#include "app/excel/estimate_sheet.h"
#include "app/excel/excel_fixture.h"
#include "app/excel/paper_layouts.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"
#include "platform/cp932.h"
#include "support/pdf_drawing.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QJsonArray>
#include <QPointF>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace nm;
using namespace nm::test;

namespace {

using xlsx::Range;

ExcelEstimate EstimateOf(std::initializer_list<int> linesPerItem) {
    const QString headings[] = {QStringLiteral("本館工事"), QStringLiteral("別館工事"), QStringLiteral("外構工事")};
    ExcelEstimate e;
    int kouNo = 1;
    for (const int lines : linesPerItem) {
        e.items.push_back(ItemOf(kouNo, lines, headings[(kouNo - 1) % 3]));
        ++kouNo;
    }
    return e;
}

double SizeAt(const xlsx::Sheet& s, const char* address) {
    const xlsx::CellValue* cell = CellAt(s, address);
    return (cell ? cell->style.fontSizeTenths : s.defaultStyle().fontSizeTenths) / 10.0;
}

const char* const kHeading = "B=名称 E=数量 F=単位 G=単価 H=金額 I=備考";
const char* const kHeadingNoRemarks = "B=名称 E=数量 F=単位 G=単価 H=金額";
const char* const kHeadingSplit = "B=名称 D=仕 様 E=数量 F=単位 G=単価 H=金額 I=備考";
const char* const kHeadingSeparateCover = "B=名称 G=数量 H=単位 I=単価 J=金額 K=備考";

// Rows of the breakdown in each layout, by the row numbers of the sheet.
TEST(PaperLayouts, WorkedExamplesRowByRow) {
    struct Case {
        const char* what;
        int paper;
        ExcelEstimate estimate;
        std::function<void(ExcelOptions&)> options;
        std::map<int, QString> rows;
        std::vector<int> breaks;
        std::map<int, double> heights;  // 0: none of its own
    };
    const auto zenyo = [](ExcelOptions& o) { o.edZenyo = QStringLiteral("前頁より"); };
    const Case cases[] = {
        {"A4 portrait without remarks, 30 lines: as with remarks, the page number in H", 3, EstimateOf({30}), nullptr,
         {{21, kHeadingNoRemarks}, {22, "B=品目1 E=2 F=個 G=100 H=200"}, {45, "B=品目24 E=2 F=個 G=2400 H=4800"},
          {46, "B=次　葉　繰　越 H=60000"}, {47, ""}, {48, "H=P. 2"}, {49, "D=内訳明細書"}, {50, ""},
          {51, "B=本館工事"}, {52, kHeadingNoRemarks}, {53, "B=品目25 E=2 F=個 G=2500 H=5000"},
          {92, "B=合　　計 H=93000"}},
         {48, 94},
         {{21, 17.25}, {92, 17.25}, {49, 28.5}, {93, 0}}},
        {"B5 portrait, 40 lines", 4, EstimateOf({40}), nullptr,
         {{1, "H=P. 1"}, {21, kHeadingNoRemarks}, {22, "B=品目1 E=2 F=個 G=100 H=200"},
          {38, "B=品目17 E=2 F=個 G=1700 H=3400"}, {39, "B=次　葉　繰　越 H=30600"}, {40, ""}, {41, "H=P. 2"},
          {42, "D=内訳明細書"}, {43, "B=本館工事"}, {44, kHeadingNoRemarks},
          {45, "B=品目18 E=2 F=個 G=1800 H=3600"}, {67, "B=品目40 E=2 F=個 G=4000 H=8000"}, {68, ""},
          {75, "B=合　　計 H=164000"}},
         {41, 77},
         {{21, 18.75}, {39, 18.75}, {40, 0}, {42, 26.25}, {44, 18.75}, {75, 18.75}, {76, 0}}},
        {"B5 portrait, 5 lines: the foot row stays on 39", 4, EstimateOf({5}), nullptr,
         {{26, "B=品目5 E=2 F=個 G=500 H=1000"}, {27, ""}, {39, "B=合　　計 H=3000"}},
         {41},
         {}},
        {"B5 landscape, 20 lines", 5, EstimateOf({20}), nullptr,
         {{18, "B=期限 C=30日 E=支払 F=現金"}, {19, kHeading}, {20, "B=品目1 E=2 F=個 G=100 H=200"},
          {25, "B=品目6 E=2 F=個 G=600 H=1200"}, {26, "B=次　葉　繰　越 H=4200"}, {27, ""}, {28, "I=P. 2"},
          {29, "D=内訳明細書"}, {30, "B=本館工事"}, {31, kHeading}, {32, "B=品目7 E=2 F=個 G=700 H=1400"},
          {45, "B=品目20 E=2 F=個 G=2000 H=4000"}, {46, ""}, {53, "B=合　　計 H=42000"}},
         {28, 55},
         {{19, 17.25}, {26, 17.25}, {27, 17.25}, {28, 0}, {29, 28.5}, {31, 17.25}, {53, 17.25}, {54, 17.25},
          {55, 0}}},
        {"B5 landscape with the detail, 20 lines", 7, EstimateOf({20}), nullptr,
         {{19, kHeadingSplit}, {20, "B=品目1 E=2 F=個 G=100 H=200"}, {26, "B=次　葉　繰　越 H=4200"},
          {28, "I=P. 2"}, {29, "D=内訳明細書"}, {30, "B=本館工事"}, {31, kHeadingSplit},
          {53, "B=合　　計 H=42000"}},
         {28, 55},
         {{27, 17.25}, {54, 17.25}, {55, 0}}},
        {"separate cover, two items", 6, EstimateOf({3, 1}), nullptr,
         {{27, "F=担当： G=佐藤"}, {28, ""}, {29, "K=P. 1"}, {30, "H=内訳明細書"}, {31, "B=本館工事"},
          {32, kHeadingSeparateCover}, {33, "B=品目1 G=2 H=個 I=100 J=200"},
          {35, "B=品目3 G=2 H=個 I=300 J=600"}, {36, ""}, {53, "B=合　　計 J=1200"}, {54, ""},
          {55, "K=P. 2"}, {56, "H=内訳明細書"}, {57, "B=別館工事"}, {58, kHeadingSeparateCover},
          {59, "B=品目1 G=2 H=個 I=100 J=200"}, {79, "B=合　　計 J=200"}},
         {29, 55, 81},
         {{29, 0}, {30, 28.5}, {31, 0}, {32, 18.75}, {53, 18.75}, {54, 0}}},
        {"separate cover without page breaks: only the cover's", 6, EstimateOf({3, 1}),
         [](ExcelOptions& o) { o.pageBreak = false; },
         {{29, ""}, {30, "H=内訳明細書"}, {33, "B=品目1 G=2 H=個 I=100 J=200"}, {36, "B=合　　計 J=1200"},
          {38, ""}, {39, "H=内訳明細書"}, {40, "B=別館工事"}, {42, "B=品目1 G=2 H=個 I=100 J=200"},
          {43, "B=合　　計 J=200"}},
         {29},
         {}},
        {"separate cover, 45 lines with a brought-forward row: 20, 19, 6", 6, EstimateOf({45}), zenyo,
         {{52, "B=品目20 G=2 H=個 I=2000 J=4000"}, {53, "B=次　葉　繰　越 J=42000"}, {55, "K=P. 2"},
          {56, "H=内訳明細書"}, {57, "B=本館工事"}, {58, kHeadingSeparateCover}, {59, "B=前頁より J=42000"},
          {60, "B=品目21 G=2 H=個 I=2100 J=4200"}, {78, "B=品目39 G=2 H=個 I=3900 J=7800"},
          {79, "B=次　葉　繰　越 J=156000"}, {81, "K=P. 3"}, {85, "B=前頁より J=156000"},
          {91, "B=品目45 G=2 H=個 I=4500 J=9000"}, {92, ""}, {105, "B=合　　計 J=207000"}},
         {29, 55, 81, 107},
         {}},
        {"separate cover, 45 lines without one: 20, 20, 5", 6, EstimateOf({45}), nullptr,
         {{59, "B=品目21 G=2 H=個 I=2100 J=4200"}, {78, "B=品目40 G=2 H=個 I=4000 J=8000"},
          {79, "B=次　葉　繰　越 J=164000"}, {85, "B=品目41 G=2 H=個 I=4100 J=8200"},
          {89, "B=品目45 G=2 H=個 I=4500 J=9000"}, {90, ""}, {105, "B=合　　計 J=207000"}},
         {29, 55, 81, 107},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExcelOptions o;
        if (c.options) c.options(o);
        const auto book = Write(c.paper, c.estimate, o);
        const xlsx::Sheet& s = book->sheet(0);
        for (const auto& [row, text] : c.rows) EXPECT_EQ(RowText(s, row), text) << row;
        EXPECT_EQ(s.pageBreaks(), c.breaks);
        for (const auto& [row, height] : c.heights) {
            const auto it = s.rowHeights().find(row);
            EXPECT_EQ(it == s.rowHeights().end() ? 0 : it->second, height) << row;
        }
    }
}

// A4 portrait without remarks stops at H: nothing of the sheet reaches I.
TEST(PaperLayouts, WithoutRemarksNothingReachesColumnI) {
    ExcelEstimate e = EstimateOf({30, 2});
    e.items[0].lines[0].bikou = QStringLiteral("備考");
    for (const bool speed : {false, true}) {
        ExcelOptions o;
        o.speed = speed;
        for (const int paper : {3, 4}) {
            const auto book = Write(paper, e, o);
            const xlsx::Sheet& s = book->sheet(0);
            ASSERT_GT(s.rowExtent(), 90);
            for (int row = 1; row <= s.rowExtent() + 1; ++row) {
                EXPECT_EQ(s.Cell(row, 9), nullptr) << paper << " row " << row;
                EXPECT_EQ(s.HorizontalEdge(row, 9), xlsx::Line{}) << paper << " row " << row;
                EXPECT_EQ(s.VerticalEdge(row, 10), xlsx::Line{}) << paper << " row " << row;
            }
            for (const Range& area : MergesOf(s)) EXPECT_LT(area.right, 9) << paper;
            EXPECT_FALSE(s.columnWidths().count(9));
        }
    }
    // Telephone and fax share E13, merged as one area E13:H13.
    const auto book = Write(3, e);
    EXPECT_EQ(TextAt(book->sheet(0), "E13"), QStringLiteral("TEL 03-1234-5678  FAX 03-1234-5679"));
    EXPECT_TRUE(Merged(book->sheet(0), "E13:H13"));
    EXPECT_TRUE(Merged(book->sheet(0), "G12:H12"));
    EXPECT_TRUE(Merged(book->sheet(0), "G14:H14"));
}

// What differs between the covers, one layout and one header at a time.
TEST(PaperLayouts, CoverDifferences) {
    struct Case {
        const char* what;
        int paper;
        std::function<void(CoverData&)> cover;
        std::function<void(ExcelOptions&)> options;
        std::map<const char*, QString> texts;  // empty: no value
        std::map<const char*, double> sizes;
        std::vector<const char*> merges;
    };
    const auto noTei2 = [](CoverData& c) { c.tei2.clear(); };
    const auto noCompany = [](CoverData& c) { c.company.reset(); };
    const auto speed = [](ExcelOptions& o) { o.speed = true; };
    const Case cases[] = {
        {"A4 portrait: one customer line", 2, noTei2, nullptr,
         {{"B4", ""}, {"B5", "株式会社山田建設 御中"}, {"B10", "消費税"}}, {{"B5", 14}}, {"B4:D4"}},
        {"B5 landscape: the lower customer line always", 5, noTei2, nullptr,
         {{"B3", "株式会社山田建設"}, {"B4", " 御中"}}, {{"B3", 14}, {"B4", 14}}, {"B3:D3", "B7:D7"}},
        {"separate cover: one customer line in B4", 6, noTei2, nullptr,
         {{"B3", ""}, {"B4", "株式会社山田建設 御中"}}, {{"B4", 14}}, {"B3:G3", "B7:G7"}},
        {"A4 portrait without remarks: telephone and fax with two blanks", 3, nullptr, nullptr,
         {{"E13", "TEL 03-1234-5678  FAX 03-1234-5679"}, {"H13", ""}, {"H1", "P. 1"}, {"H2", "令和8年12月15日"},
          {"G4", "No."}, {"H4", "0012"}},
         {{"E13", 10}, {"E9", 14}}, {"E8:H8", "E11:H11", "E13:H13", "G14:H14"}},
        {"B5 portrait: one blank, sizes of its own, size 10 over the sheet", 4, nullptr, nullptr,
         {{"E13", "TEL 03-1234-5678 FAX 03-1234-5679"}, {"D2", "御見積書"}, {"C2", ""}, {"B10", "消費税"}},
         {{"D2", 22}, {"B4", 12}, {"C9", 15}, {"C10", 14}, {"C11", 18}, {"B11", 12}, {"D11", 9}, {"E13", 9},
          {"C15", 11}, {"B15", 10}, {"H2", 10}, {"A30", 10}},
         {"C2:G2", "E13:H13", "G12:H12"}},
        {"B5 landscape: captions, company block, size 11 over the sheet", 5, nullptr, nullptr,
         {{"B8", "金　　　額"}, {"B9", "消　費　税"}, {"B10", "合　　計"}, {"G12", "TEL 03-1234-5678"},
          {"I12", "FAX 03-1234-5679"}, {"G7", "見積課"}, {"G8", "山田工業株式会社"}, {"F10", "〒        "},
          {"H3", "No."}, {"I3", "0012"}, {"G13", "担当："}, {"H13", "佐藤"}},
         {{"I2", 10}, {"H3", 10}, {"B5", 10}, {"G7", 10}, {"G8", 14}, {"G9", 10}, {"F10", 9}, {"G12", 9},
          {"G13", 10}, {"B16", 10}, {"I17", 10}, {"B18", 11}, {"A40", 11}},
         {"D2:G2", "G7:I7", "G10:I10", "E10:F10", "H11:I11", "G12:H12", "H13:I13", "C16:D16", "F18:I18"}},
        {"B5 landscape without the company: rows 7 to 12 of E to I empty, size 11 kept", 7, noCompany, nullptr,
         {{"G7", ""}, {"G8", ""}, {"F10", ""}, {"G12", ""}, {"I12", ""}, {"H11", ""}, {"H13", "佐藤"}},
         {{"B16", 11}, {"G9", 11}, {"G13", 11}},
         {"H13:I13"}},
        {"separate cover: title in H, amount captions, company block", 6, nullptr, nullptr,
         {{"H1", "御見積書"}, {"K1", "令和8年12月15日"}, {"E8", "金　　額"}, {"E9", "消 費 税"},
          {"E10", "合　　計"}, {"B12", "No."}, {"C12", "0012"}, {"H20", "見積課"}, {"H21", "山田工業株式会社"},
          {"E24", "〒        "}, {"I24", "東京都千代田区1-2"}, {"I25", "3階"}, {"F26", "TEL 03-1234-5678"},
          {"I26", "FAX 03-1234-5679"}, {"F27", "担当："}, {"G27", "佐藤"}, {"C13", "工事名"}, {"E13", "本社改修"}},
         {{"H1", 26}, {"E8", 12}, {"E10", 14}, {"G9", 16}, {"G10", 20}, {"H21", 14}, {"E24", 10}, {"F26", 10},
          {"B5", 10}},
         {"E1:J1", "G8:I8", "G10:I10", "E20:J20", "D24:E24", "F24:J24", "G25:J25", "E26:G26", "H26:J26",
          "G27:I27", "E13:J13", "E18:J18"}},
        {"separate cover without the company: rows 20 to 26 empty", 6, noCompany, nullptr,
         {{"H20", ""}, {"H21", ""}, {"E24", ""}, {"I24", ""}, {"F26", ""}, {"I26", ""}, {"F27", "担当："}},
         {}, {"G27:I27"}},
        {"separate cover, CbSpeed1: the amount merges stay", 6, nullptr, speed,
         {{"H1", "御見積書"}, {"E24", "〒        "}}, {}, {"G8:I8", "G9:I9", "G10:I10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoverData cover = SampleCover();
        if (c.cover) c.cover(cover);
        ExcelOptions o;
        if (c.options) c.options(o);
        const auto book = Write(c.paper, ExcelEstimate{}, o, cover);
        const xlsx::Sheet& s = book->sheet(0);
        for (const auto& [address, text] : c.texts) EXPECT_EQ(TextAt(s, address), text) << address;
        for (const auto& [address, size] : c.sizes) EXPECT_EQ(SizeAt(s, address), size) << address;
        for (const char* area : c.merges) EXPECT_TRUE(Merged(s, area)) << area;
    }
    // The title is centred on its own cell; the amount area of the separate
    // cover carries its figures.
    const auto b5 = Write(4, ExcelEstimate{});
    EXPECT_EQ(CellAt(b5->sheet(0), "D2")->style.hAlign, xlsx::HAlign::Center);
    const auto separate = Write(6, ExcelEstimate{});
    EXPECT_EQ(CellAt(separate->sheet(0), "H1")->style.hAlign, xlsx::HAlign::Center);
    EXPECT_EQ(NumberAt(separate->sheet(0), "G10"), 135801);
    EXPECT_EQ(CellAt(separate->sheet(0), "E24")->style.hAlign, xlsx::HAlign::Right);
}

// The detail after the first "_" of a name goes into D.
TEST(PaperLayouts, NameAndDetailInColumnsOfTheirOwn) {
    struct Case {
        const char* name;
        int gyoKu;
        const char* b;
        const char* d;
    };
    const Case cases[] = {
        {"鉄筋_D13", 0, "鉄筋", "D13"},
        {"鉄筋", 0, "鉄筋", ""},
        {"_D13", 0, "", "D13"},
        {"鉄筋_", 0, "鉄筋", ""},
        {"鉄筋_D13_SD345", 0, "鉄筋", "D13_SD345"},
        {"鉄筋＿D13", 0, "鉄筋＿D13", ""},
        {"", 0, "", ""},
        {"見出し_注記", 8, "見出し", "注記"},
    };
    for (const bool hinUB : {false, true}) {
        ExcelEstimate e = EstimateOf({0});
        for (const Case& c : cases) {
            ExcelLine line = NormalLine(1);
            line.mei = QString::fromUtf8(c.name);
            line.gyoKu = c.gyoKu;
            e.items[0].lines.push_back(line);
        }
        ExcelOptions o;
        o.hinUB = hinUB;
        o.edZenyo = QStringLiteral("前頁より");
        const auto book = Write(7, e, o);
        const xlsx::Sheet& s = book->sheet(0);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            // Six lines on the first page, the rest below the brought-forward row.
            const int row = 20 + int(i) + (i >= 6 ? 7 : 0);
            const QString b = TextAt(s, QStringLiteral("B%1").arg(row).toLatin1().constData());
            const QString d = TextAt(s, QStringLiteral("D%1").arg(row).toLatin1().constData());
            EXPECT_EQ(b, QString::fromUtf8(cases[i].b)) << "hinUB " << hinUB;
            EXPECT_EQ(d, QString::fromUtf8(cases[i].d)) << "hinUB " << hinUB;
        }
        // The foot row, the brought-forward row, the heading row; merges,
        // rules and text format of the detail column.
        EXPECT_EQ(RowText(s, 26), "B=次　葉　繰　越 H=1200");
        EXPECT_EQ(RowText(s, 32), "B=前頁より H=1200");
        EXPECT_EQ(TextAt(s, "D19"), QStringLiteral("仕 様"));
        EXPECT_TRUE(Merged(s, "B20:C20"));
        EXPECT_TRUE(Merged(s, "B19:C19"));
        EXPECT_TRUE(Merged(s, "B26:D26"));
        EXPECT_EQ(s.VerticalEdge(21, 4), xlsx::Line::Of(1, 1));
        EXPECT_EQ(s.VerticalEdge(19, 4), xlsx::Line::Of(1, 1));
        EXPECT_EQ(book->numberFormats()[CellAt(s, "D21")->style.numberFormat], "@");
    }
    // In one column: only the first "_" becomes a blank, with HinUBFlg.
    for (const auto& [hinUB, shown] : {std::pair{true, "鉄筋 D13_SD345"}, std::pair{false, "鉄筋_D13_SD345"}}) {
        ExcelEstimate e = EstimateOf({1});
        e.items[0].lines[0].mei = QStringLiteral("鉄筋_D13_SD345");
        ExcelOptions o;
        o.hinUB = hinUB;
        const auto book = Write(5, e, o);
        EXPECT_EQ(TextAt(book->sheet(0), "B20"), QString::fromUtf8(shown));
        EXPECT_EQ(TextAt(book->sheet(0), "D20"), QString());
        EXPECT_TRUE(Merged(book->sheet(0), "B20:D20"));
        EXPECT_EQ(book->sheet(0).VerticalEdge(20, 4), xlsx::Line{});
    }
    // Without merges the split still fills B and D.
    ExcelEstimate e = EstimateOf({1});
    e.items[0].lines[0].mei = QStringLiteral("鉄筋_D13");
    ExcelOptions o;
    o.speed = true;
    const auto book = Write(7, e, o);
    EXPECT_EQ(RowText(book->sheet(0), 20), "B=鉄筋 D=D13 E=2 F=個 G=100 H=200");
    EXPECT_TRUE(book->sheet(0).merges().empty());
}

// CbSpeed1, CbSheet and CbKeisen in every layout.
TEST(PaperLayouts, DialogChoicesInEveryLayout) {
    const ExcelEstimate e = EstimateOf({30, 3});
    for (int paper = 0; paper <= 7; ++paper) {
        SCOPED_TRACE(paper);
        {
            ExcelOptions o;
            o.speed = true;
            const auto book = Write(paper, e, o);
            const xlsx::Sheet& s = book->sheet(0);
            std::vector<Range> expected;
            if (paper == 6)
                expected = {Range::Parse("G8:I8"), Range::Parse("G9:I9"), Range::Parse("G10:I10")};
            EXPECT_EQ(MergesOf(s), expected);
            const PaperLayout& layout = PaperLayoutOf(paper);
            EXPECT_EQ(TextAt(s, layout.cover.title), QStringLiteral("御見積書"));
            EXPECT_EQ(TextAt(s, layout.cover.company[1]), QStringLiteral("山田工業株式会社"));
            EXPECT_EQ(TextAt(s, layout.cover.postcode), QStringLiteral("〒        "));
            EXPECT_EQ(CellAt(s, layout.cover.postcode)->style.hAlign, xlsx::HAlign::Right);
        }
        {
            ExcelOptions o;
            o.keisen = false;
            const auto book = Write(paper, e, o);
            const xlsx::Sheet& s = book->sheet(0);
            for (int row = 1; row <= s.rowExtent() + 1; ++row)
                for (int col = 1; col <= 12; ++col) {
                    ASSERT_EQ(s.HorizontalEdge(row, col), xlsx::Line{}) << row << "," << col;
                    ASSERT_EQ(s.VerticalEdge(row, col), xlsx::Line{}) << row << "," << col;
                }
            EXPECT_EQ(s.pictures().size(), size_t(1));
        }
    }
    // Items from 1 on start sheets of their own; B5 portrait's size 10
    // stays on the first sheet.
    ExcelOptions o;
    o.sheetPerItem = true;
    const auto b5 = Write(4, e, o);
    ASSERT_EQ(b5->sheetCount(), 3);
    EXPECT_EQ(b5->sheet(0).defaultStyle().fontSizeTenths, 100);
    EXPECT_EQ(b5->sheet(1).defaultStyle().fontSizeTenths, 110);
    EXPECT_EQ(SizeAt(b5->sheet(1), "B4"), 11);
    EXPECT_EQ(b5->sheet(1).pageSetup().paperSize, 13);
    // The separate cover: the first sheet holds only the cover.
    const auto separate = Write(6, e, o);
    ASSERT_EQ(separate->sheetCount(), 3);
    const xlsx::Sheet& cover = separate->sheet(0);
    EXPECT_EQ(cover.rowExtent(), 27);
    EXPECT_EQ(cover.pageBreaks(), (std::vector<int>{29}));
    const xlsx::Sheet& second = separate->sheet(2);
    EXPECT_EQ(RowText(second, 1), "K=P. 3");
    EXPECT_EQ(RowText(second, 2), "H=内訳明細書");
    EXPECT_EQ(RowText(second, 3), "B=別館工事");
    EXPECT_EQ(RowText(second, 4), kHeadingSeparateCover);
    EXPECT_EQ(second.defaultStyle().fontSizeTenths, 110);
    EXPECT_EQ(RowText(separate->sheet(1), 1), "K=P. 1");
}

// The amount of the last foot row ("合　　計") of the first sheet.
double LastFootSum(const xlsx::Workbook& book, int paper) {
    const xlsx::Sheet& s = book.sheet(0);
    const PaperLayout& layout = PaperLayoutOf(paper);
    double sum = -1;
    for (int row = layout.cover.endRow; row <= s.rowExtent(); ++row)
        if (TextAt(s, QStringLiteral("B%1").arg(row).toLatin1().constData()) == QStringLiteral("合　　計"))
            sum = NumberAt(s, (xlsx::ColumnLetters(layout.breakdown.amount) + QString::number(row)).toLatin1().constData());
    return sum;
}

// Negative and 15-digit amounts: the cover figures and the foot-row sums
// are those of A4 portrait in every layout.
TEST(PaperLayouts, FiguresAsInA4Portrait) {
    ExcelEstimate e = EstimateOf({2});
    e.items[0].lines[0].kin = -123456;
    e.items[0].lines[1].kin = 123456789012345;
    CoverData cover = SampleCover();
    cover.tax = {2, 123456789012345, 12345678901234, 0, 10, 1};
    const auto base = Write(2, e, {}, cover);
    EXPECT_EQ(LastFootSum(*base, 2), 123456788888889);
    for (const int paper : {0, 1, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(paper);
        const auto book = Write(paper, e, {}, cover);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(NumberAt(book->sheet(0), PaperLayoutOf(paper).cover.amounts[i]),
                      NumberAt(base->sheet(0), PaperLayoutOf(2).cover.amounts[i]));
        EXPECT_EQ(LastFootSum(*book, paper), LastFootSum(*base, 2));
    }
}

// The stamp boxes' position in points from the sheet's corner, as the file
// places them: the widths and heights before the anchor cell, plus the offset.
QPointF PicturePoints(const QJsonObject& sheet) {
    const QJsonObject picture = sheet["pictures"].toArray()[0].toObject();
    const Range anchor = Range::Parse(picture["cell"].toString());
    const QJsonObject cols = sheet["cols"].toObject();
    const QJsonObject rows = sheet["rows"].toObject();
    // Pixels at 96 dpi: a column's stored width counts 7 pixels a digit of
    // the workbook's face, padding included (64 for one without a width), a
    // row 4/3 pixels a point.
    double x = picture["x"].toDouble();
    for (int col = 1; col < anchor.left; ++col) {
        const QJsonValue stored = cols[xlsx::ColumnLetters(col)];
        x += stored.isUndefined() ? 64 : std::round(stored.toDouble() * 7);
    }
    double y = picture["y"].toDouble();
    for (int row = 1; row < anchor.top; ++row)
        y += std::floor(rows[QString::number(row)].toDouble(sheet["default_row"].toDouble()) * 4 / 3);
    return {x * 72 / 96, y * 72 / 96};
}

TEST(PaperLayouts, EveryLayoutReadBack) {
    struct Case {
        int paper;
        const char* orientation;
        int paperSize;
        double stampLeft, stampTop;
        double sheetFont;  // size of the columns' default format; 0 for none
        const char* title;  // the upper-left cell of the title's area
        double titleSize;
    };
    const Case cases[] = {
        {0, "landscape", 9, 640, 248, 0, "D2", 26},  {1, "landscape", 9, 640, 248, 0, "D2", 26},
        {2, "portrait", 9, 385, 245, 0, "D2", 24},   {3, "portrait", 9, 415, 245, 0, "D2", 24},
        {4, "portrait", 13, 320, 225, 10, "C2", 22}, {5, "landscape", 13, 600, 210, 11, "D2", 24},
        {6, "landscape", 13, 500, 375, 11, "E1", 26}, {7, "landscape", 13, 600, 210, 11, "D2", 24},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const auto book = Write(c.paper, EstimateOf({30, 3}));
        const QString file = dir.file(QStringLiteral("paper%1.xlsx").arg(c.paper));
        xlsx::WriteWorkbook(*book, file);
        const QJsonObject read = ReadWorkbook(file);
        ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
        const QJsonObject sheet = read["sheets"].toArray()[0].toObject();
        const QJsonObject page = sheet["page"].toObject();
        EXPECT_EQ(page["orientation"].toString(), c.orientation);
        EXPECT_EQ(page["paper"].toInt(), c.paperSize);
        const PageLayout& set = PaperLayoutOf(c.paper).page;
        const QJsonObject margins = page["margins"].toObject();
        // Header and footer margins of 0 keep the sheet's default of 0.3
        // inches: the sheets print nothing there.
        const std::pair<const char*, double> expectedMargins[] = {
            {"header", 21.6}, {"top", set.top},     {"left", set.left},
            {"right", set.right}, {"footer", 21.6}, {"bottom", set.bottom}};
        for (const auto& [edge, points] : expectedMargins) EXPECT_EQ(margins[edge].toDouble(), points) << edge;
        EXPECT_TRUE(page["fit"].toBool());
        EXPECT_EQ(page["fit_pages"].toArray(), (QJsonArray{1, 0}));
        QJsonArray breaks;
        for (const int row : book->sheet(0).pageBreaks()) breaks.append(row);
        EXPECT_EQ(sheet["breaks"].toArray(), breaks);
        // The title shows in its area as written in its own cell.
        const QJsonObject title = sheet["cells"].toObject()[c.title].toObject();
        EXPECT_EQ(title["value"].toString(), QStringLiteral("御見積書"));
        EXPECT_EQ(title["font"].toArray()[1].toDouble(), c.titleSize);
        EXPECT_EQ(title["h"].toString(), "center");
        ASSERT_EQ(sheet["pictures"].toArray().size(), 1);
        const QPointF stamps = PicturePoints(sheet);
        EXPECT_NEAR(stamps.x(), c.stampLeft, 1.5);
        EXPECT_NEAR(stamps.y(), c.stampTop, 1.5);
        const QJsonObject fonts = sheet["col_fonts"].toObject();
        if (c.sheetFont == 0) {
            EXPECT_TRUE(fonts.isEmpty());
        } else {
            // Every column, to the last, carries the sheet's size.
            int covered = 0;
            for (const QJsonValue span : fonts) {
                const QJsonArray s = span.toArray();
                EXPECT_EQ(s[2].toDouble(), c.sheetFont);
                covered += s[1].toInt() - s[0].toInt() + 1;
            }
            EXPECT_EQ(covered, 16384);
        }
    }
}

// The pages LibreOffice prints of a sheet, as pdftotext gives their texts.
QStringList PdfPages(const QString& pdf) {
    QStringList pages = RunPdfTool("pdftotext", {"-layout", pdf, "-"}).split('\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The rows of the page blocks of a sheet that hold a value, first and
// last: one printed page each.
std::vector<std::pair<int, int>> BlocksWithValues(const xlsx::Sheet& s) {
    std::vector<int> starts{1};
    for (const int row : s.pageBreaks()) starts.push_back(row);
    std::sort(starts.begin(), starts.end());
    starts.push_back(s.rowExtent() + 1);
    std::vector<std::pair<int, int>> blocks;
    for (size_t b = 0; b + 1 < starts.size(); ++b) {
        bool value = false;
        for (int row = starts[b]; row < starts[b + 1] && !value; ++row)
            for (int col = 1; col <= s.columnExtent() && !value; ++col)
                value = s.Cell(row, col) && s.Cell(row, col)->value.index() != 0;
        if (value) blocks.push_back({starts[b], starts[b + 1] - 1});
    }
    return blocks;
}

// The largest font size the sheet gives a value in the rows.
double LargestSize(const xlsx::Sheet& s, std::pair<int, int> rows) {
    double largest = 0;
    for (int row = rows.first; row <= rows.second; ++row)
        for (int col = 1; col <= s.columnExtent(); ++col)
            if (const xlsx::CellValue* cell = s.Cell(row, col); cell && cell->value.index() != 0)
                largest = std::max(largest, cell->style.fontSizeTenths / 10.0);
    return largest;
}

// A text of the field's whole length in CP932 bytes: `start`, then `fill`
// over and over.
QString FullLength(const QString& start, const QString& fill, int bytes) {
    QString text = start;
    while (cp932::byteLength(text) < bytes) text += fill;
    return cp932::cutText(text, bytes);
}

// The estimate of 11-digit amounts with names and remarks of the detail
// table's full length (fMei 80 bytes, fBikou 30): in Japanese, with
// single-byte words, with a size or grade after "_". Names start "品目i".
ExcelEstimate FullLengthEstimate() {
    ExcelEstimate e = EstimateOf({30, 3});
    for (ExcelItem& item : e.items)
        for (size_t i = 0; i < item.lines.size(); ++i) {
            ExcelLine& line = item.lines[i];
            const QString name = QStringLiteral("品目%1").arg(i + 1);
            switch (i % 3) {
            case 0: line.mei = FullLength(name, QStringLiteral("ケーブルラック亜鉛めっき鋼製"), 80); break;
            case 1: line.mei = FullLength(name, QStringLiteral(" VVF2.0-3C 600V 露出配線"), 80); break;
            default: line.mei = FullLength(name + "_", QStringLiteral("天井隠蔽配管共"), 80); break;
            }
            line.bikou = i % 2 == 0 ? FullLength(QStringLiteral("注%1").arg(i + 1), QStringLiteral("既設撤去後新設"), 30)
                                    : FullLength(QStringLiteral("注%1").arg(i + 1), QStringLiteral(" SUS304 t1.5"), 30);
            line.mTan = 49999999999;
            line.kin = 99999999998;
        }
    return e;
}

// The cover of every header field at its full length (fTei1 and fTei2 of 64
// bytes with the honorific, the conditions of 64, the title of 14, the
// estimate number of 25, the person of 20), with the own company's
// fields at theirs and a 12-digit total.
CoverData FullLengthCover() {
    CoverData c = SampleCover();
    c.hyodai = FullLength(QStringLiteral("御見積書"), QStringLiteral("（控）"), 14);
    c.tei1 = FullLength(QStringLiteral("株式会社"), QStringLiteral("東西南北建設工業"), 64);
    c.tei2 = FullLength(QStringLiteral("工事部"), QStringLiteral("第一営業課"), 64);
    c.misNo2 = FullLength(QStringLiteral("0012"), QStringLiteral("-2026"), 25);
    c.tMei = FullLength(QStringLiteral("佐藤"), QStringLiteral("一郎"), 20);
    c.captions = {"工事名称等", "工事場所等", "有効期限等", "備考事項等", "工事概要等", "支払条件等"};
    const char* const values[] = {"本社ビル改修", "東京都千代田区", "見積提出後", "既設撤去", "外壁全面", "現金払い"};
    for (int i = 0; i < 6; ++i)
        c.values[i] = FullLength(QString::fromUtf8(values[i]), QStringLiteral("工事一式及び諸経費"), 64);
    c.company = CoverCompany{FullLength(QStringLiteral("山田"), QStringLiteral("工業株式会社"), 32),
                             FullLength(QStringLiteral("見積"), QStringLiteral("課営業部"), 32),
                             FullLength(QStringLiteral("代表"), QStringLiteral("取締役山田"), 32),
                             QStringLiteral("100-0001"),
                             FullLength(QStringLiteral("東京都"), QStringLiteral("千代田区丸の内"), 32),
                             FullLength(QStringLiteral("三丁目"), QStringLiteral("ビル十階"), 32),
                             FullLength(QStringLiteral("03-1234-"), QStringLiteral("5678"), 15),
                             FullLength(QStringLiteral("03-1234-"), QStringLiteral("9999"), 15)};
    c.tax = {1, 909090909090, 0, 0, 10, 2};
    return c;
}

// The texts of the cover's head as the cover writes them, without blanks.
QStringList HeadTexts(const CoverData& c) {
    QStringList texts{c.hyodai, c.tei1, c.tei2 + c.keisyo, c.misNo2, c.tMei, QStringLiteral("令和8年12月15日")};
    for (int i = 0; i < 6; ++i) texts << c.captions[i] << c.values[i];
    const CoverCompany& s = *c.company;
    texts << s.mei1 << s.mei2 << s.mei3 << "〒" + s.yubin << s.add1 << s.add2 << "TEL" + s.tel1 << "FAX" + s.tel2;
    for (QString& text : texts) text.remove(' ');
    return texts;
}

// The cover of full length in every layout, with and without merges: each
// text within the area the layout gives it, smaller down to 7 points, in
// lines at 7 where one line would need less; a text in a cell of its own
// runs over the empty cells beside it, as far as the page's last column;
// texts that fit keep their size.
TEST(PaperLayouts, FullLengthHeadTextsFitTheirAreas) {
    struct Case {
        int paper;
        bool speed;
        const char* cell;
        double size;
        bool wrap, shrink;
    };
    const Case cases[] = {
        // The customer with the honorific and a condition in their merged areas.
        {2, false, "B4", 8.5, false, true},
        {2, false, "B5", 7.5, false, true},
        {2, false, "C15", 7.5, false, true},
        {6, false, "B4", 9, false, true},
        // Without merges the same sizes over the same areas.
        {2, true, "B5", 7.5, false, false},
        {2, true, "C15", 7.5, false, false},
        // Wider than one line at 7 points: in lines.
        {4, false, "B5", 7, true, true},
        {4, false, "C15", 7, true, true},
        {2, false, "I4", 7, true, true},
        // The estimate number in the last column, on one line where it fits.
        {0, false, "J4", 7, false, true},
        // Over the empty cells beside it: the second address over G:I, the
        // estimate number of the separate cover over C:K.
        {2, false, "G12", 11, false, false},
        {6, false, "C12", 11, false, false},
        // The title, in the middle of its merged area.
        {6, false, "H1", 26, false, true},
    };
    const CoverData full = FullLengthCover();
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("paper %1%2 %3").arg(c.paper).arg(c.speed ? " speed" : "").arg(c.cell).toStdString());
        ExcelOptions o;
        o.speed = c.speed;
        const auto book = Write(c.paper, ExcelEstimate{}, o, full);
        const xlsx::CellValue* cell = CellAt(book->sheet(0), c.cell);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->style.fontSizeTenths / 10.0, c.size);
        EXPECT_EQ(cell->style.wrapText, c.wrap);
        EXPECT_EQ(cell->style.shrinkToFit, c.shrink);
    }
    for (int paper = 0; paper <= 7; ++paper) {
        SCOPED_TRACE(paper);
        const CoverLayout& at = PaperLayoutOf(paper).cover;
        const auto fullBook = Write(paper, ExcelEstimate{}, {}, full);
        for (int row = 1; row < at.endRow; ++row)
            for (int col = kColB; col <= kColK; ++col)
                if (const xlsx::CellValue* cell = fullBook->sheet(0).Cell(row, col); cell && cell->value.index() == 1) {
                    EXPECT_GE(cell->style.fontSizeTenths, 70) << row << "," << col;
                }
        const auto sample = Write(paper, ExcelEstimate{});
        EXPECT_EQ(SizeAt(sample->sheet(0), at.customer[1]), at.customerSize.points);
        EXPECT_EQ(SizeAt(sample->sheet(0), at.title), at.titleSize);
    }
}

// Every layout converted by LibreOffice headless, as a Linux user prints the
// workbook: one printed page per page block, each page carrying its names
// with their amounts, the remarks and its page number, the cover its date,
// number, fax and stamp boxes, and no figure shown as "###", for a small
// estimate, for one of 11-digit amounts with a 12-digit total, and for one
// with names and remarks of full length besides under a cover of full
// length. No text runs through a rule of the table (past its column or the
// table's right edge) or past the area it is clipped to (its cell or merged
// area, the printed area), no text of a page is drawn below 6 points of the
// sheet, nor one of the cover below 7 (at the page's scale, which its
// largest text gives), every text of the cover prints whole, and
// full-length texts leave the page's scale as the small estimate has it:
// nothing widens what fits one page wide.
TEST(PaperLayouts, EveryLayoutPrintsOnePagePerPageBlockInLibreOffice) {
    if (!HaveLibreOffice() || !HavePdfTools()) GTEST_SKIP() << "LibreOffice or poppler is missing";
    // Every line "品目i" carries the remark "注i".
    ExcelEstimate small = EstimateOf({30, 3});
    for (ExcelItem& item : small.items)
        for (size_t i = 0; i < item.lines.size(); ++i) item.lines[i].bikou = QStringLiteral("注%1").arg(i + 1);
    ExcelEstimate large = small;
    for (ExcelItem& item : large.items)
        for (ExcelLine& line : item.lines) {
            line.mTan = 49999999999;
            line.kin = 99999999998;
        }
    const ExcelEstimate full = FullLengthEstimate();
    CoverData largeCover = SampleCover();
    largeCover.tax = {1, 909090909090, 0, 0, 10, 2};
    const CoverData fullCover = FullLengthCover();
    enum Kind { kSmall, kLarge, kFull };
    const char* const kindNames[] = {"", "-large", "-full"};
    struct Printed {
        int paper;
        Kind kind;
        std::unique_ptr<xlsx::Workbook> book;
        QString pdf;
    };
    ScratchDir dir;
    std::vector<Printed> printed;
    QStringList files;
    for (int paper = 0; paper <= 7; ++paper)
        for (const Kind kind : {kSmall, kLarge, kFull}) {
            Printed p{paper, kind,
                      kind == kSmall  ? Write(paper, small)
                      : kind == kLarge ? Write(paper, large, {}, largeCover)
                                       : Write(paper, full, {}, fullCover),
                      {}};
            const QString name = QStringLiteral("paper%1%2").arg(paper).arg(kindNames[kind]);
            xlsx::WriteWorkbook(*p.book, dir.file(name + ".xlsx"));
            files << dir.file(name + ".xlsx");
            p.pdf = dir.file(name + ".pdf");
            printed.push_back(std::move(p));
        }
    // One LibreOffice run converts them all.
    QProcess soffice;
    soffice.start(QStandardPaths::findExecutable("soffice"),
                  QStringList{"-env:UserInstallation=" + QUrl::fromLocalFile(dir.file("lo-profile")).toString(),
                              "--headless", "--norestore", "--convert-to", "pdf", "--outdir", dir.path()} +
                      files);
    ASSERT_TRUE(soffice.waitForFinished(900000));
    std::map<int, double> smallScales;  // by paper
    for (const Printed& p : printed) {
        SCOPED_TRACE(QStringLiteral("paper %1%2").arg(p.paper).arg(kindNames[p.kind]).toStdString());
        KeepWorkbook(p.pdf);
        const xlsx::Sheet& s = p.book->sheet(0);
        const PaperLayout& layout = PaperLayoutOf(p.paper);
        const BreakdownLayout& at = layout.breakdown;
        const QStringList pages = PdfPages(p.pdf);
        const auto blocks = BlocksWithValues(s);
        EXPECT_EQ(pages.size(), qsizetype(blocks.size()));
        if (pages.size() != qsizetype(blocks.size())) continue;
        // The paper the layout asks for, turned as it asks.
        const xlsx::PageSetup& setup = s.pageSetup();
        const bool landscape = setup.orientation == xlsx::Orientation::Landscape;
        const QString a4 = landscape ? R"(84[12](\.\d*)? x 595\.\d*)" : R"(595\.\d* x 84[12])";
        const QString b5 = landscape ? R"(728\.\d* x 515\.\d*)" : R"(515\.\d* x 728\.\d*)";
        const QString info = RunPdfTool("pdfinfo", {"-f", "1", "-l", "1", p.pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Page\s+1 size:\s+)") +
                                                     (setup.paperSize == 9 ? a4 : b5))))
            << info.toStdString();
        const QString all = pages.join('\f');
        EXPECT_FALSE(all.contains("###")) << all.toStdString();
        // The cover's date, number and fax on the first page.
        for (const char* word : {"令和8年12月15日", "No.", "0012", "FAX"})
            EXPECT_TRUE(pages[0].contains(QString::fromUtf8(word))) << word << "\n" << pages[0].toStdString();

        // What the pages draw: every text inside its column and its area
        // and at 6 points of the sheet or more, those of the cover at 7, at
        // the scale of the small estimate.
        const std::vector<PdfPage> drawn = ReadPdfDrawing(p.pdf);
        ASSERT_EQ(drawn.size(), size_t(pages.size()));
        for (size_t i = 0; i < drawn.size(); ++i) {
            const PdfPage& page = drawn[i];
            const bool cover = i == 0;
            const bool breakdown = i > 0 || p.paper != 6;
            const double scale = page.largestFont() / LargestSize(s, blocks[i]);
            if (breakdown) EXPECT_GE(page.verticalRules.size(), size_t(5)) << "page " << i + 1;
            const QStringList across = page.WordsAcrossRules();
            EXPECT_TRUE(across.isEmpty()) << "page " << i + 1 << ": " << across.join(" | ").toStdString();
            const QStringList cut = page.WordsCutAtClips();
            EXPECT_TRUE(cut.isEmpty()) << "page " << i + 1 << ": " << cut.join(" | ").toStdString();
            EXPECT_GE(page.smallestFont() / scale, 5.95) << "page " << i + 1 << " at the scale " << scale;
            if (p.kind == kSmall && cover) smallScales[p.paper] = scale;
            EXPECT_NEAR(scale, smallScales[p.paper], 0.005) << "page " << i + 1;
            if (!cover) continue;
            // The cover's words: those above the first page block's heading.
            double coverBottom = page.height;
            for (const PdfWord& w : page.words)
                if (w.text == QStringLiteral("名称")) coverBottom = std::min(coverBottom, w.box.top());
            for (const PdfWord& w : page.words) {
                if (w.box.bottom() <= coverBottom) {
                    EXPECT_GE(w.size / scale, 6.95) << w.text.toStdString() << " at the scale " << scale;
                }
            }
        }
        // Every head text whole, in the order LibreOffice draws the page.
        if (!drawn.empty()) {
            QString raw = RunPdfTool("pdftotext", {"-raw", "-f", "1", "-l", "1", p.pdf, "-"});
            raw.remove(QRegularExpression(QStringLiteral("\\s")));
            const CoverData& head = p.kind == kFull ? fullCover : p.kind == kLarge ? largeCover : SampleCover();
            for (const QString& text : HeadTexts(head))
                EXPECT_TRUE(raw.contains(text)) << text.toStdString() << "\n" << raw.toStdString();
        }

        // Each page of the breakdown: its page number at the top, the
        // heading with the remarks, every name with its amount.
        const int firstNumbered = p.paper == 6 ? 1 : 0;
        int fullNames = 0, fullAmounts = 0;
        for (int i = firstNumbered; i < int(pages.size()); ++i) {
            const QString& page = pages[i];
            const int number = i - firstNumbered + 1;
            EXPECT_EQ(page.trimmed().section('\n', 0, 0).trimmed(), QStringLiteral("P. %1").arg(number))
                << page.toStdString();
            if (at.remarks) {
                EXPECT_TRUE(page.contains(QStringLiteral("備考"))) << page.toStdString();
            }
            if (p.kind == kFull) {
                fullNames += int(page.count(QRegularExpression(QStringLiteral(R"(品目\d+(?!\d))"))));
                fullAmounts += int(page.count(QStringLiteral("99,999,999,998")));
                continue;
            }
            const QRegularExpression line(QStringLiteral(R"(品目(\d+)\s.*?([\d,]+)(?:\s+注(\d+))?\s*$)"),
                                          QRegularExpression::MultilineOption);
            int lines = 0;
            for (auto m = line.globalMatch(page); m.hasNext(); ++lines) {
                const auto match = m.next();
                const double amount = p.kind == kLarge ? 99999999998 : 200 * match.captured(1).toInt();
                EXPECT_EQ(match.captured(2), QLocale(QLocale::English).toString(amount, 'f', 0))
                    << match.captured(0).toStdString();
                EXPECT_EQ(match.captured(3), at.remarks ? match.captured(1) : QString())
                    << match.captured(0).toStdString();
            }
            EXPECT_GT(lines, 0) << page.toStdString();
        }
        if (p.kind == kFull) {
            EXPECT_EQ(fullNames, 33);
            EXPECT_EQ(fullAmounts, 33);
        }
    }
}

}  // namespace
