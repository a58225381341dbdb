// The estimate export: the walk over the estimate and the bytes of the tab
// text, CSV and HTML files, compared with whole golden files.
#include "export_fixture.h"

#include "app/exchange/estimate_export.h"
#include "platform/cp932.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

using EstimateExport = ExportFixture;

// Converts a UTF-8 literal to CP932 bytes, so expected text stays readable in the source while the
// comparison stays byte-exact against what the writer produces.
QByteArray golden(const char* utf8) { return cp932::encode(QString::fromUtf8(utf8)); }

// The cover block the text writers put before the lines: one value per CRLF line, with the amounts
// written plain (10000, not 10,000) and the client name's <, > and & left unescaped, unlike the
// HTML cover.
const char* const kCover =
    "M-001\r\n"
    "令和6年4月1日\r\n"
    "新築工事\r\n"
    "<株> 東&西\r\n"
    "自動計算する\r\n"
    "10000\r\n"
    "1000\r\n"
    "11000\r\n";

TEST_F(EstimateExport, TabTextHasTheCoverThenTheLinesOfFlaggedItems) {
    // The fixture's request for the Tab kind includes the cover, so the expected bytes are the
    // cover block followed by the lines.
    const QByteArray bytes = textExportBytes(readEstimateExport(*dbm, request(ExportKind::Tab)), ExportKind::Tab);
    // Tab text writes values raw: 2.5 and 7.5 keep their fractions, amounts have no thousands
    // separators, and a comma or double quote inside a value is neither quoted nor doubled.
    const QByteArray expected = golden(kCover) +
        golden("1\t1\t基礎工事\t1\t式\t12000\t12000\t0\t\t\t\r\n"
               "2\t2\t外構\t\t\t\t500\t0\t\t\t\r\n"
               "1\t1001\t配管,継手\t2.5\tm\t1200\t3000\t3300\t東都設備\t2024/04/01\t2\"管\r\n"
               "2\t1002\t<弁> & \"栓\"\t1234\tA,B\t7.5\t9255\t\t\t2024/04/02 10:30:00\t\r\n");
    // Comparing the hex dumps makes a failure show the first differing byte; the decoded text in
    // the message shows the same output in readable form.
    EXPECT_EQ(QString::fromUtf8(bytes.toHex(' ')), QString::fromUtf8(expected.toHex(' ')))
        << cp932::decode(bytes).toStdString();
    // The output is CP932, so it must not begin with a UTF-8 byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

// With the cover off the CSV file starts at the first line.
TEST_F(EstimateExport, CsvQuotesWhereASpreadsheetWouldSplitTheValue) {
    ExportRequest r = request(ExportKind::Csv);
    r.cover = false;
    const QByteArray bytes = textExportBytes(readEstimateExport(*dbm, r), ExportKind::Csv);
    // Only values containing a comma are quoted ("配管,継手", "A,B"); values with double quotes but no
    // comma, such as 2"管, are written as they are with the quotes not doubled.
    const QByteArray expected =
        golden("1,1,基礎工事,1,式,12000,12000,0,,,\r\n"
               "2,2,外構,,,,500,0,,,\r\n"
               "1,1001,\"配管,継手\",2.5,m,1200,3000,3300,東都設備,2024/04/01,2\"管\r\n"
               "2,1002,<弁> & \"栓\",1234,\"A,B\",7.5,9255,,,2024/04/02 10:30:00,\r\n");
    // Comparing the decoded strings first gives a readable diff; the byte comparison then catches
    // encoding differences the strings would hide.
    EXPECT_EQ(cp932::decode(bytes), cp932::decode(expected));
    EXPECT_EQ(bytes, expected);
}

TEST_F(EstimateExport, HtmlWritesEveryLineKindWithItemHeadingsAndEscapedText) {
    // The HTML writer works from the same ExportData as the text writers but formats numbers
    // itself.
    const QByteArray bytes = htmlExportBytes(readEstimateExport(*dbm, request(ExportKind::Html)));
    const char* th = "<tr><th width=30>行</th><th width=50>コード</th><th width=300>名称</th>"
                     "<th width=60>見積数</th><th width=30>単位</th><th width=80>単価</th>"
                     "<th width=80>金  額</th><th width=200>税込金額</th><th width=200>発注先名</th>"
                     "<th width=200>日付</th><th width=200>備考</th></tr>\r\n";
    // Builds one data row of the eleven-column table with the fixed widths and alignments the
    // writer uses; the arguments are filled by two arg calls, nine and then two.
    auto row = [](const char* gyo, const char* cd, const char* mei, const char* su, const char* tani,
                  const char* tan, const char* kin, const char* sou, const char* hat, const char* date,
                  const char* biko) {
        return QStringLiteral("<tr><td ALIGN=right width=30>%1</td><td ALIGN=left width=50>%2</td>"
                              "<td ALIGN=left width=300>%3</td><td ALIGN=right width=60>%4</td>"
                              "<td ALIGN=left width=30>%5</td><td ALIGN=right width=80>%6</td>"
                              "<td ALIGN=right width=80>%7</td><td ALIGN=left width=200>%8</td>"
                              "<td ALIGN=left width=200>%9</td><td ALIGN=left width=200>%10</td>"
                              "<td ALIGN=left width=200>%11</td></tr>\r\n")
            .arg(QString::fromUtf8(gyo), QString::fromUtf8(cd), QString::fromUtf8(mei), QString::fromUtf8(su),
                 QString::fromUtf8(tani), QString::fromUtf8(tan), QString::fromUtf8(kin), QString::fromUtf8(sou),
                 QString::fromUtf8(hat))
            .arg(QString::fromUtf8(date), QString::fromUtf8(biko));
    };
    // The same table opening is used for the cover table and for every item's line table.
    const QString table = QStringLiteral("<table border=\"1\" width=\"100%\">\r\n");
    // Expected HTML: the cover table, then the top item's table with a tax row (code 91002, 12,000
    // + 500 = 12,500 at 10% gives 1,250), then each item under a "number name" heading with a
    // subtotal row (91001, 3,000 + 9,255 = 12,255) and a text-only 備考行 row; quantities and unit
    // prices round to whole numbers (2.5 → 3, 7.5 → 8), amounts get separators but the
    // tax-inclusive 3300 does not.
    const QString expected =
        QStringLiteral("<html><meta charset=\"Shift_JIS\"><title>新築工事</title><body>\r\n") + table +
        QStringLiteral("<tr><th>見積No.</th><td>M-001</td></tr>\r\n"
                       "<tr><th>提出日付</th><td>令和6年4月1日</td></tr>\r\n"
                       "<tr><th>工事名</th><td>新築工事</td></tr>\r\n"
                       "<tr><th>提出先上</th><td>&lt;株&gt; 東&amp;西</td></tr>\r\n"
                       "<tr><th>消費税処理</th><td>自動計算する</td></tr>\r\n"
                       "<tr><th>税抜金額</th><td>10,000</td></tr>\r\n"
                       "<tr><th>消費税</th><td>1,000</td></tr>\r\n"
                       "<tr><th>税込金額</th><td>11,000</td></tr>\r\n"
                       "</table><br>\r\n") +
        table + QString::fromUtf8(th) +
        row("1", "1", "基礎工事", "1", "式", "12,000", "12,000", "0", "", "", "") +
        row("2", "2", "外構", "", "", "", "500", "0", "", "", "") +
        row("3", "91002", "消費税", "", "", "", "1,250", "", "", "", "") + QStringLiteral("</table><br>\r\n") +
        QStringLiteral("1 基礎工事<br>\r\n") + table + QString::fromUtf8(th) +
        row("1", "1001", "配管,継手", "3", "m", "1,200", "3,000", "3300", "東都設備", "2024/04/01", "2&quot;管") +
        row("2", "1002", "&lt;弁&gt; &amp; &quot;栓&quot;", "1,234", "A,B", "8", "9,255", "", "", "2024/04/02 10:30:00",
            "") +
        row("3", "91001", "小計", "", "", "", "12,255", "", "", "", "") +
        row("4", "", "備考行", "", "", "", "", "", "", "", "") + QStringLiteral("</table><br>\r\n</body></html>\r\n");
    // The string comparison gives a readable diff; the byte comparison checks the CP932 encoding
    // of the whole page.
    EXPECT_EQ(cp932::decode(bytes).toStdString(), expected.toStdString());
    EXPECT_EQ(bytes, cp932::encode(expected));
}

TEST_F(EstimateExport, WithoutCoverOrHeaderFieldsTheFileBeginsWithTheLines) {
    // Two ways to drop the cover: turning the cover flag off, or emptying the header field list
    // while the flag stays on; both must give the same start.
    for (bool emptyHeader : {false, true}) {
        ExportRequest r = request(ExportKind::Tab);
        if (emptyHeader)
            r.header.assign({});
        else
            r.cover = false;
        const ExportData data = readEstimateExport(*dbm, r);
        // The text starts with the first line, and the HTML body starts with an empty cover table
        // holding no rows.
        EXPECT_TRUE(textExportBytes(data, ExportKind::Tab).startsWith(golden("1\t1\t基礎工事")));
        EXPECT_TRUE(htmlExportBytes(data).contains(
            golden("<body>\r\n<table border=\"1\" width=\"100%\">\r\n</table><br>\r\n")));
    }
}

// The text writer tells each step as it begins: Open before the tables are
// read (a line added then is written), Cover before the cover block is
// built, Lines once the cover is built and before the lines.
TEST_F(EstimateExport, TheTextWriterTellsEachStepAsItBegins) {
    for (const bool cover : {true, false}) {
        SCOPED_TRACE(cover);
        ExportRequest r = request(ExportKind::Tab);
        r.cover = cover;
        std::vector<std::pair<ExportStep, QByteArray>> told;
        // The callback gets each step as it begins with the bytes built so far: empty at Open and
        // Cover, the cover block (or nothing) at Lines.
        const QByteArray bytes = textExportBytes(*dbm, r, [&](ExportStep step, const QByteArray& built) {
            told.emplace_back(step, built);
            // A line added at Open must appear in the output, which shows the tables are read
            // after Open is told.
            if (step == ExportStep::Open) addLine(1, cover ? 5 : 6, {{"fHinCD", "1004"}, {"fMei", "後から"}});
        });
        const QByteArray coverBlock = cover ? golden(kCover) : QByteArray();
        const std::vector<std::pair<ExportStep, QByteArray>> expected{
            {ExportStep::Open, {}}, {ExportStep::Cover, {}}, {ExportStep::Lines, coverBlock}};
        EXPECT_EQ(told, expected);
        EXPECT_TRUE(bytes.startsWith(coverBlock + golden("1\t1\t基礎工事")));
        // The added line is written with its own line number and code, after the fixture's lines.
        EXPECT_TRUE(bytes.contains(golden(cover ? "\r\n5\t1004\t後から\t" : "\r\n6\t1004\t後から\t")))
            << cp932::decode(bytes).toStdString();
    }
}

// fJyun "0" walks the items in print order, recomputed from the call lines
// first; any other value by parent item.
TEST_F(EstimateExport, ItemOrderFollowsTheSetting) {
    // Item 0 calls 5, then 6; item 5 calls 4.
    addItem(4, 5, 1);
    // Items 5 and 6 hang from item 0, and item 4 from item 5; the lines below make item 0 call 5
    // then 6, and item 5 call 4.
    addItem(5, 0, 1);
    addItem(6, 0, 1);
    addLine(0, 4, {{"fHinCD", "5"}, {"fMei", "五"}});
    addLine(0, 5, {{"fHinCD", "6"}, {"fMei", "六"}});
    addLine(5, 1, {{"fHinCD", "4"}, {"fMei", "四"}});
    // Order "0" goes depth first through the calls (0, 1, 5, then 5's child 4, then 6); order "1"
    // takes all of a parent's items before their children (0, 1, 5, 6, then 4).
    for (const auto& [jyun, order] : {std::pair{"0", std::vector<int>{0, 1, 5, 4, 6}},
                                      std::pair{"1", std::vector<int>{0, 1, 5, 6, 4}}}) {
        setSettings({{"fJyun", jyun}});
        // Item 1's call comes first among item 0's lines.
        const ExportData data = readEstimateExport(*dbm, request(ExportKind::Tab));
        std::vector<int> walked;
        for (const ExportItem& item : data.items) walked.push_back(item.kouNo);
        EXPECT_EQ(walked, order) << "fJyun " << jyun;
    }
}

// Handling 1 computes tax from fKin at rate zRitsu: 10005 at 10% is 1000.5, which modes 0 and 1
// round to 1001 and mode 2 cuts to 1000; 10001 gives 1000.1, which mode 3 raises to 1001; -10005
// at 8% is -800.4, giving -800. Handling 0 and 2 take the stored tax out of fKin: 11000 - 999 =
// 10001.
TEST(HeaderAmounts, TaxByHandlingAndRoundingMode) {
    const struct {
        int zSyori, zHasu, zRitsu;
        double kin, zei;
        double net, tax, gross;
    } cases[] = {
        {1, 0, 10, 10000, 0, 10000, 1000, 11000},
        {1, 0, 10, 10005, 0, 10005, 1001, 11006},
        {1, 1, 10, 10005, 0, 10005, 1001, 11006},
        {1, 2, 10, 10005, 0, 10005, 1000, 11005},
        {1, 3, 10, 10001, 0, 10001, 1001, 11002},
        {1, 2, 10, 10001, 0, 10001, 1000, 11001},
        {1, 0, 8, -10005, 0, -10005, -800, -10805},
        // Other handling: the stored tax is inside fKin.
        {0, 0, 10, 11000, 1000, 10000, 1000, 11000},
        {2, 0, 10, 11000, 999, 10001, 999, 11000},
    };
    for (const auto& c : cases) {
        const HeaderAmounts a = headerAmounts(c.zSyori, c.zHasu, c.zRitsu, c.kin, c.zei);
        EXPECT_EQ(a.net, c.net) << c.zSyori << " " << c.zHasu << " " << c.kin;
        EXPECT_EQ(a.tax, c.tax) << c.zSyori << " " << c.zHasu << " " << c.kin;
        EXPECT_EQ(a.gross, c.gross) << c.zSyori << " " << c.zHasu << " " << c.kin;
    }
}

// A chosen field the table lacks stops the export before anything is read;
// the data module's tables are put back as they were.
TEST_F(EstimateExport, AnUnknownFieldStopsTheExportAndPutsTheTablesBack) {
    // The header pass uses a field the table lacks; the detail pass uses a real field name
    // followed by extra text, which must also be rejected as unknown.
    for (bool inHeader : {false, true}) {
        ExportRequest r = request(ExportKind::Tab);
        if (inHeader)
            r.header.add({"x", "fNoSuch"});
        else
            r.detail.add({"x", "fMei; DROP TABLE x"});
        // TblHat is open before the export, so the test can check that a table the caller had open
        // stays open while the ones the export opens are closed again.
        dbm->TblHat.Open();
        EXPECT_THROW(readEstimateExport(*dbm, r), Error);
        EXPECT_FALSE(dbm->TblKen.Active());
        EXPECT_FALSE(dbm->TblKbn.Active());
        EXPECT_FALSE(dbm->TblMei.Active());
        EXPECT_TRUE(dbm->TblHat.Active());
        // Besides being closed, TblKbn must lose any filter and index the export set on it.
        EXPECT_FALSE(dbm->TblKbn.Filtered());
        EXPECT_EQ(dbm->TblKbn.IndexName(), QString());
        dbm->TblHat.Close();
    }
    // After the failed exports a good request still succeeds, and TblHat, closed beforehand this
    // time, is left closed.
    EXPECT_NO_THROW(readEstimateExport(*dbm, request(ExportKind::Tab)));
    EXPECT_FALSE(dbm->TblHat.Active());
}

TEST_F(EstimateExport, AQuantityThatIsNoNumberStopsTheHtmlExport) {
    // Reading keeps the quantity as text; only the HTML writer, which formats the quantity as a
    // number, fails on it.
    setRow("M9MEISAI.DB", {kMisNo, 1, 1}, {{"fMSu", "abc"}});
    const ExportData data = readEstimateExport(*dbm, request(ExportKind::Html));
    EXPECT_THROW(htmlExportBytes(data), Error);
}

}  // namespace
}  // namespace nm::test
