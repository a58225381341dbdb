// Number texts of the material summary grid: rounding half away from zero
// at the pattern's last decimal, grouping, optional and fixed decimals, no
// sign on a zero result; and the plain texts of the total lists.
#include "app/summary/summary_format.h"

#include <gtest/gtest.h>

namespace nm {
namespace {

TEST(SummaryFormatTest, Patterns) {
    const struct {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"#,##0.###", 0, "0"},
        {"#,##0.###", 1234567.5, "1,234,567.5"},
        {"#,##0.###", 250.5, "250.5"},
        {"#,##0.###", 2.6755, "2.676"},
        {"#,##0.###", 0.0004, "0"},
        {"#,##0.###", -1234.5678, "-1,234.568"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0", 0.5, "1"},
        {"#,##0", 2.5, "3"},
        {"#,##0", -0.4, "0"},
        {"#,##0", -1234.5, "-1,235"},
        {"#,##0", 1234567890123.0, "1,234,567,890,123"},
        {"#,##0", 100, "100"},
        {"##0.0", 33.75, "33.8"},
        {"##0.0", 0.04, "0.0"},
        {"##0.0", -25.55, "-25.6"},
        {"##0.0", 1234.5, "1234.5"},
        {"##0.0", 99.99, "100.0"},
        {"#,##0.0000", 1.05, "1.0500"},
        {"#,##0.0000", 0, "0.0000"},
        {"#,##0.0000", 0.30000000000000004, "0.3000"},
        {"#,##0.#", 120, "120"},
        {"#,##0.#", 0.05, "0.1"},
        {"#,##0.#", 0.04, "0"},
        {"#,##0.##", 2.675, "2.68"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.pattern), c.value).toStdString(), c.text)
            << c.pattern << " " << c.value;
}

TEST(SummaryFormatTest, PlainTextsAndBlanks) {
    EXPECT_EQ(PlainNumberText(17600).toStdString(), "17600");
    EXPECT_EQ(PlainNumberText(-0.5).toStdString(), "-0.5");
    EXPECT_EQ(PlainNumberText(0).toStdString(), "0");
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \t式 ")).toStdString(), "式");
    EXPECT_EQ(TrimBlanks(QStringLiteral("　式")).toStdString(), "　式");
    EXPECT_EQ(TrimLeftBlanks(QStringLiteral("  式 ")).toStdString(), "式 ");
}

}  // namespace
}  // namespace nm
