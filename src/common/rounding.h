// Rounding of money and quantity values by the program's rounding modes.
//
// Values reach the rounding routines as fixed-point currency values: the
// number times 10000 in a signed 64-bit integer (ToCurrency forms them). The
// arithmetic runs in x87 extended precision where the stored files and the
// totals of existing estimates depend on it, so results match those of the
// earlier program bit for bit, including its binary quirks (0.285 rounded
// half up to two decimals gives 0.28, 1.005 gives 1.01).
#pragma once

#include "platform/errors.h"

#include <QString>

#include <cstdint>

namespace nm {

// Shown when a value leaves the fixed-point range of amounts (about
// ±9.2e14); the routine that meets it changes nothing.
extern const QString kMsgCalcOverflow;

// A value beyond the fixed-point range met in a calculation.
class CalcOverflow : public Error {
public:
    CalcOverflow() : Error(kMsgCalcOverflow) {}
};

// Rounding mode codes as the settings and estimates store them.
enum HasuMode : int {
    kHasuRound = 1,     // "四捨五入": halves away from zero
    kHasuTruncate = 2,  // "切り捨て": towards zero
    kHasuRoundUp = 3,   // "切り上げ": away from zero
};

// `value` times 10000, rounded to the nearest integer, ties to even; the
// product is formed in extended precision. Values beyond the currency range
// (about ±9.2e14) have no currency form; the result is then unspecified.
int64_t ToCurrency(double value);

// Whether `value` has a currency form: finite and within the fixed-point
// range (|value| at most 922337203685477.5807).
bool HasCurrencyForm(double value);

// ToCurrency of a value that has a currency form; any other value (an
// infinity, NaN, beyond the range) raises CalcOverflow.
int64_t CheckedCurrency(double value);

// Rounds the currency value `currency` to `decimals` decimals (0 or less: to
// a whole number) by `mode`: 0 and 1 round halves away from zero, 2 truncates
// towards zero, 3 rounds away from zero; any other mode leaves the value
// unrounded. The rounding acts on the magnitude, so negatives mirror
// positives. A zero result is always +0.0.
double HasuCalc(int mode, int decimals, int64_t currency);

// HasuCalc of the currency value increased by `rate` per cent: the product
// currency x (100 + rate) / 100 is formed in extended precision and rounded
// to a currency value (ties to even) before the rounding by mode.
double HasuCalcPer(int mode, int decimals, int rate, int64_t currency);

}  // namespace nm
