// The material-summary export over a summary grid: every row, numbers read
// back from the grid's texts, the cover values with the tax-exclusive
// amount, the three text forms and the HTML page.
#include "summary_exports_fixture.h"

#include "app/exchange/summary/summary_export.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// `choice` fills the cover box and the two field lists. `read` expects data to come back and
// returns empty data if none does, so a failing test keeps running.
class SummaryExport : public SummaryExportsFixture {
protected:
    ExportSettings choice(std::vector<FieldRow> cover, std::vector<FieldRow> lines, bool coverBox = true) {
        ExportSettings s;
        s.cover = coverBox;
        s.header.assign(std::move(cover));
        s.detail.assign(std::move(lines));
        return s;
    }
    SummaryExportData read(const ExportSettings& s) {
        const std::optional<SummaryExportData> data = readSummaryExport(*dbm, kMisNo, s, shown);
        EXPECT_TRUE(data.has_value());
        return data.value_or(SummaryExportData{});
    }
    static std::vector<FieldRow> fields(std::initializer_list<const char*> list) {
        std::vector<FieldRow> rows;
        // Each label is the field name without its first character, so "fTei1" is labelled "Tei1",
        // as the HTML heading shows.
        for (const char* f : list) rows.push_back({QString::fromLatin1(f).mid(1), QString::fromLatin1(f)});
        return rows;
    }
};

TEST_F(SummaryExport, CataloguesAndColumns) {
    ASSERT_EQ(summaryLineCatalogue().size(), 19u);
    ASSERT_EQ(summaryCoverCatalogue().size(), 34u);
    QStringList codes;
    for (const FieldRow& r : summaryLineCatalogue()) codes << r.field;
    EXPECT_EQ(codes.join(' '), "68 26 27 45 28 29 30 46 47 48 49 50 51 52 25 177 301 325 326");
    EXPECT_EQ(summaryCoverCatalogue().back(), (FieldRow{"定価金額", "fTeiKin"}));
    struct Case { const char* code; int column; };
    // Codes map to grid columns: 68 to 0, 30 to 6, 326 to 18, and the code "20" itself to column
    // 20. A code that is not a number gives -1.
    for (const Case& c : {Case{"68", 0}, Case{"30", 6}, Case{"326", 18}, Case{"20", 20}, Case{"x", -1}})
        EXPECT_EQ(summaryColumnOf(c.code), c.column) << c.code;
}

TEST_F(SummaryExport, EveryRowWithNumbersReadBackInEachTextForm) {
    // 品ｺｰﾄﾞ, 品名, 見積数量, 単位, 金額, 利益率, 工数, 定価
    const ExportSettings s = choice({}, codes({"68", "26", "27", "28", "30", "49", "50", "325"}));
    const SummaryExportData data = read(s);
    EXPECT_EQ(summaryTextLines(data, grid, s, SummaryTextForm::Tab),
              QStringList({
                  "100\t配管材\t\t\t\t\t\t",
                  "1001\t配管,継手\t1234.5\tm\t1234\t12.5\t1234.25\t1.25",
                  "1002\t空\t\t\t\t\t\t",
                  "1003\t<弁> & \"栓\"\t2\tA,B\t1000\t\t\t",
                  "1004\tX\t\t\t5\t\t\t",
                  "\t材　料　費　小　計\t\t\t2239\t\t\t",
                  "\t合　  　    計\t\t\t2239\t8\t\t",
              }));
    const QStringList csv = summaryTextLines(data, grid, s, SummaryTextForm::Csv);
    // CSV quotes only the fields that contain a comma, such as "配管,継手" and "A,B". The double
    // quotes in row 4's name are left as they are.
    EXPECT_EQ(csv[1], "1001,\"配管,継手\",1234.5,m,1234,12.5,1234.25,1.25");
    EXPECT_EQ(csv[3], "1003,<弁> & \"栓\",2,\"A,B\",1000,,,");
    // Kind 3 maps to the same unquoted comma form as kind 2, so "A,B" becomes two fields.
    const QStringList plain = summaryTextLines(data, grid, s, summaryMailForm(3));
    EXPECT_EQ(plain[1], "1001,配管,継手,1234.5,m,1234,12.5,1234.25,1.25") << "the mail body of kinds 2 and 3";
    EXPECT_EQ(plain[3], "1003,<弁> & \"栓\",2,A,B,1000,,,");
    EXPECT_EQ(summaryMailForm(0), SummaryTextForm::Tab);
    EXPECT_EQ(summaryMailForm(1), SummaryTextForm::Csv);
    EXPECT_EQ(summaryMailForm(2), SummaryTextForm::PlainComma);
}

TEST_F(SummaryExport, CoverValuesWithShownTextsAndTheTaxExclusiveAmount) {
    ExportSettings s = choice(fields({"fMisNo2", "fNengo2", "fZSyori", "fKin", "fTeiKin", "fRoumu1", "fTei1", "fNone"}),
                              codes({"68"}));
    SummaryExportData data = read(s);
    QStringList text, html;
    // Each cover entry has a plain value and an HTML value. Only the number fields fKin and
    // fTeiKin gain separators in the HTML; fRoumu1 is stored as text and keeps "15000", and the
    // unknown fNone gives "".
    for (const ExportHeaderValue& h : data.cover) {
        text << h.value;
        html << h.htmlValue;
    }
    // fKin 11000 with fZei 1000 gives 10000 when fZSyori is "2"; with "1" it stays 11000.
    EXPECT_EQ(text, QStringList({"M-047", "令和6年4月1日", "明細で計算する", "10000", "1234567", "15000", "東&西", ""}));
    EXPECT_EQ(html, QStringList({"M-047", "令和6年4月1日", "明細で計算する", "10,000", "1,234,567", "15000", "東&西", ""}));
    // Eight cover lines take indexes 0 to 7, so the first grid row's code "100" is at index 8.
    EXPECT_EQ(summaryTextLines(data, grid, s, SummaryTextForm::Tab).mid(0, 9).last(), "100")
        << "cover lines first, then the rows";

    setRow("M10KENMEI.DB", {kMisNo}, {{"fZSyori", "1"}});
    EXPECT_EQ(read(s).cover[3].value, "11000") << "fKin itself when the tax is computed";

    s.cover = false;
    EXPECT_TRUE(read(s).cover.empty());
    // The first call is expected to return 110000000 − 10000000 = 100000000.
    EXPECT_EQ(summaryNetAmount(0, 110000000, 10000000), 100000000);
}

TEST_F(SummaryExport, HtmlPageWithTheGridsWidthsAndBlankCells) {
    const ExportSettings s = choice(fields({"fTei1"}), {{"品ｺｰﾄﾞ", "68"}, {"品名", "26"}, {"金額", "30"}});
    // Widths are looked up by grid column: code 68 gives column 0 and 40, 26 gives 1 and 200, and
    // 30 gives 6 and 90.
    SummaryPageTexts page{"3", "<配管>", {40, 200, 60, 60, 30, 70, 90}};
    const QStringList html = summaryHtmlLines(read(s), grid, s, page);
    // The page is made of 7 head lines, the 7 grid rows and 2 closing lines.
    ASSERT_EQ(html.size(), 7 + 7 + 2);
    EXPECT_EQ(html.mid(0, 7), QStringList({
                                  "<html><meta charset=\"Shift_JIS\"><title>&lt;新築&gt; &amp; 改修</title><body>",
                                  "<table border=\"1\" width=\"100%\">",
                                  "<tr><th>Tei1</th><td>東&amp;西</td></tr>",
                                  "</table><br>",
                                  "3 &lt;配管&gt;<br>",
                                  "<table border=\"1\" width=\"100%\">",
                                  "<tr><th width=40>品ｺｰﾄﾞ</th><th width=200>品名</th><th width=90>金額</th></tr>",
                              }));
    // An empty cell prints a single space. Texts are escaped, and amounts gain separators, as in
    // "1,000" and "2,239".
    EXPECT_EQ(html[7], "<tr><td ALIGN=right width=40>100</td><td ALIGN=left width=200>配管材</td>"
                       "<td ALIGN=right width=90> </td></tr>");
    EXPECT_EQ(html[10], "<tr><td ALIGN=right width=40>1003</td><td ALIGN=left width=200>&lt;弁&gt; &amp; "
                        "&quot;栓&quot;</td><td ALIGN=right width=90>1,000</td></tr>");
    EXPECT_EQ(html[13], "<tr><td ALIGN=right width=40> </td><td ALIGN=left width=200>合　  　    計</td>"
                        "<td ALIGN=right width=90>2,239</td></tr>");
    EXPECT_EQ(html.mid(14), QStringList({"</table><br>", "</body></html>"}));
}

TEST_F(SummaryExport, NoHeaderRowGivesNothing) {
    // A number with no header row gives no data at all, even when nothing is chosen.
    EXPECT_FALSE(readSummaryExport(*dbm, "FrmMis_9", choice({}, {}), shown).has_value());
}

}  // namespace
}  // namespace nm::test
