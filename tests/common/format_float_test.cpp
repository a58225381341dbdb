// Numbers formatted by patterns.
#include "common/format_date.h"
#include "common/format_float.h"

#include <gtest/gtest.h>

using namespace nm;

TEST(FormatFloat, FollowsThePatternSections) {
    struct Case { const char* pattern; double value; const char* text; };
    const Case cases[] = {
        {",#.####", 1234.56789, "1,234.5679"},
        {",#.####", 1234.5, "1,234.5"},
        {",#.####", -1234.5, "-1,234.5"},
        {",#", 0, ""},                 // "#" shows no insignificant digit
        {"#,##0", 0, "0"},
        {"0.00", 2.5, "2.50"},
        {"#.##", 0.5, ".5"},
        {"0", 2.5, "3"},               // halves away from zero
        {"0", -2.5, "-3"},
        {"#,##0;(#,##0)", -1234, "(1,234)"},
        {"#,##0;(#,##0);ゼロ", 0, "ゼロ"},
        {"\\,#", 1234567, "\\1,234,567"},
        {"0\"円\"", 12, "12円"},
        {"000", 7, "007"},
        {"0", -0.4, "0"},              // no minus sign on a value shown as zero
        // Whole numbers: their own digits up to 15 of them, 15 significant
        // digits beyond.
        {"#,##0.###", 999999999999999, "999,999,999,999,999"},
        {"#,##0.###", 1e15, "1,000,000,000,000,000"},
        {"#,##0.###", 1234567890123456789.0, "1,234,567,890,123,460,000"},
        {"0.00", -3, "-3.00"},
        {"#,##0.0000", 0, "0.0000"},
        {"#.#", -0.0, ""},
        {"#,##0.###", 2.0005, "2.001"},  // rounded as written, not as the binary fraction falls
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text))
            << c.pattern << " " << c.value;
        // A pattern parsed once formats every value alike, whatever came before.
        const NumberFormat format(QString::fromUtf8(c.pattern));
        format.Format(-98765.4321);
        EXPECT_EQ(format.Format(c.value), QString::fromUtf8(c.text)) << c.pattern << " " << c.value;
    }
}

TEST(FormatDateText, MonthsDaysYearsAndEras) {
    const QDate day(2024, 3, 5);
    const EraOfDate era{QStringLiteral("令和"), 6};
    struct Case { const char* pattern; const char* text; };
    const Case cases[] = {
        {"yyyy/mm/dd", "2024/03/05"},
        {"yy/mm/dd", "24/03/05"},
        {"ee/mm/dd", "06/03/05"},
        {"mm/dd", "03/05"},
        {"yyyy.m.d", "2024.3.5"},
        {"ggge\"年\"m\"月\"d\"日\"", "令和6年3月5日"},
        {"g", "令"},
        {"yyyy", "2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateText(QString::fromUtf8(c.pattern), day, era), QString::fromUtf8(c.text)) << c.pattern;
}
