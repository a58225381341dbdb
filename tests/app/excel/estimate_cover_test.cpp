// The cover block of the Excel workbook: the figures by tax mode, the cells
// by the header and the dialog's choices, and the file read back.
#include "app/excel/estimate_cover.h"
#include "app/excel/excel_fixture.h"
#include "app/excel/page_setups.h"
#include "app/excel/paper_layouts.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

// Checks the cover block that WriteCover puts at the top of the first sheet. The first test traces
// the amount, tax and total cells through each tax mode, and the second checks which cells the
// header fills and which the dialog's choices clear. The third writes the workbook to disk and
// reads it back to check fonts, formats, borders and the stamp picture. kYen is the yen format the
// total cell carries, with a second section that shows negatives as "¥-1,234".
const QString kYen = QStringLiteral("\"¥\"#,##0;\"¥\"-#,##0");

// Each case replaces only the tax inputs of the sample cover, so any change in C9:C11 comes from
// the tax mode. Example: 123456 at 10 per cent is 12345.6 of tax, which becomes 12345 toward zero
// or 12346 half away, giving a total of 135801 or 135802.
TEST(ExcelCover, AmountTaxAndTotalByTaxMode) {
    struct Case {
        const char* what;
        TaxInputs tax;
        double amount, tax_, total;
    };
    // In the tax-lines case the amount is the first figure less the second (110000 − 10000). The
    // fifteen-digit case checks the same subtraction without loss: 123456789012345 −
    // 12345678901234 = 111111110111111.
    const Case cases[] = {
        {"on the total, toward zero", {1, 123456, 0, 0, 10, 2}, 123456, 12345, 135801},
        {"on the total, half away", {1, 123456, 0, 0, 10, 1}, 123456, 12346, 135802},
        {"prices with tax", {3, 0, 0, 110000, 10, 1}, 100000, 10000, 110000},
        {"tax lines", {2, 110000, 10000, 0, 10, 1}, 100000, 10000, 110000},
        {"unknown mode", {0, 110000, 10000, 110000, 10, 1}, 0, 0, 0},
        {"negative amount", {1, -123456, 0, 0, 10, 2}, -123456, -12345, -135801},
        {"fifteen digits", {2, 123456789012345, 12345678901234, 0, 10, 1}, 111111110111111,
         12345678901234, 123456789012345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoverData cover = SampleCover();
        cover.tax = c.tax;
        // A new workbook for each case keeps number formats from piling up in the book's shared
        // format table.
        xlsx::Workbook book;
        xlsx::Sheet& s = book.AddSheet();
        WriteCover(s, PaperLayoutOf(2), cover, ExcelOptions{});
        EXPECT_EQ(NumberAt(s, "C9"), c.amount);
        EXPECT_EQ(NumberAt(s, "C10"), c.tax_);
        EXPECT_EQ(NumberAt(s, "C11"), c.total);
        // Cell(11, 3) is C11, given as row and then column. Its style holds an index into the
        // book's format list, not the format text itself.
        EXPECT_EQ(book.numberFormats()[s.Cell(11, 3)->style.numberFormat], kYen);
    }
}

TEST(ExcelCover, CellsByTheHeaderAndTheDialogsChoices) {
    {
        xlsx::Workbook book;
        xlsx::Sheet& s = book.AddSheet();
        // WriteCover returns where the breakdown goes on. Its heading row is 21 and the first page
        // has room for 24 lines, which the breakdown tests show as item lines on rows 22 to 45.
        const SheetStart start = WriteCover(s, PaperLayoutOf(2), SampleCover(), ExcelOptions{});
        EXPECT_EQ(start.row, 21);
        EXPECT_EQ(start.lineLimit, 24);
        const std::pair<const char*, const char*> cells[] = {
            {"I1", "P. 1"}, {"D2", "御見積書"}, {"I2", "令和8年12月15日"}, {"B4", "株式会社山田建設"},
            {"B5", "工事部 御中"}, {"H4", "No."}, {"I4", "0012"},
            {"B6", "下記の通りお見積り申し上げます。"}, {"B9", "金　　額"}, {"B10", "消費税"},
            {"B11", "合　　計"}, {"E8", "見積課"}, {"E9", "山田工業株式会社"}, {"E10", "代表 山田"},
            {"D11", "〒        "}, {"E11", "東京都千代田区1-2"}, {"G12", "3階"},
            {"E13", "TEL 03-1234-5678"}, {"H13", "FAX 03-1234-5679"}, {"F14", "担当："},
            {"G14", "佐藤"}, {"B15", "工事名"}, {"C15", "本社改修"}, {"C18", "=A1"}, {"C19", ""},
            {"B20", "支払"}, {"C20", "現金"}};
        for (const auto& [address, text] : cells) EXPECT_EQ(TextAt(s, address), QString::fromUtf8(text)) << address;
        // The expected count is written as a sum of groups so that a change to one group of merges
        // shows up in that group's term.
        EXPECT_EQ(s.merges().size(), size_t(1 + 5 + 4 + 2 + 1 + 6));
        EXPECT_EQ(s.pictures().size(), size_t(1));
        // Edges are set under rows 6, 12 and 20, and nothing is set at row 21, so the cover's
        // lines stop before the breakdown's heading row.
        EXPECT_EQ(s.HorizontalEdge(6, 3), xlsx::Line::Of(1, 3));
        EXPECT_EQ(s.HorizontalEdge(12, 3), xlsx::Line::Of(1, 2));
        EXPECT_EQ(s.HorizontalEdge(20, 5), xlsx::Line::Of(2, 2));
        EXPECT_EQ(s.HorizontalEdge(21, 5), xlsx::Line{});
    }
    {
        // One customer line, no company, no merges, no page number, no lines.
        CoverData cover = SampleCover();
        // With the second customer line cleared, the customer name moves down to B5 and takes the
        // "御中" suffix itself, leaving B4 empty.
        cover.tei2.clear();
        cover.company.reset();
        // speed turns off merges, pageBreak turns off the page number in I1, and keisen turns off
        // the ruled lines.
        ExcelOptions o;
        o.speed = true;
        o.pageBreak = false;
        o.keisen = false;
        xlsx::Workbook book;
        xlsx::Sheet& s = book.AddSheet();
        WriteCover(s, PaperLayoutOf(2), cover, o);
        EXPECT_EQ(TextAt(s, "B4"), QString());
        EXPECT_EQ(TextAt(s, "B5"), QStringLiteral("株式会社山田建設 御中"));
        EXPECT_EQ(TextAt(s, "I1"), QString());
        for (const char* empty : {"E8", "E9", "D11", "E13", "H13"}) EXPECT_EQ(TextAt(s, empty), QString()) << empty;
        EXPECT_TRUE(s.merges().empty());
        EXPECT_EQ(s.HorizontalEdge(6, 3), xlsx::Line{});
        // The person in charge is still written after the company is reset, so that cell does not
        // depend on the company record.
        EXPECT_EQ(TextAt(s, "G14"), QStringLiteral("佐藤"));
    }
}

TEST(ExcelCover, ReadBackFromTheFile) {
    xlsx::Workbook book;
    xlsx::Sheet& s = book.AddSheet();
    // The page setup goes on the sheet before the cover is written, as the application does, so
    // that it reaches the file.
    SetupA4Tate(s);
    CoverData cover = SampleCover();
    // A postal code is set so the read-back can check that D11 joins the mark and the code with no
    // padding.
    cover.company->yubin = QStringLiteral("100-0001");
    WriteCover(s, PaperLayoutOf(2), cover, ExcelOptions{});
    ScratchDir dir;
    xlsx::WriteWorkbook(book, dir.file("cover.xlsx"));
    const QJsonObject read = ReadWorkbook(dir.file("cover.xlsx"));
    // ReadWorkbook reports a failure as an "error" key. The ASSERT stops the test before the
    // sheets are indexed.
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonObject sheet = read["sheets"].toArray()[0].toObject();
    const QJsonObject cells = sheet["cells"].toObject();
    const QJsonObject total = cells["C11"].toObject();
    EXPECT_EQ(total["value"].toDouble(), 135801);
    EXPECT_EQ(total["format"].toString(), kYen);
    // The font array read back is the name followed by the size in points.
    EXPECT_EQ(total["font"].toArray()[1].toDouble(), 20);
    // A figure wider than its cell shrinks, never shows as "###"; a text
    // that fits its cell keeps its size.
    EXPECT_TRUE(total["shrink"].toBool());
    EXPECT_EQ(cells["I4"].toObject()["font"].toArray()[1].toDouble(), 11);
    // "0012" must stay a string cell ("s") so its leading zeros survive. Likewise "=A1" in C18 is
    // stored as text, not as a formula.
    EXPECT_EQ(cells["I4"].toObject()["value"].toString(), "0012");
    EXPECT_EQ(cells["I4"].toObject()["type"].toString(), "s");
    EXPECT_EQ(cells["C18"].toObject()["type"].toString(), "s");
    EXPECT_EQ(cells["D11"].toObject()["value"].toString(), QStringLiteral("〒100-0001"));
    EXPECT_EQ(cells["B5"].toObject()["border"].toObject()["bottom"].toString(), "medium");
    EXPECT_EQ(cells["C10"].toObject()["border"].toObject()["bottom"].toString(), "thin");
    EXPECT_EQ(cells["B19"].toObject()["border"].toObject()["bottom"].toString(), "dashed");
    EXPECT_TRUE(sheet["merges"].toArray().contains("E13:G13"));
    // Row heights in the read-back are keyed by the row number as a string.
    EXPECT_EQ(sheet["rows"].toObject()["11"].toDouble(), 24);
    // The stamp boxes lie 385 points from the left, 245 from the top: in G15
    // (columns A to F are 14 + 87 + 153 + 129 + 64 + 39 = 486 pixels, 364.5
    // points, in the cells' face).
    const QJsonArray pictures = sheet["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].toObject()["cell"].toString(), "G15");
}

}  // namespace
