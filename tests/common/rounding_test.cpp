// Rounding by mode and decimals, and the currency form of values.
#include "common/rounding.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nm;

TEST(HasuCalc, RoundsByModeAndDecimalsBitForBit) {
    struct Case { int mode; int decimals; double value; double expected; };
    const Case cases[] = {
        {1, 0, 2.5, 3},
        {1, 0, -2.5, -3},
        {0, 0, 2.5, 3},  // 0 is taken for 1
        {2, 0, 1.5, 1},
        {2, 0, -1.5, -1},
        {3, 0, -1.4, -2},
        {3, 0, -1.0, -1},
        {3, 0, 1.0001, 2},
        {1, 1, 1.2345, 1.2},
        {3, 1, 1.2301, 1.3},
        {2, 2, 1.2399, 1.23},
        {4, 1, 1.2345, 1.2345},    // any other mode leaves the value as it is
        {4, 1, -1.2345, -1.2345},
        {9, 0, 7.5, 7.5},
        // The fraction is a binary double before it is scaled: these fall on
        // either side of the half.
        {1, 2, 0.285, 0.28},
        {1, 2, -0.285, -0.28},
        {1, 2, 0.275, 0.28},
        {1, 2, 0.295, 0.3},
        {1, 2, 1.005, 1.01},  // needs the extended-precision quotient
        {1, -1, 2.5, 3},      // no decimals below 0
        {1, 0, 12345678901.5, 12345678902},
        {2, 3, -12345678901.2345, -12345678901.234},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasuCalc(c.mode, c.decimals, ToCurrency(c.value)), c.expected)
            << "mode " << c.mode << " decimals " << c.decimals << " value " << c.value;
    }
}

TEST(HasuCalc, ZeroResultIsPositiveZero) {
    // -0.0001 truncated is zero, and must not show as "-0".
    const double r = HasuCalc(2, 0, -1);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r));
}

TEST(HasuCalc, PercentRaisesInExtendedPrecisionThenRounds) {
    EXPECT_EQ(HasuCalcPer(1, 0, 10, ToCurrency(105)), 116);  // 115.5 half up
    EXPECT_EQ(HasuCalcPer(2, 0, 10, ToCurrency(105)), 115);
    EXPECT_EQ(HasuCalcPer(1, 0, 0, ToCurrency(-2.5)), -3);
    // 0.0015 x 1.1 = 0.00165 lies on a half of the currency unit and goes
    // to the even 0.0016, not 0.0017.
    EXPECT_EQ(HasuCalcPer(4, 4, 10, 15), 0.0016);
    EXPECT_EQ(HasuCalcPer(4, 4, 10, -15), -0.0016);
    // A product beyond the 53 bits of a double still comes out exact.
    EXPECT_EQ(HasuCalcPer(1, 4, 10, 900719925474086), HasuCalc(1, 4, 990791918021495));
}

TEST(HasuCalc, ToCurrencyRoundsTheExtendedProductTiesToEven) {
    struct Case { double value; int64_t expected; };
    const Case cases[] = {
        {105, 1050000},
        {-2.5, -25000},
        {0.285, 2850},
        {0.03125, 312},  // exactly 312.5: to even
        {0.09375, 938},  // exactly 937.5: to even
        {-0.03125, -312},
        // A double product would land on a half and round the other way.
        {0.00025, 3},
        {0.00035, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToCurrency(c.value), c.expected) << c.value;
    }
}
