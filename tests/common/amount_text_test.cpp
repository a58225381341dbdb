// Amount texts: a grid's number text read back and written plain.
#include "common/amount_text.h"

#include <gtest/gtest.h>

using namespace nm;

namespace {

TEST(PlainAmountText, FourDecimalsAtMostWithoutTrailingZeros) {
    struct Case { const char* shown; const char* plain; };
    const Case cases[] = {
        {"1,234", "1234"},      {"1,234.5", "1234.5"}, {"1.2500", "1.25"}, {"12.5", "12.5"},
        {"", "0"},              {"0.0000", "0"},       {"-0.5", "-0.5"},   {"12.34567", "12.3457"},
        {"-1,000,000", "-1000000"}, {"abc", "0"},      {"0.0001", "0.0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainAmountText(ParseAmountText(c.shown)), c.plain) << c.shown;
    EXPECT_EQ(PlainAmountText(INT64_MIN), "-922337203685477.5808");
}

}  // namespace
