// Amount texts: a grid's number text read back and written plain.
#include "common/amount_text.h"
#include "common/rounding.h"
#include "platform/errors.h"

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

// A number beyond the fixed-point range is an overflow, never a wrapped
// value of the other sign nor a quiet 0.
TEST(ParseAmountText, NumbersBeyondTheFixedPointRangeOverflow) {
    for (const QString& text : {QStringLiteral("99999999999999999999"), QStringLiteral("-99999999999999999999"),
                                QStringLiteral("922,337,203,685,478"), QStringLiteral("1") + QString(400, u'0')}) {
        try {
            const int64_t value = ParseAmountText(text);
            ADD_FAILURE() << text.left(30).toStdString() << " read as " << value;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), kMsgCalcOverflow);
        }
    }
    EXPECT_EQ(PlainAmountText(ParseAmountText("922,337,203,685,477")), "922337203685477");
    EXPECT_EQ(PlainAmountText(ParseAmountText("-922337203685477.5")), "-922337203685477.5");
    // A fraction too small for a double is 0, not an overflow.
    EXPECT_EQ(ParseAmountText(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1")), 0);
}

}  // namespace
