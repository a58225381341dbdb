// The cover sheet's rules without tables: code names, code ranges compared
// as text, honorifics, remark codes, labour-price arithmetic and display,
// the year within an era, the order states per print kind and the memo
// title cut.
#include "app/cover/cover_rules.h"

#include "platform/cp932.h"
#include "platform/errors.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm::cover {
namespace {

TEST(CoverSheetRules, CodeNamesAndTextRanges) {
    EXPECT_EQ(CodeName("fZSyori", 3), "消費税込み");
    EXPECT_EQ(CodeName("fJyuKu", 5), "請求済");
    EXPECT_EQ(CodeName("fHasu", 2), "切り捨て");
    EXPECT_EQ(CodeName("fPHyo", 4), "");  // unnamed: the box stays as it is
    EXPECT_EQ(CodeName("fTanKu", 0), "");
    // Codes compare as text: "" and "0" below "1", "12" between "1" and "3".
    struct Case {
        const char* text;
        bool outside;
    } cases[] = {{"", true}, {"0", true}, {"1", false}, {"3", false}, {"4", true}, {"12", false}, {"A", true}};
    for (const Case& c : cases) EXPECT_EQ(OutsideCodeRange(c.text, "1", "3"), c.outside) << c.text;
}

TEST(CoverSheetRules, HonorificsAndRemarkCodes) {
    EXPECT_EQ(HonorificFor(1), "御中");
    EXPECT_EQ(HonorificFor(2), "様");
    EXPECT_EQ(HonorificFor(3), "殿");
    EXPECT_FALSE(HonorificFor(4).has_value());  // typed freely
    for (const char* code : {"1", "12", "999"}) EXPECT_TRUE(IsRemarkCode(code)) << code;
    for (const char* text : {"", "1234", "12A", "１２", " 12"}) EXPECT_FALSE(IsRemarkCode(text)) << text;
}

TEST(CoverSheetRules, LabourPriceArithmetic) {
    struct Case {
        const char* stored;
        const char* typed;
        std::optional<double> result;
    } cases[] = {
        {"1000", "+500", 1500}, {"1000", "*2", 2000}, {"1000", "/4", 250}, {"1000", "-1", 999},
        {"", "+500", 500},      {"1000", "750", 750}, {"0", "2*300", 600},
        {"5", "**2", std::nullopt}, {"0", "5**2", std::nullopt}, {"1000", "(1+2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LabourPriceEntry(c.stored, c.typed), c.result) << c.stored << " " << c.typed;
    test::MessageRecorder boxes;
    EXPECT_THROW(LabourPriceEntry("0", "5/0"), Abort);  // the evaluator's own message
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(CoverSheetRules, LabourPriceDisplay) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"0", ""}, {"1500", "1,500"}, {"123456", "123,456"}, {"12.5", "12.5"},
        {"1234.5678", "1,234.568"}, {"-1500", "-1,500"}, {"999", "999"},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(LabourPriceDisplay(stored), shown) << stored;
}

TEST(CoverSheetRules, YearWithinTheEra) {
    EXPECT_EQ(YearDisplay(2020, 2018), "2");
    EXPECT_EQ(YearDisplay(2020, 0), "2020");
    EXPECT_EQ(YearDisplay(QVariant(), 2018), "");
    EXPECT_EQ(YearDisplay(0, 0), "");
    EXPECT_EQ(YearDisplay(2018, 2018), "");  // year 0 of the era shows nothing
}

TEST(CoverSheetRules, OrderStatesOfEachPrintKind) {
    struct Case {
        int kind;
        std::vector<int> allowed;
    } cases[] = {{1, {1, 2, 3}}, {2, {4, 5}}, {3, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases)
        for (int status = 0; status <= 6; ++status) {
            const bool expected = std::find(c.allowed.begin(), c.allowed.end(), status) != c.allowed.end();
            EXPECT_EQ(StatusAllowed(c.kind, status), expected) << c.kind << "/" << status;
        }
    EXPECT_TRUE(StatusAllowed(11, 9));
    // A change of kind moves the status into its range.
    EXPECT_EQ(StatusForKind(1, 5), 1);
    EXPECT_EQ(StatusForKind(1, 2), 2);
    EXPECT_EQ(StatusForKind(2, 1), 4);
    EXPECT_EQ(StatusForKind(2, 5), 5);
    EXPECT_EQ(StatusForKind(3, 5), 5);
}

TEST(CoverSheetRules, MemoTitlesAreCutToSixteenBytes) {
    const QString wide = QString::fromUtf8("一二三四五六七八九十");
    EXPECT_EQ(CutMemoTitle(wide), QString::fromUtf8("一二三四五六七八"));
    EXPECT_EQ(CutMemoTitle(QString(20, QLatin1Char('a'))), QString(16, QLatin1Char('a')));
    // Mixed: never half a double-byte character.
    const QString mixed = QString::fromUtf8("abcdefghijklmnoあ");  // 15 + 2 bytes
    EXPECT_EQ(CutMemoTitle(mixed), "abcdefghijklmno");
    EXPECT_LE(cp932::byteLength(CutMemoTitle(QString::fromUtf8("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁ"))), 16);
    EXPECT_EQ(CutMemoTitle(QString::fromUtf8("メモ")), QString::fromUtf8("メモ"));
}

}  // namespace
}  // namespace nm::cover
