// Rounding by mode and decimals; see rounding.h.
#include "common/rounding.h"

#include "platform/errors.h"

#include <cmath>
#include <limits>

namespace nm {

// The results must match the earlier program bit for bit, which computed in
// the 80-bit x87 format; long double is that format on x86-64 Linux.
static_assert(std::numeric_limits<long double>::digits == 64,
              "rounding needs the 80-bit extended long double of x86");

const QString kMsgCalcOverflow = QStringLiteral("計算結果が大きすぎます。");

bool HasCurrencyForm(double value) {
    // The largest magnitude whose currency form fits a signed 64-bit integer.
    constexpr long double kLimit = 922337203685477.5807L;
    return std::isfinite(value) && std::fabs(static_cast<long double>(value)) <= kLimit;
}

int64_t CheckedCurrency(double value) {
    if (!HasCurrencyForm(value)) throw CalcOverflow();
    return ToCurrency(value);
}

int64_t ToCurrency(double value) {
    // llrint rounds by the current mode, which is to nearest, ties to even.
    return std::llrint(static_cast<long double>(value) * 10000.0L);
}

double HasuCalc(int mode, int decimals, int64_t currency) {
    const bool negative = currency < 0;
    const long double q = static_cast<long double>(currency) / 10000.0L;
    const long double intPart = std::trunc(q);
    // Whole and fraction are kept as doubles: the fraction's binary error is
    // what makes 0.285 fall just below the half.
    const double whole = static_cast<double>(std::fabs(intPart));
    const double frac = static_cast<double>(std::fabs(q - intPart));

    long double scale = 1;  // an integer power of ten, exact in long double
    for (int i = 0; i < decimals; ++i) scale *= 10;

    double f = static_cast<double>(frac * scale);
    const double fInt = std::trunc(f);
    switch (mode) {
    case 0:
    case kHasuRound:
        f = (f - fInt >= 0.5) ? fInt + 1 : fInt;
        break;
    case kHasuTruncate:
        f = fInt;
        break;
    case kHasuRoundUp:
        f = (f != fInt) ? fInt + 1 : f;
        break;
    default:
        break;  // unrounded
    }

    const double result = static_cast<double>(whole + f / scale);
    if (result == 0) return 0.0;  // never -0.0, which would show as "-0"
    return negative ? -result : result;
}

double HasuCalcPer(int mode, int decimals, int rate, int64_t currency) {
    const long double raised = static_cast<long double>(currency) * (100 + rate) / 100.0L;
    return HasuCalc(mode, decimals, std::llrint(raised));
}

}  // namespace nm
