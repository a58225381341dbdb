// The A4 portrait breakdown: page blocks, foot rows, the dialog's choices and
// the line kinds, checked row by row on the workbook model and once read
// back from the file.
#include "app/excel/estimate_cover.h"
#include "app/excel/estimate_sheet.h"
#include "app/excel/excel_fixture.h"
#include "app/excel/page_setups.h"
#include "app/excel/paper_layouts.h"
#include "common/rounding.h"
#include "platform/errors.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QImage>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <cmath>

using namespace nm;
using namespace nm::test;

namespace {

// Checks WriteBreakdown on an A4 portrait sheet: page blocks with their foot rows, page numbers
// and titles, each dialog choice by the rows it changes, line kinds, sheets per item and overflow.
// Written sets up the first sheet before writing, as the application does, and WriteBreakdown may
// add further sheets to the same book. RowText renders a row as "column=text" pairs joined by
// spaces, so one string checks every cell of a row. The last test writes every paper layout
// through WriteEstimateWorkbook and measures each printed page against its paper.
struct Written {
    xlsx::Workbook book;
    void write(const ExcelEstimate& e, const ExcelOptions& o) {
        SetupA4Tate(book.AddSheet());
        WriteBreakdown(book, PaperLayoutOf(2), e, o);
    }
    xlsx::Sheet& sheet(int i = 0) { return book.sheet(i); }
};

// The caption row that opens each page block: name, quantity, unit, unit price, amount and remark.
const char* const kHeadingRow = "B=名称 E=数量 F=単位 G=単価 H=金額 I=備考";

// Item k has a quantity of 2 at a price of 100·k. Page 1 holds items 1–24 on rows 22–45, and its
// foot row 46 carries 200·(1+…+24) = 60000. Page 2 starts at row 48 with the page number, has the
// title on 49 and the captions on 52, and puts items 25–30 on rows 53–58. Its total row 92 shows
// 200·(1+…+30) = 93000, and the breaks fall at 48 and 94.
TEST(A4PortraitSheet, ThirtyLinesOfOneItemRowByRow) {
    ExcelEstimate e;
    e.items.push_back(ItemOf(0, 30));
    Written w;
    w.write(e, ExcelOptions{});
    xlsx::Sheet& s = w.sheet();
    std::map<int, QString> expected{
        {21, kHeadingRow},
        {22, "B=品目1 E=2 F=個 G=100 H=200"},
        {45, "B=品目24 E=2 F=個 G=2400 H=4800"},
        {46, "B=次　葉　繰　越 H=60000"},
        {47, ""},
        {48, "I=P. 2"},
        {49, "D=内訳明細書"},
        {50, ""},
        {51, ""},
        {52, kHeadingRow},
        {53, "B=品目25 E=2 F=個 G=2500 H=5000"},
        {58, "B=品目30 E=2 F=個 G=3000 H=6000"},
        {59, ""},
        {91, ""},
        {92, "B=合　　計 H=93000"},
        {93, ""},
        {94, ""},
    };
    for (const auto& [row, text] : expected) EXPECT_EQ(RowText(s, row), text) << row;
    EXPECT_EQ(s.pageBreaks(), (std::vector<int>{48, 94}));
    // Row heights and merges of the blocks, the title's size and merge.
    EXPECT_EQ(s.rowHeights().at(21), 17.25);
    EXPECT_EQ(s.rowHeights().at(92), 17.25);
    EXPECT_EQ(s.rowHeights().at(49), 28.5);
    // Spacer rows such as 47 have no height of their own and fall back to the sheet's default.
    EXPECT_FALSE(s.rowHeights().count(47));
    EXPECT_EQ(s.Cell(49, 4)->style.fontSizeTenths, 240);
    std::vector<xlsx::Range> merges;
    for (const auto& [top, area] : s.merges()) merges.push_back(area);
    EXPECT_EQ(merges.size(), size_t(26 + 41 + 2));
    EXPECT_TRUE(std::count(merges.begin(), merges.end(), xlsx::Range::Parse("D49:E49")));
    EXPECT_TRUE(std::count(merges.begin(), merges.end(), xlsx::Range::Parse("B51:C51")));
    EXPECT_TRUE(std::count(merges.begin(), merges.end(), xlsx::Range::Parse("B92:D92")));
    // Borders: the foot row framed, H:I of it split by a hair line, the line
    // rows' outer edges thin and inner edges hair.
    using xlsx::Line;
    // HorizontalEdge and VerticalEdge return the line on one side of a cell. The checks sample the
    // foot row, the outer and inner sides of the line rows, and row 48, which follows a break and
    // has no edge.
    EXPECT_EQ(s.HorizontalEdge(47, 5), Line::Of(1, 2));
    EXPECT_EQ(s.VerticalEdge(46, 8), Line::Of(1, 1));
    EXPECT_EQ(s.VerticalEdge(30, 2), Line::Of(1, 2));
    EXPECT_EQ(s.VerticalEdge(30, 10), Line::Of(1, 2));
    EXPECT_EQ(s.VerticalEdge(30, 6), Line::Of(1, 1));
    EXPECT_EQ(s.HorizontalEdge(31, 3), Line::Of(1, 1));
    EXPECT_EQ(s.VerticalEdge(60, 5), Line::Of(1, 1));
    EXPECT_EQ(s.HorizontalEdge(60, 3), Line::Of(1, 1));
    EXPECT_EQ(s.HorizontalEdge(48, 3), Line{});
}

// The same item and options but one, by the rows where they differ.
TEST(A4PortraitSheet, DialogChoicesByTheRowsTheyChange) {
    // options and item are hooks that may be null. A null hook leaves the defaults.
    struct Case {
        const char* what;
        int lines;
        void (*options)(ExcelOptions&);
        void (*item)(ExcelItem&);
        std::map<int, QString> rows;
        std::vector<int> breaks;
    };
    // With the brought-forward row each later page has 38 lines instead of 39. Page 2 opens with
    // 60000 and holds items 25–62, and its foot is 200·1953 = 390600. Page 3 opens with 390600 and
    // holds items 63–70, and its total is 200·2485 = 497000.
    const Case cases[] = {
        {"brought-forward row: 38 lines below it on later pages", 70,
         [](ExcelOptions& o) { o.edZenyo = QStringLiteral("前頁より"); }, nullptr,
         {{53, "B=前頁より H=60000"}, {54, "B=品目25 E=2 F=個 G=2500 H=5000"},
          {91, "B=品目62 E=2 F=個 G=6200 H=12400"}, {92, "B=次　葉　繰　越 H=390600"},
          {98, kHeadingRow}, {99, "B=前頁より H=390600"}, {100, "B=品目63 E=2 F=個 G=6300 H=12600"},
          {138, "B=合　　計 H=497000"}},
         {48, 94, 140}},
        {"without page breaks one block of any length", 30, [](ExcelOptions& o) { o.pageBreak = false; },
         nullptr,
         {{51, "B=品目30 E=2 F=個 G=3000 H=6000"}, {52, "B=合　　計 H=93000"}, {53, ""}, {47, "B=品目26 E=2 F=個 G=2600 H=5200"}},
         {}},
        {"title from the dialog's text", 30,
         [](ExcelOptions& o) {
             o.hyodai = 0;
             o.edHyodai = QStringLiteral("工事内訳");
         },
         nullptr, {{49, "D=工事内訳"}}, {48, 94}},
        {"title from the cover's title", 30, [](ExcelOptions& o) { o.hyodai = 1; }, nullptr,
         {{49, "D=表紙の表題"}}, {48, 94}},
        {"title from the heading record; its foot texts", 30, [](ExcelOptions& o) { o.hyodai = 2; },
         [](ExcelItem& i) {
             i.prh.hyoM = QStringLiteral("明細表題");
             i.prh.moji1 = QStringLiteral("つづく");
             i.prh.moji2 = QStringLiteral("小計");
         },
         {{49, "D=明細表題"}, {46, "B=つづく H=60000"}, {92, "B=小計 H=93000"}}, {48, 94}},
        {"foot texts of a record not found for the item are not used", 30, nullptr,
         [](ExcelItem& i) {
             i.prh.found = false;
             i.prh.moji1 = QStringLiteral("つづく");
         },
         {{46, "B=次　葉　繰　越 H=60000"}}, {48, 94}},
        {"the dialog's foot texts", 30,
         [](ExcelOptions& o) {
             o.edJiyo = QStringLiteral("次頁へ");
             o.edKei = QStringLiteral("計");
         },
         nullptr, {{46, "B=次頁へ H=60000"}, {92, "B=計 H=93000"}}, {48, 94}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExcelEstimate e;
        e.hyodai = QStringLiteral("表紙の表題");
        e.items.push_back(ItemOf(0, c.lines));
        // The hook edits the item that was just pushed, before the breakdown is written.
        if (c.item) c.item(e.items.back());
        ExcelOptions o;
        if (c.options) c.options(o);
        Written w;
        w.write(e, o);
        for (const auto& [row, text] : c.rows) EXPECT_EQ(RowText(w.sheet(), row), text) << row;
        EXPECT_EQ(w.sheet().pageBreaks(), c.breaks);
    }
}

TEST(A4PortraitSheet, LineKindsAndTheDialogsLineChoices) {
    // Every line gets the same remark, so a row without "I=備考" shows that its kind drops the
    // remark.
    auto line = [](int kind, const char* mei, double mSu, const char* tani, double mTan, double kin) {
        ExcelLine l;
        l.gyoKu = kind;
        l.mei = QString::fromUtf8(mei);
        l.mSu = mSu;
        l.tani = QString::fromUtf8(tani);
        l.mTan = mTan;
        l.kin = kin;
        l.bikou = QStringLiteral("備考");
        return l;
    };
    // ItemOf(0, 0) gives an item with no lines, so the list below is the whole content.
    ExcelItem item = ItemOf(0, 0);
    item.lines = {
        line(0, "普通", 1234.5, "m", 1000.25, 1234812),
        line(5, "小計", 3, "式", 1, 1234812),
        line(4, "消費税", 3, "", 1, 123481),
        line(6, "注記", 1, "", 5, 500),
        line(7, "文字単価", 1, "", 0, 100),
        line(8, "見出し", 1, "", 5, 700),
        line(11, "入金", 1, "", 5, 900),
        line(0, "一式", 1, " 式", 5000, 5000),
        line(0, "二式", 2, " 式", 5000, 10000),
        line(0, "ケーブル_VVF2.0_3C", 1, "m", 10, 10),
        line(0, "全角＿下線_", 1, "m", 10, 10),
    };
    // Kind 7 shows these texts in place of the numeric price and amount.
    item.lines[4].tanStr = QStringLiteral("別途");
    item.lines[4].kinStr = QStringLiteral("見積外");
    ExcelEstimate e;
    e.items.push_back(item);
    {
        ExcelOptions o;
        o.pageBreak = false;
        // hinUB turns the first half-width underscore of a name into a space and leaves later ones
        // and the full-width "＿" alone. siki hides the unit price of a lump-sum line with a
        // quantity of 1 and unit " 式".
        o.hinUB = true;
        o.siki = true;
        Written w;
        w.write(e, o);
        // The total leaves out the kind 5 subtotal and the amounts of kinds 6, 8 and 11, but
        // counts kind 7's 100 even though that row shows text.
        const std::map<int, QString> rows{
            {22, "B=普通 E=1234.5 F=m G=1000.3 H=1234812 I=備考"},
            {23, "B=小計 H=1234812 I=備考"},
            {24, "B=消費税 H=123481 I=備考"},
            {25, "B=注記 E=1 G=5 H=500 I=備考"},
            {26, "B=文字単価 E=1 G=別途 H=見積外 I=備考"},
            {27, "B=見出し"},
            {28, "B=入金"},
            {29, "B=一式 E=1 F= 式 H=5000 I=備考"},
            {30, "B=二式 E=2 F= 式 G=5000 H=10000 I=備考"},
            {31, "B=ケーブル VVF2.0_3C E=1 F=m G=10 H=10 I=備考"},
            {32, "B=全角＿下線  E=1 F=m G=10 H=10 I=備考"},
            // 1234812 + 123481 + 100 + 5000 + 10000 + 10 + 10
            {33, "B=合　　計 H=1373413"},
        };
        for (const auto& [row, text] : rows) EXPECT_EQ(RowText(w.sheet(), row), text) << row;
        // Thousands separators and decimals as the texts showed them.
        EXPECT_EQ(w.book.numberFormats()[w.sheet().Cell(22, 5)->style.numberFormat], "#,##0.0");
        EXPECT_EQ(w.book.numberFormats()[w.sheet().Cell(22, 8)->style.numberFormat], "#,##0");
    }
    {
        // Without the lump-sum choice the price shows; without the low-line
        // choice the name stays.
        ExcelOptions o;
        o.pageBreak = false;
        o.siki = false;
        Written w;
        w.write(e, o);
        EXPECT_EQ(RowText(w.sheet(), 29), "B=一式 E=1 F= 式 G=5000 H=5000 I=備考");
        EXPECT_EQ(RowText(w.sheet(), 31), "B=ケーブル_VVF2.0_3C E=1 F=m G=10 H=10 I=備考");
    }
    {
        // Prices that include tax.
        ExcelEstimate taxed;
        // With zSyori 3 the row and the total take souTan and souKin, 110 and 220, in place of the
        // pre-tax price and amount.
        taxed.zSyori = 3;
        ExcelItem i = ItemOf(0, 1);
        i.lines[0].souTan = 110;
        i.lines[0].souKin = 220;
        taxed.items.push_back(i);
        ExcelOptions o;
        o.pageBreak = false;
        Written w;
        w.write(taxed, o);
        EXPECT_EQ(RowText(w.sheet(), 22), "B=品目1 E=2 F=個 G=110 H=220");
        EXPECT_EQ(RowText(w.sheet(), 23), "B=合　　計 H=220");
    }
}

// With one sheet per item, the first item's total sits on row 46, the foot row of a full first
// page, not straight after its two lines. The lineless item keeps a set-up but empty sheet, and
// page numbering goes on across the sheets, so the third sheet is page 2.
TEST(A4PortraitSheet, ItemsOnSheetsOfTheirOwnAndWithoutMerges) {
    ExcelEstimate e;
    e.items.push_back(ItemOf(0, 2));
    e.items.push_back(ItemOf(1, 0, QStringLiteral("空の工事")));
    e.items.push_back(ItemOf(2, 2, QStringLiteral("電気工事")));
    ExcelOptions o;
    o.sheetPerItem = true;
    o.speed = true;
    Written w;
    w.write(e, o);
    ASSERT_EQ(w.book.sheetCount(), 3);
    EXPECT_EQ(RowText(w.sheet(0), 46), "B=合　　計 H=600");
    // An item without lines: its sheet is set up and empty.
    EXPECT_TRUE(w.sheet(1).empty());
    EXPECT_EQ(w.sheet(1).columnWidths().size(), size_t(9));
    const xlsx::Sheet& third = w.sheet(2);
    // A later-page block starts at row 1 of its own sheet. It has the page number, then the title
    // on row 2 and the item's heading on row 4, captions on 5, lines on 6–44 and the foot on 45,
    // with the break at 47.
    EXPECT_EQ(RowText(third, 1), "I=P. 2");
    EXPECT_EQ(RowText(third, 2), "D=内訳明細書");
    EXPECT_EQ(RowText(third, 4), "B=電気工事");
    EXPECT_EQ(RowText(third, 5), kHeadingRow);
    EXPECT_EQ(RowText(third, 6), "B=品目1 E=2 F=個 G=100 H=200");
    EXPECT_EQ(RowText(third, 45), "B=合　　計 H=600");
    EXPECT_EQ(third.pageBreaks(), (std::vector<int>{47}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.sheet(i).merges().empty());
    // Without merges the caption in B is aligned left.
    EXPECT_EQ(third.Cell(5, 2)->style.hAlign, xlsx::HAlign::Left);
}

// The page after the sheet's 1023rd manual break starts a new sheet set up
// as one of its own.
TEST(A4PortraitSheet, PagesPastTheManualBreaksOfASheetGoOnInANewSheet) {
    // 24 lines fill the first page and 39 fill each later page, so kMaxPageBreaks later pages use
    // up every allowed break. The one extra line must then go to a second sheet.
    const int lines = 24 + 39 * xlsx::Sheet::kMaxPageBreaks + 1;
    ExcelEstimate e;
    e.items.push_back(ItemOf(0, lines));
    Written w;
    w.write(e, ExcelOptions{});
    ASSERT_EQ(w.book.sheetCount(), 2);
    EXPECT_EQ(w.sheet(0).pageBreakCount(), xlsx::Sheet::kMaxPageBreaks);
    const xlsx::Sheet& next = w.sheet(1);
    EXPECT_EQ(next.columnWidths().size(), size_t(9));
    // The first sheet holds kMaxPageBreaks + 1 pages, so the new sheet's first page is numbered
    // kMaxPageBreaks + 2.
    EXPECT_EQ(RowText(next, 1), QStringLiteral("I=P. %1").arg(xlsx::Sheet::kMaxPageBreaks + 2));
    EXPECT_EQ(RowText(next, 2), "D=内訳明細書");
    EXPECT_EQ(RowText(next, 5), kHeadingRow);
    EXPECT_TRUE(RowText(next, 6).startsWith(QStringLiteral("B=品目%1 ").arg(lines)));
    EXPECT_EQ(next.pageBreaks(), (std::vector<int>{47}));
}

// Two amounts of 9·10^14 give a running sum of 1.8·10^15. WriteBreakdown must then throw Error
// with kMsgCalcOverflow instead of writing a sheet.
TEST(A4PortraitSheet, ARunningSumBeyondTheFixedPointRangeStops) {
    ExcelEstimate e;
    e.items.push_back(ItemOf(0, 2));
    e.items[0].lines[0].kin = 900000000000000.0;
    e.items[0].lines[1].kin = 900000000000000.0;
    xlsx::Workbook book;
    SetupA4Tate(book.AddSheet());
    try {
        WriteBreakdown(book, PaperLayoutOf(2), e, ExcelOptions{});
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), kMsgCalcOverflow);
    }
}

TEST(A4PortraitSheet, TheThirtyLineExampleReadBackFromTheFile) {
    ExcelEstimate e;
    e.items.push_back(ItemOf(0, 30));
    Written w;
    w.write(e, ExcelOptions{});
    ScratchDir dir;
    xlsx::WriteWorkbook(w.book, dir.file("a4.xlsx"));
    const QJsonObject read = ReadWorkbook(dir.file("a4.xlsx"));
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonObject sheet = read["sheets"].toArray()[0].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    const QJsonObject foot = cells["H46"].toObject();
    EXPECT_EQ(foot["value"].toDouble(), 60000);
    // The foot amount has hair lines on its left and right and thin lines above and below,
    // matching the edges checked on the model.
    EXPECT_EQ(foot["format"].toString(), "#,##0");
    EXPECT_EQ(foot["border"].toObject(),
              (QJsonObject{{"left", "hair"}, {"right", "hair"}, {"top", "thin"}, {"bottom", "thin"}}));
    EXPECT_EQ(cells["B46"].toObject()["value"].toString(), QStringLiteral("次　葉　繰　越"));
    EXPECT_EQ(cells["B46"].toObject()["h"].toString(), "center");
    EXPECT_EQ(cells["B46"].toObject()["v"].toString(), "center");
    EXPECT_EQ(cells["I48"].toObject()["value"].toString(), "P. 2");
    EXPECT_EQ(cells["I48"].toObject()["h"].toString(), "right");
    EXPECT_EQ(cells["D49"].toObject()["font"].toArray(),
              (QJsonArray{QString::fromUtf8(xlsx::kCellFont), 24}));
    // Names are written with the text format "@" so the file does not read them as numbers.
    EXPECT_EQ(cells["B22"].toObject()["format"].toString(), "@");
    EXPECT_EQ(cells["B22"].toObject()["value"].toString(), QStringLiteral("品目1"));
    EXPECT_EQ(sheet["breaks"].toArray(), (QJsonArray{48, 94}));
    EXPECT_TRUE(sheet["merges"].toArray().contains("B92:D92"));
    EXPECT_EQ(sheet["rows"].toObject()["49"].toDouble(), 28.5);
    EXPECT_EQ(sheet["page"].toObject()["orientation"].toString(), "portrait");
    EXPECT_TRUE(sheet["page"].toObject()["fit"].toBool());
    // fit_pages {1, 0} means one page wide and any number tall. The manual breaks then decide the
    // height of each page.
    EXPECT_EQ(sheet["page"].toObject()["fit_pages"].toArray(), (QJsonArray{1, 0}));
}

// Names and remarks of the detail table's full length (fMei 80 bytes,
// fBikou 30) in A4 portrait, read back from the file: the name fits its
// merged B:D smaller, the remark its column I in two lines at 6 points, a
// price as text its column, a short text keeps its size and the heading row
// its captions; the rows keep their heights and nothing reaches beyond I.
// Without merges the name takes its size alone and runs over C and D.
TEST(A4PortraitSheet, FullLengthNamesAndRemarksFitTheirCells) {
    ExcelEstimate e;
    e.items.push_back(ItemOf(0, 3));
    std::vector<ExcelLine>& lines = e.items[0].lines;
    lines[0].mei = QString(40, QChar(u'設'));
    lines[0].bikou = QString(15, QChar(u'備'));
    lines[1].gyoKu = 7;
    lines[1].tanStr = QStringLiteral("別途見積り");
    lines[1].kinStr = QStringLiteral("別途");
    for (const bool speed : {false, true}) {
        SCOPED_TRACE(speed ? "without merges" : "merged");
        ExcelOptions o;
        o.speed = speed;
        Written w;
        w.write(e, o);
        ScratchDir dir;
        xlsx::WriteWorkbook(w.book, dir.file("a4.xlsx"));
        const QJsonObject read = ReadWorkbook(dir.file("a4.xlsx"));
        ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
        const QJsonObject sheet = read["sheets"].toArray()[0].toObject();
        const QJsonObject cells = sheet["cells"].toObject();
        struct Expected {
            const char* cell;
            double size;
            bool shrink, wrap;
        };
        const Expected expected[] = {
            {"B22", 6.5, !speed, false},  // 363 pixels of B:D inside their padding for 40 ems
            {"I22", 6, false, true},  // 91 pixels of I for 15 ems: in two lines
            {"G23", 9, true, false},  // 63 pixels of G inside its padding for 5 ems
            {"B24", 11, !speed, false},
            {"B21", 11, !speed, false},
            {"I21", 11, true, false},
        };
        for (const Expected& x : expected) {
            SCOPED_TRACE(x.cell);
            const QJsonObject cell = cells[x.cell].toObject();
            EXPECT_EQ(cell["font"].toArray()[1].toDouble(), x.size);
            EXPECT_EQ(cell["shrink"].toBool(), x.shrink);
            EXPECT_EQ(cell["wrap"].toBool(), x.wrap);
        }
        EXPECT_EQ(cells["B22"].toObject()["value"].toString(), lines[0].mei);
        EXPECT_EQ(cells["I22"].toObject()["value"].toString(), lines[0].bikou);
        // Shrinking and wrapping must not change any row's height from row 21 through the foot row
        // 46.
        for (int row = 21; row <= 46; ++row)
            EXPECT_EQ(sheet["rows"].toObject()[QString::number(row)].toDouble(), 17.25) << row;
        for (const QString& address : cells.keys())
            EXPECT_LE(xlsx::Range::Parse(address).right, kColI) << address.toStdString();
    }
}

// Each page between the manual breaks, the cover's included, fits its paper
// within the margins at the scale that fits the sheet one page wide, in
// every paper layout, in Excel's measures of the cells' face (ＭＳ Ｐゴシック
// 11: 8 pixels a digit, 5 pixels of padding a column, rows without a height
// of their own 13.5 points): the foot row stays on the page its break
// closes, the last column beside the others, and the stamp boxes inside the
// printed columns.
TEST(PaperLayoutPages, EveryPageBetweenTheBreaksFitsThePaperOnePageWide) {
    ExcelEstimate e;
    e.items.push_back(ItemOf(0, 30));
    e.items.push_back(ItemOf(1, 80, QStringLiteral("電気設備工事")));
    // Every layout from 0 to 7 is run, with and without the brought-forward row, because that row
    // changes how many lines a page holds.
    for (int paper = 0; paper <= 7; ++paper) {
        ExcelOptions plain;
        plain.paper = paper;
        ExcelOptions withBroughtForward = plain;
        withBroughtForward.edZenyo = QStringLiteral("前　葉　繰　越");
        for (const ExcelOptions& o : {plain, withBroughtForward}) {
            SCOPED_TRACE("paper " + std::to_string(paper) + " " + o.edZenyo.toStdString());
            xlsx::Workbook book;
            WriteEstimateWorkbook(book, e, SampleCover(), o);
            const xlsx::Sheet& s = book.sheet(0);
            const xlsx::PageSetup& page = s.pageSetup();
            ASSERT_EQ(page.fitPagesWide, 1);
            // A4 (9) or B5 (13) in points, turned for landscape.
            double width = page.paperSize == 9 ? 595.28 : 515.91;
            double height = page.paperSize == 9 ? 841.89 : 728.50;
            if (page.orientation == xlsx::Orientation::Landscape) std::swap(width, height);

            // Only the layout's printed columns are summed, in Excel's pixels, to get the sheet's
            // width.
            const int columns = int(PaperLayoutOf(paper).page.widths.size());
            int pixels = 0;
            for (int col = 1; col <= columns; ++col) pixels += xlsx::ColumnPixels(s.columnWidths().at(col));
            ASSERT_EQ(s.pictures().size(), size_t(1));
            const xlsx::Picture& stamps = s.pictures().front();
            const QImage image = QImage::fromData(stamps.png);
            // The stamp image is anchored in column 1 by a pixel offset, so its right edge must
            // fall inside the summed column width.
            EXPECT_EQ(stamps.col, 1);
            EXPECT_LE(stamps.xOffset + image.width(), pixels);
            // Excel's whole per cent that brings the columns onto the paper.
            const double scale = std::min(100.0, std::floor(100 * (width - page.leftMargin - page.rightMargin) /
                                                            (pixels * 0.75))) / 100;

            // Pages start at row 1 and at each break. The last page ends after the last occupied
            // cell found within 100 rows of the last break.
            std::vector<int> starts{1};
            for (int row : s.pageBreaks()) starts.push_back(row);
            int last = starts.back();
            for (int row = last; row < last + 100; ++row)
                for (int col = 1; col <= columns; ++col)
                    if (s.Cell(row, col)) last = row;
            starts.push_back(last + 1);
            for (size_t p = 0; p + 1 < starts.size(); ++p) {
                double points = 0;
                for (int row = starts[p]; row < starts[p + 1]; ++row) {
                    const auto rowHeight = s.rowHeights().find(row);
                    points += rowHeight == s.rowHeights().end() ? xlsx::kDefaultRowHeight : rowHeight->second;
                }
                // A page's row heights, scaled, must fit between the top and bottom margins. Rows
                // without a height count as kDefaultRowHeight.
                EXPECT_LE(points * scale, height - page.topMargin - page.bottomMargin) << "page " << p + 1;
            }
        }
    }
}

}  // namespace
