// Comma text of the settings files and the CSV value rule of the exports.
#include "common/comma_text.h"

#include <gtest/gtest.h>

namespace nm {
namespace {

TEST(CommaText, WritesAndReadsBackEveryValue) {
    const struct {
        QStringList values;
        const char* text;
    } cases[] = {
        {{"項目名", "見積No.", "提出日付"}, "項目名,見積No.,提出日付"},
        {{"", "fMisNo2", "fNengo2"}, ",fMisNo2,fNengo2"},
        {{"金  額", "備考"}, "\"金  額\",備考"},
        {{"a,b", "say \"hi\""}, "\"a,b\",\"say \"\"hi\"\"\""},
        {{"tab\there", ""}, "\"tab\there\","},
        {{"項目名", ""}, "項目名,"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommaText(c.values), QString::fromUtf8(c.text));
        EXPECT_EQ(ParseCommaText(QString::fromUtf8(c.text)), c.values) << c.text;
    }
}

TEST(CommaText, ReadingSkipsBlanksAroundValues) {
    EXPECT_EQ(ParseCommaText(QStringLiteral("  a , \"b c\" ,c ")), (QStringList{"a", "b c", "c"}));
    EXPECT_EQ(ParseCommaText(QString()), QStringList());
    EXPECT_EQ(ParseCommaText(QStringLiteral(",")), (QStringList{"", ""}));
    // An unterminated quote keeps what follows it.
    EXPECT_EQ(ParseCommaText(QStringLiteral("\"a,b")), QStringList{"a,b"});
}

// A value stays as it stands wherever a spreadsheet reads it back so; it is
// quoted, inner quotes doubled, where the bare value would split or lose a
// quote.
TEST(CsvValue, QuotesOnlyWhereASpreadsheetNeedsIt) {
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"配管", "配管"},
        {"2\"管", "2\"管"},
        {"A,B", "\"A,B\""},
        {"a\"b,c", "\"a\"\"b,c\""},
        {"\"quoted\"", "\"\"\"quoted\"\"\""},
        {"line\r\nbreak", "\"line\r\nbreak\""},
        {"", ""},
        {"a b", "a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvValue(QString::fromUtf8(c.value)), QString::fromUtf8(c.written)) << c.value;
}

}  // namespace
}  // namespace nm
