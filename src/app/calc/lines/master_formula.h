// Evaluation of the formulas kept in the formula master M9KIS.DB and the
// composite-price master M9FUK.DB ("K*0.05", "(A+B)*J", "C*E").
//
// Both masters use one scheme, which differs from the formulas typed into
// fields (common/formula.h) and whose results stored estimates depend on:
//  - Parenthesised groups are evaluated innermost first (the first ")" and
//    the last "(" before it); each value is kept as group i (0, 1, ...) and
//    the group, parentheses included, is replaced in the working text by "Z"
//    and the digit i. An operand "Z" + digit is read back as that group.
//  - A stretch without parentheses goes left to right: terms separated by
//    "+" and "-", factors by "*" and "/"; an operand runs up to the next
//    operator and its first character always belongs to it (so "-5" is a
//    number, and "K*-5" drops the dangling "*" and gives K-5).
//  - An operand is valued by its first character alone: a letter that the
//    master gives a meaning ("AB" is A), else the whole operand as a decimal
//    number.
//  - A division by zero (0/0 included) shows the master's warning with an OK
//    button; the stretch being evaluated gives 0 and the rest of the formula
//    is evaluated on.
//
// Refused, with a warning box and nm::Abort (the caller stores nothing):
// more than ten groups (the group name holds a single digit, so an eleventh
// group would silently read group 1), parentheses that do not pair up, and an
// operand that is neither a letter of the master nor a decimal number.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace nm {

struct MasterFormulaRules {
    // The value of an operand that begins with `letter`; nullopt when the
    // letter means nothing to this master. Called once per operand, in the
    // order of evaluation. "Z" never reaches it.
    std::function<std::optional<double>(QChar letter)> letterValue;
    // The warning shown for a division by zero.
    QString zeroDivideMessage;
};

// The value of `formula` under `rules`. Refusals as described above.
double EvaluateMasterFormula(const QString& formula, const MasterFormulaRules& rules);

// A unit price produced by a master formula, rounded with the digit `digit`
// by the rounding mode `mode`: -1 rounds to `tanSyo` decimals; 0 and above
// round to a multiple of 10^digit (0 whole units, 1 tens, 2 hundreds ...).
double RoundUnitPrice(int mode, int tanSyo, int digit, double value);

}  // namespace nm
