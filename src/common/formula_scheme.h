// The evaluation scheme shared by the formulas typed into fields
// (common/formula.h) and the formulas of the formula and composite-price
// masters (app/calc/master_formula.h). They differ in what an operand may be
// and in how a division by zero or an overflow ends; the walk is the same:
//  - parenthesised groups are evaluated innermost first (the first ")" and
//    the last "(" before it), each replaced in the working text by a mark
//    letter and its slot digit, at most ten per formula;
//  - a stretch without parentheses goes left to right, terms separated by
//    "+" and "-", factors by "*" and "/"; an operand runs up to the next
//    operator and its first character always belongs to it (so a leading
//    sign is part of a number); an operator dangling at the end of a stretch
//    is dropped ("2+" and "2*" give 2).
#pragma once

#include "common/formula.h"

#include <QString>

#include <array>
#include <functional>

namespace nm::formula {

// Shows the warning and throws nm::Abort: the caller's command stores nothing.
[[noreturn]] void Refuse(const QString& message);

// Refuses parentheses that do not pair up and more than ten groups (the slot
// name holds one digit: an eleventh group would read group 1).
void CheckGroups(const QString& s);

// A decimal number with optional blanks around it; nothing else (no "inf",
// "nan", hexadecimal, thousands separators or full-width digits).
bool ParseNumber(const QString& operand, double* value);

bool IsOperator(QChar c);

// How one evaluator values a stretch.
struct StretchRules {
    // The value of an operand text.
    std::function<double(const QString& operand)> operand;
    // `term` multiplied ("*") or divided ("/") by `value`.
    std::function<double(QChar op, double term, double value)> factor;
    // The running total after each term is added; may refuse it.
    std::function<double(double total)> total;
};

// The value of s[begin, end) (0-based, half open), which holds no parentheses.
double EvaluateStretch(const QString& s, qsizetype begin, qsizetype end, const StretchRules& rules);

// The values of the groups evaluated so far.
struct GroupSlots {
    std::array<double, kMaxFormulaGroups> value{};
    int used = 0;
};

// Replaces the groups of `s` innermost first by `mark` and a slot digit,
// keeping each group's value from `stretch` in `groups`, and returns the value
// of what is left. The groups must have been checked (CheckGroups).
double EvaluateGroups(const QString& s, QChar mark, GroupSlots& groups,
                      const std::function<double(const QString& s, qsizetype begin, qsizetype end)>& stretch);

}  // namespace nm::formula
