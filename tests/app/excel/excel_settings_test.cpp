// M7expexl.dat: the Excel export dialog's choices restored and kept.
#include "app/excel/excel_settings.h"
#include "platform/cp932.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

using namespace nm;

namespace {

TEST(ExcelSettingsFile, RestoresWhatItHoldsAndKeepsDefaultsForTheRest) {
    struct Case {
        const char* what;
        const char* text;
        void (*expect)(ExcelOptions&);  // changes from the defaults
    };
    // As the cases show, the first line is a paper digit and five flag characters (keisen,
    // pageBreak, sheetPerItem, siki, speed), and each later line is one option text by position.
    const Case cases[] = {
        {"empty file", "", nullptr},
        {"A4 portrait, borders only",
         "210000\r\n下記の通りお見積り申し上げます。\r\n\r\n\r\n次　葉　繰　越\r\n合　　計\r\n\r\n2\r\n",
         [](ExcelOptions& o) {
             o.paper = 2;
             o.pageBreak = false;
         }},
        {"every line, empty ones included", "701111\r\n一\r\n\r\n三\r\n次へ\r\n計\r\n前へ\r\n0見積内訳\r\n",
         [](ExcelOptions& o) {
             o.paper = 7;
             o.keisen = false;
             o.sheetPerItem = o.siki = o.speed = true;
             // 三 sits on the fourth line after an empty third, so empty lines are not skipped.
             o.mMoji1 = "一";
             o.mMoji3 = "三";
             o.edJiyo = "次へ";
             o.edKei = "計";
             o.edZenyo = "前へ";
             // The eighth line's first character sets hyodai, and the rest of that line becomes
             // edHyodai.
             o.hyodai = 0;
             o.edHyodai = "見積内訳";
         }},
        {"flags other than 1 are unchecked", "3 x0a1\r\n", [](ExcelOptions& o) {
             o.paper = 3;
             // A space, 'x', '0' and 'a' all leave their flags off; only '1' turns a flag on.
             o.keisen = o.pageBreak = false;
             o.speed = true;
         }},
        {"a first line of four characters is ignored", "2111", nullptr},
        {"a non-digit paper index keeps the default", "x01111\r\n", [](ExcelOptions& o) {
             // The flags after a non-digit paper character are still read.
             o.keisen = false;
             o.sheetPerItem = o.siki = o.speed = true;
         }},
        {"paper 8 keeps the default", "800000\r\n", [](ExcelOptions& o) {
             o.keisen = o.pageBreak = false;
         }},
        {"title source 3 keeps the default, the text is taken", "211000\r\n\r\n\r\n\r\n\r\n\r\n\r\n3abc\r\n",
         [](ExcelOptions& o) {
             o.paper = 2;
             // A line that is present but empty clears the default text, unlike a line the file
             // lacks.
             o.mMoji1.clear();
             o.edJiyo.clear();
             o.edKei.clear();
             o.edHyodai = "abc";
         }},
        {"a short file sets the lines it has", "5\r\n一\r\n\r\n", [](ExcelOptions& o) {
             // A first line of one character sets neither the paper nor the flags, yet the lines
             // after it are still applied.
             o.mMoji1 = "一";
         }},
        {"lines ended by LF alone", "410000\n一\n", [](ExcelOptions& o) {
             o.paper = 4;
             o.pageBreak = false;
             o.mMoji1 = "一";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExcelOptions expected;
        // A null expect means the text must parse to exactly ExcelOptions{}.
        if (c.expect) c.expect(expected);
        EXPECT_TRUE(ExcelOptionsFromText(QString::fromUtf8(c.text)) == expected);
    }
}

TEST(ExcelSettingsFile, WrittenAsEightCp932LinesAndReadBack) {
    test::ScratchDir dir;
    const QString path = dir.file("M7expexl.dat");
    // A path with no file loads as the defaults.
    EXPECT_TRUE(LoadExcelSettings(path) == ExcelOptions{});  // no file: the defaults

    ExcelOptions o;
    o.paper = 2;
    o.pageBreak = false;
    // The defaults are saved as their own texts, each of the eight lines ending in CR LF (the last
    // one too), encoded as CP932.
    SaveExcelSettings(path, o);
    EXPECT_EQ(dir.read("M7expexl.dat"),
              cp932::encode(QStringLiteral("210000\r\n下記の通りお見積り申し上げます。\r\n\r\n\r\n"
                                           "次　葉　繰　越\r\n合　　計\r\n\r\n2\r\n")));

    // These fields change from the first save, and saving over the same path must read back equal
    // to the options saved.
    o.hyodai = 0;
    o.edHyodai = QStringLiteral("見積内訳");
    o.edZenyo = QStringLiteral("前頁より");
    o.mMoji3 = QStringLiteral("以上");
    SaveExcelSettings(path, o);
    EXPECT_TRUE(LoadExcelSettings(path) == o);
}

}  // namespace
