// The small arithmetic formulas users type into quantity, price and rate
// fields ("2+3*4", "(1200+300)*1.1"), and the clean-up of typed text.
//
// Evaluation goes left to right with "*" and "/" binding before "+" and "-".
// A leading "+" or "-" belongs to the number that follows it; an operator
// dangling at the end of a stretch is dropped ("2+" and "2*" give 2).
// Parenthesised groups are evaluated innermost first, at most ten per
// formula, and carry their full double value into the rest of the formula.
//
// A formula that cannot be evaluated (a division by zero, an operand that is
// not a number, parentheses that do not pair up, too many groups, a result
// too large for a double) is refused: the user sees a warning box and the
// routine throws nm::Abort, so the caller's command stores nothing.
#pragma once

#include <QString>

namespace nm {

// Shown when a formula divides by zero (0/0 included).
inline const QString kMsgZeroDivide = QStringLiteral("ぜろで割ろうとした");
// Shown when an operand is neither a decimal number nor a group; an empty
// formula or operand counts as not a number.
inline const QString kMsgNotNumber = QStringLiteral("計算式に数値でない項があります。");
// Shown when a ")" has no "(" before it or a "(" is never closed.
inline const QString kMsgParenMismatch = QStringLiteral("括弧の対応が正しくありません。");
// Shown when a formula has more than ten parenthesised groups.
inline const QString kMsgTooManyParens = QStringLiteral("括弧が多すぎます。（１０組まで）");
// Shown when a step of the calculation overflows a double.
inline const QString kMsgOverflow = QStringLiteral("計算結果が大きすぎます。");

// The maximum number of parenthesised groups in one formula.
inline constexpr int kMaxFormulaGroups = 10;

// The value of formula `s`. Operands are decimal numbers (digits, an optional
// point, sign and exponent, blanks around them allowed). Refused formulas
// show their message and throw nm::Abort.
double CalcSiki(const QString& s);

// The value of the stretch of `s` from position `first` to `last` (1-based,
// inclusive), which holds no parentheses; positions outside the text are
// clamped to it. Refusals as CalcSiki.
double CalcSikiFlat(const QString& s, int first, int last);

// The callers' syntax guard: 1 when the counts of "(" and ")" differ or two
// of "+", "-", "*", "/" stand next to each other, else 0. Everything else is
// left to CalcSiki.
int CheckSiki(const QString& s);

// Removes every "," from `s` (a full-width "，" stays).
void DelComma(QString& s);

// Removes every full-width space (U+3000) from `s`.
void DelZenSpace(QString& s);

}  // namespace nm
