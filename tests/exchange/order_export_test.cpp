// The purchase-order export over a summary grid: which rows are written,
// the running number, the kind names, the cover values and the three
// forms (tab text, CSV, HTML).
#include "summary_exports_fixture.h"

#include "app/exchange/summary/order_export.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class OrderExport : public SummaryExportsFixture {
protected:
    // The cover box flag, the cover (header) fields and the line fields are all the tests vary.
    ExportSettings choice(std::vector<FieldRow> cover, std::vector<FieldRow> lines, bool coverBox = true) {
        ExportSettings s;
        s.cover = coverBox;
        s.header.assign(std::move(cover));
        s.detail.assign(std::move(lines));
        return s;
    }
    // Reads the estimate kMisNo over the fixture's grid and formats it as lines, as CSV or as tab
    // text.
    QStringList text(const ExportSettings& s, bool csv) {
        return orderTextLines(readOrderExport(*dbm, kMisNo, s, shown, grid), grid, s, csv);
    }
};

// Each catalogue entry pairs a shown name with its field code; the cover catalogue's 見積金額 sits at
// index 22.
TEST_F(OrderExport, CataloguesOfLineAndCoverItems) {
    ASSERT_EQ(orderLineCatalogue().size(), 20u);
    ASSERT_EQ(orderCoverCatalogue().size(), 35u);
    EXPECT_EQ(orderLineCatalogue().front(), (FieldRow{"行番号", "24"}));
    EXPECT_EQ(orderLineCatalogue().back(), (FieldRow{"外部ｺｰﾄﾞ2", "301"}));
    EXPECT_EQ(orderCoverCatalogue().front(), (FieldRow{"自社名１", "145"}));
    EXPECT_EQ(orderCoverCatalogue()[22], (FieldRow{"見積金額", "14"}));
    EXPECT_EQ(orderCoverCatalogue().back(), (FieldRow{"メモ", "23"}));
}

TEST_F(OrderExport, WritesItemRowsWithRunningNumbersAndKindNames) {
    // 行番号, 品種ｺｰﾄﾞ, 品種名, 品ｺｰﾄﾞ, 品名, 見積数量, 単位, 単価, 金額
    const ExportSettings s = choice({}, codes({"24", "67", "128", "68", "26", "27", "28", "29", "30"}));
    // Only item rows with an amount are written, numbered 1 to 3 whatever their grid rows; a kind
    // code without a known kind, such as "abc", gets an empty kind name.
    EXPECT_EQ(text(s, false), QStringList({
                                  "1\t100\t配管材\t1001\t配管,継手\t1,234.5\tm\t\t1,234",
                                  "2\t\t\t1003\t<弁> & \"栓\"\t2\tA,B\t500\t1,000",
                                  "3\tabc\t\t1004\tX\t\t\t\t5",
                              }))
        << "headings, rows without amounts, subtotals and the total are left out; numbers keep the grid's form";
}

TEST_F(OrderExport, CsvQuotesTextsAndWritesPlainNumbers) {
    // 品名, 見積数量, 単位, 単価, 金額, 利益率, 工数, 粗利益, 外部ｺｰﾄﾞ1
    const ExportSettings s = choice({}, codes({"26", "27", "28", "29", "30", "49", "50", "48", "177"}));
    // Only texts holding a comma are quoted; numbers lose their grouping, so 1,234.5 becomes
    // 1234.5, and an empty quantity or unit price becomes 0, while 工数 stays a quoted text.
    EXPECT_EQ(text(s, true), QStringList({
                                 "\"配管,継手\",1234.5,m,0,1234,12.5,\"1,234.2500\",-11106,E\"1",
                                 "<弁> & \"栓\",2,\"A,B\",500,1000,,,0,",
                                 "X,0,,0,5,,,0,",
                             }));
}

TEST_F(OrderExport, CoverValuesComeFromTheHeaderTheCompanyAndTheGridTotal) {
    // 自社名１, 自社住所１, 自社名２, 見積No., 提出日付, 見積金額, 見積原価, 提出先上, an unknown code
    ExportSettings s = choice(codes({"145", "148", "146", "1", "3", "14", "44", "4", "999"}), codes({"24"}));
    // Cover values come first, one line per chosen code in order, and the unknown code 999 gives
    // an empty line; the three item rows follow.
    EXPECT_EQ(text(s, false), QStringList({"東都建設", "東京都,千代田区", "", "M-047", "令和6年4月1日", "2,239",
                                           "12,340", "東&西", "", "1", "2", "3"}));
    EXPECT_EQ(text(s, true), QStringList({"東都建設", "\"東京都,千代田区\"", "", "M-047", "令和6年4月1日", "2239",
                                          "12340", "東&西", "", "1", "2", "3"}));
    s.cover = false;
    EXPECT_EQ(text(s, false), QStringList({"1", "2", "3"})) << "the cover box suppresses the cover";

    // With the header pointing at company 7, which doesn't exist, the company name comes out
    // empty.
    setRow("M10KENMEI.DB", {kMisNo}, {{"fSyaCD", 7}});
    s.cover = true;
    EXPECT_EQ(text(s, false).first(), "") << "no company of that code";
}

TEST_F(OrderExport, NothingChosenGivesEmptyLinesAndEmptyRows) {
    const ExportSettings s = choice({}, {});
    // With no line fields each of the three rows still gives one empty line.
    EXPECT_EQ(text(s, false), QStringList({"", "", ""}));
    const QStringList html = orderHtmlLines(readOrderExport(*dbm, kMisNo, s, shown, grid), grid, s);
    // The first four lines open the page, hold the empty cover table and open the line table.
    EXPECT_EQ(html.mid(4), QStringList({"<tr></tr>", "<tr></tr>", "<tr></tr>", "<tr></tr>", "</table></body></html>"}))
        << "a heading and three rows without cells";

    // A grid never built has no rows, so not even the cover lines are written.
    SummaryGrid never;  // a summary never built: no line at all
    EXPECT_TRUE(orderTextLines(readOrderExport(*dbm, kMisNo, s, shown, never), never, s, false).isEmpty());
}

TEST_F(OrderExport, HtmlPageIsEscapedWithTheCataloguesWidths) {
    const ExportSettings s = choice(codes({"4", "14"}), {{"行番号", "24"}, {"品名", "26"}, {"金額", "30"}});
    const QStringList html = orderHtmlLines(readOrderExport(*dbm, kMisNo, s, shown, grid), grid, s);
    // The title is the estimate's name, escaped; cover rows are headed "c" plus the code; each
    // line column takes its width from the catalogue, numbers aligned right and texts left.
    EXPECT_EQ(html, QStringList({
                        "<html><meta charset=\"Shift_JIS\"><title>&lt;新築&gt; &amp; 改修</title><body>",
                        "<table border=\"1\" width=\"100%\">",
                        "<tr><th>c4</th><td>東&amp;西</td></tr>",
                        "<tr><th>c14</th><td>2,239</td></tr>",
                        "</table><br>",
                        "<table border=\"1\" width=\"100%\">",
                        "<tr><th width=30>行番号</th><th width=300>品名</th><th width=80>金額</th></tr>",
                        "<tr><td ALIGN=right width=30>1</td><td ALIGN=left width=300>配管,継手</td>"
                        "<td ALIGN=right width=80>1,234</td></tr>",
                        "<tr><td ALIGN=right width=30>2</td><td ALIGN=left width=300>&lt;弁&gt; &amp; "
                        "&quot;栓&quot;</td><td ALIGN=right width=80>1,000</td></tr>",
                        "<tr><td ALIGN=right width=30>3</td><td ALIGN=left width=300>X</td>"
                        "<td ALIGN=right width=80>5</td></tr>",
                        "</table></body></html>",
                    }));
}

TEST_F(OrderExport, AnEstimateWithoutHeaderIsRefused) {
    // "FrmMis_9" has no header row, so reading it throws Error.
    EXPECT_THROW(readOrderExport(*dbm, "FrmMis_9", choice({}, {}), shown, grid), Error);
}

}  // namespace
}  // namespace nm::test
