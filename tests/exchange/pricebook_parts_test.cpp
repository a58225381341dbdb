// The parts of the price-book imports: unit codes, half-width forms, the
// split of the price files' lines, decimal prices, the 建設物価 layouts, the
// range rows and the settings files.
#include "app/exchange/pricebooks/half_width.h"
#include "app/exchange/pricebooks/price_lines.h"
#include "app/exchange/pricebooks/range_table.h"
#include "app/exchange/pricebooks/unit_codes.h"
#include "platform/cp932.h"
#include "pricebook_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Numeric codes are read as numbers, so leading zeros and a leading blank still find 12. A number
// absent from the table gives "". Letter codes go to the built-in list, and unknown or lowercase
// ones come back unchanged.
TEST(PriceBookUnits, NumericCodesFromTheTableOthersBuiltIn) {
    const QHash<int, QString> table = {{12, QStringLiteral("ｍ")}, {99, QStringLiteral("本")}};
    const struct {
        const char* code;
        const char* unit;
    } cases[] = {
        {"7", ""},   {"07", ""},  {"12", "ｍ"}, {"012", "ｍ"}, {" 12", "ｍ"}, {"99", "本"},
        {"W9", "A0"}, {"w9", "w9"}, {"ZZ", "ZZ"}, {"", ""},    {"  ", ""},   {"1A", "1A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTaniName(QString::fromUtf8(c.code), table), QString::fromUtf8(c.unit)) << c.code;
    // "07" finds the table's entry 7, which matches the fixture's unit setup.
    EXPECT_EQ(GetTaniName("07", {{7, QStringLiteral("式")}}), "式");

    // The built-in codes as the price files give them.
    const char* const builtIn[][2] = {
        {"A5", "柱"},   {"A6", "穴"},   {"BQ", "10ha"}, {"BR", "20ha"},  {"BS", "30ha"}, {"BT", "40ha"},
        {"BU", "50ha"}, {"BV", "台分"}, {"K5", "往復"}, {"K7", "ｼｰﾄ"},   {"K9", "冊"},   {"L7", "部"},
        {"P3", "cm2"},  {"P6", "mm"},   {"P7", "層"},   {"W5", "測線"},  {"W6", "行"},   {"W7", "梱"},
        {"W8", "柾判"}, {"W9", "A0"},   {"X1", "辺"},   {"X2", "実面"},  {"X3", "検体"}, {"X4", "成分"},
        {"X5", "包"},   {"X6", "灯"},   {"X7", "100ｺ"}, {"X8", "系統"},  {"Y2", "1km2"}, {"Y4", "車"},
        {"Y5", "継手"}, {"Y7", "ﾎﾟｯﾄ"}, {"Y8", "缶"},   {"Y9", "段日"},  {"Z1", "組月"}, {"Z2", "ct"},
        {"Z3", "ｶｯﾄ"},
    };
    for (const auto& [code, unit] : builtIn) EXPECT_EQ(GetTaniName(code, {}), QString::fromUtf8(unit)) << code;
}

TEST(PriceBookHalfWidth, ToHankakuAndTheNameOptions) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ＡＢＣ１２３", "ABC123"}, {"ガ", "ｶﾞ"},         {"パイプ", "ﾊﾟｲﾌﾟ"}, {"ヴ", "ｳﾞ"},
        {"ａ　ｂ", "a b"},          {"ひらがな", "ひらがな"}, {"鋼管", "鋼管"},     {"（Ｗ／Ｍ）", "(W/M)"},
        {"「ー」、。・", "｢ｰ｣､｡･"}, {"ヶヮ", "ヶヮ"},       {"abc", "abc"},
    };
    // Voiced katakana become a base kana plus a separate mark. The ideographic space becomes " ".
    // Hiragana, kanji and the small ヶヮ stay as they are.
    for (const auto& c : cases) EXPECT_EQ(ToHankaku(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    const QString fits = QString(40, QChar(0xFF21));      // 80 bytes
    const QString tooLong = QString(41, QChar(0xFF21));   // 82 bytes
    // Option 0 always converts. Option 1 converts only when the name exceeds 80 bytes. Option 2
    // never converts.
    EXPECT_EQ(ConvertHinmei(fits, 0), QString(40, QLatin1Char('A')));
    EXPECT_EQ(ConvertHinmei(fits, 1), fits);
    EXPECT_EQ(ConvertHinmei(tooLong, 1), QString(41, QLatin1Char('A')));
    EXPECT_EQ(ConvertHinmei(tooLong, 2), tooLong);
}

// Blanks outside quotes separate fields, so an unquoted blank shifts every
// later field: the split of the price files stays that of their format.
TEST(PriceBookLines, SplitAtCommasAndBlanks) {
    const struct {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {"a,b,", {"a", "b", ""}},
        {"", {}},
        {"   ", {}},
        {"鋼管 50A,x", {"鋼管", "50A", "x"}},
        {"\"鋼管 50A\",x", {"鋼管 50A", "x"}},
        {"\"a,\"\"b\"\"\",c", {"a,\"b\"", "c"}},
        {" a , b ", {"a", "b"}},
        {"a\tb", {"a", "b"}},
        {"\"open,x", {"open,x"}},
    };
    // Empty and blank-only lines give no fields. A doubled quote inside quotes yields one quote.
    // An unclosed quote runs to the end of the line.
    for (const auto& c : cases) EXPECT_EQ(SplitPriceLine(QString::fromUtf8(c.line)), c.fields) << c.line;
}

// The cases show the quotient kept to four decimals, with halves going to the even digit. 0.005 /
// 100 = 0.00005 gives 0, while 0.015 / 100 = 0.00015 gives 0.0002.
TEST(PriceBookLines, PricesAreExactDecimals) {
    const struct {
        const char* text;
        int divisor;
        std::optional<double> value;
    } cases[] = {
        {"12345", 100, 123.45},   {"1", 100, 0.01},       {"123456789", 100, 1234567.89}, {"-250", 100, -2.5},
        {"0", 100, 0.0},          {"1.5", 100, 0.015},     {"0.001", 100, 0.0},   {"0.005", 100, 0.0},
        {"0.015", 100, 0.0002},   {"12.5", 1, 12.5},      {"1.00005", 1, 1.0},   {"1.00015", 1, 1.0002},
        {"007", 1, 7.0},          {".5", 1, 0.5},         {"1,2", 100, std::nullopt}, {"", 100, std::nullopt},
        {"-", 1, std::nullopt},   {".", 1, std::nullopt}, {"1e3", 1, std::nullopt},   {"1.2.3", 1, std::nullopt},
        {"１２", 1, std::nullopt}, {"99999999999999999999", 1, std::nullopt},
    };
    // The text is refused when it holds a comma, is empty, is a lone sign or point, uses an
    // exponent, has two points, uses full-width digits or has 20 digits.
    for (const auto& c : cases) EXPECT_EQ(ParsePrice(QString::fromUtf8(c.text), c.divisor), c.value) << c.text;
}

TEST(PriceBookLines, KensetsuLayoutsAndFields) {
    const KbRecord r{"1234567890", "鋼管", "５０Ａ", "W9", "12345"};
    const struct {
        PriceFileKind kind;
        bool isLong;
    } layouts[] = {{PriceFileKind::Csv, false}, {PriceFileKind::Csv, true}, {PriceFileKind::Fixed, false},
                   {PriceFileKind::Fixed, true}};
    for (const auto& l : layouts) {
        // Each layout is built from the same record and must be detected and read back to the same
        // code, unit and price.
        const QString line = l.kind == PriceFileKind::Csv ? kbCsvLine(r, l.isLong) : kbFixedLine(r, l.isLong);
        const KbLayout layout = KbLayoutOf(l.kind, line);
        ASSERT_EQ(layout, l.isLong ? KbLayout::Long : KbLayout::Short) << line.toStdString();
        const KbLineRead read = ReadKbLine(l.kind, layout, line);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.line.code, "1234567890");
        // Short layouts carry no name or grade.
        EXPECT_EQ(read.line.name, l.isLong ? "鋼管" : "");
        EXPECT_EQ(read.line.grade, l.isLong ? "５０Ａ" : "");
        EXPECT_EQ(read.line.unit, "W9");
        EXPECT_EQ(read.line.price, "12345");
    }
    // The layout boundaries: 11 fields short, 12 long; 60 bytes short, 61 long.
    EXPECT_EQ(KbLayoutOf(PriceFileKind::Csv, QString(10, QLatin1Char(','))), KbLayout::Short);
    EXPECT_EQ(KbLayoutOf(PriceFileKind::Csv, QString(11, QLatin1Char(','))), KbLayout::Long);
    EXPECT_EQ(KbLayoutOf(PriceFileKind::Fixed, QString(60, QLatin1Char('x'))), KbLayout::Short);
    // The fixed boundary counts encoded bytes, not characters. Thirty two-byte characters plus "x"
    // make 61 bytes from 31 characters.
    EXPECT_EQ(KbLayoutOf(PriceFileKind::Fixed, QString(30, QChar(0x3042)) + "x"), KbLayout::Long);

    // Trailing full-width spaces go, half-width blanks stay; a short record
    // and a missing code are refused.
    const KbLineRead padded = ReadKbLine(PriceFileKind::Fixed, KbLayout::Long, kbFixedLine({"1", "管  ", "", "", "1"}, true));
    EXPECT_EQ(padded.line.name, "管  ");
    // The code field keeps its padding to ten characters.
    EXPECT_EQ(padded.line.code, "1         ");
    EXPECT_NE(ReadKbLine(PriceFileKind::Fixed, KbLayout::Long, firstBytes(kbFixedLine(r, true), 91)).error, "");
    // A short-layout line read as long lacks the fields the long layout needs.
    EXPECT_NE(ReadKbLine(PriceFileKind::Csv, KbLayout::Long, kbCsvLine(r, false)).error, "");
    EXPECT_NE(ReadKbLine(PriceFileKind::Csv, KbLayout::Short, kbCsvLine({""}, false)).error, "");
}

TEST(PriceBookRanges, RowsFromTheEntriesAndBack) {
    QStringList cells(8, QString());
    // -1 means every entry was accepted. One-digit entries are padded to two digits. Cells 1 and 3
    // hold the display text, and 4 to 7 hold the keys and classes.
    EXPECT_EQ(MakeRangeRow(PriceBook::Kensetsu, {"1", "2", "3", "04", "05", "06", "10", "12"}, cells), -1);
    EXPECT_EQ(cells, QStringList({"", "01-02-03 ～ 04-05-06", "", "10 ～ 12", "010203", "040506", "10", "12"}));
    EXPECT_EQ(RangeRowEntries(PriceBook::Kensetsu, cells), QStringList({"01", "02", "03", "04", "05", "06", "10", "12"}));
    QStringList kept = cells;
    // An empty entry returns its index (3 or 7) and leaves the cells untouched.
    EXPECT_EQ(MakeRangeRow(PriceBook::Kensetsu, {"1", "2", "3", "", "5", "6", "10", "12"}, kept), 3);
    EXPECT_EQ(MakeRangeRow(PriceBook::Kensetsu, {"1", "2", "3", "4", "5", "6", "10", ""}, kept), 7);
    EXPECT_EQ(kept, cells);

    QStringList sk(9, QString());
    sk[8] = "12005";
    // "AB" is padded with zeros to AB000. Rebuilding the row clears column 8, which held a code
    // the row had given.
    EXPECT_EQ(MakeRangeRow(PriceBook::Sekisan, {"0012", "AB", "0012", "AB999", "5", "6"}, sk), -1);
    EXPECT_EQ(sk, QStringList({"", "0012-AB000 ～ 0012-AB999", "", "5 ～ 6", "0012AB000", "0012AB999", "5", "6", ""}));
    EXPECT_EQ(RangeRowEntries(PriceBook::Sekisan, sk), QStringList({"0012", "AB000", "0012", "AB999", "5", "6"}));
    EXPECT_EQ(MakeRangeRow(PriceBook::Sekisan, {"0012", "", "0012", "AB999", "5", "6"}, sk), 1);
}

TEST(PriceBookRanges, SettingsFilesRoundTripAndOddInput) {
    PriceBookSettings s;
    s.kind = 1;
    s.hinmei = 1;
    s.hin = 1;
    s.space = " \"x\",";
    QStringList row(8, QString());
    MakeRangeRow(PriceBook::Kensetsu, {"1", "2", "3", "4", "5", "6", "10", "12"}, row);
    row[0] = "1";
    row[2] = "→";
    s.rows = {row};
    const QByteArray bytes = PriceBookSettingsBytes(PriceBook::Kensetsu, s);
    // The space setting holds a quote and a comma, so it is written quoted with the quote doubled.
    EXPECT_TRUE(bytes.startsWith(cp932::encode("1,1,1,\" \"\"x\"\",\"\r\n")));
    PriceBookSettings back;
    ReadPriceBookSettings(PriceBook::Kensetsu, bytes, back);
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.hinmei, 1);
    EXPECT_EQ(back.hin, 1);
    EXPECT_EQ(back.space, s.space);
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0], row);

    // Options only from four values in range; rows padded; the 積算資料
    // column 8 never read back; an unreadable row refuses the run.
    PriceBookSettings odd;
    // The first line has only three values, so no option is taken. The second row is padded to
    // eight cells, the blank line is skipped, and the padded first row has no valid keys.
    ReadPriceBookSettings(PriceBook::Kensetsu,
                          cp932::encode("1,1,\"\r\n1,\"01-02-03 ～ 04-05-06,→\r\n\r\n2,x,→,y,abc,040506,1,2\r\n"), odd);
    EXPECT_EQ(odd.kind, 0);
    ASSERT_EQ(odd.rows.size(), 2u);
    EXPECT_EQ(odd.rows[0].size(), 8);
    EXPECT_EQ(CheckRangeRows(PriceBook::Kensetsu, odd.rows),
              "新規追加用変換テーブルの 1 行目のコードまたは分類コードが正しくありません。\r\n行を修正してから更新してください。");
    PriceBookSettings kinds;
    // Kind 2 is out of range for this book and hin 5 is out of range, so both stay 0.
    ReadPriceBookSettings(PriceBook::Kensetsu, cp932::encode("2,0,5,\"\"\r\n"), kinds);
    EXPECT_EQ(kinds.kind, 0);
    EXPECT_EQ(kinds.hin, 0);
    // Sekisan accepts kind 2. The 12003 in column 8 is dropped on reading.
    ReadPriceBookSettings(PriceBook::Sekisan, cp932::encode("2,0,0,\"\"\r\n1,a,→,b,0012AB000,0012AB999,5,6,12003\r\n"),
                          kinds);
    EXPECT_EQ(kinds.kind, 2);
    ASSERT_EQ(kinds.rows.size(), 1u);
    EXPECT_EQ(kinds.rows[0][8], "");
    EXPECT_EQ(CheckRangeRows(PriceBook::Sekisan, kinds.rows), "");
    // Class 100 lies outside 1..99, so the row is refused.
    EXPECT_NE(CheckRangeRows(PriceBook::Sekisan, {{"1", "", "→", "", "a", "b", "5", "100", ""}}), "");
}

}  // namespace
}  // namespace nm::test
