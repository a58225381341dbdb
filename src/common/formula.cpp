// Formula evaluation and the clean-up of typed text; see formula.h.
#include "common/formula.h"

#include "platform/errors.h"
#include "platform/messages.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

namespace nm {

namespace {

// The values of the groups already evaluated in one CalcSiki call. A group is
// replaced in the working text by "A" and its slot digit; the user's own text
// never holds an "A" (CalcSiki refuses it), so every slot operand is one that
// this call created.
struct GroupValues {
    std::array<double, kMaxFormulaGroups> value{};
    int used = 0;
};

constexpr QChar kSlotMark = u'A';

bool isOperator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }
bool isSign(QChar c) { return c == u'+' || c == u'-'; }

[[noreturn]] void refuse(const QString& message) {
    showWarning(message);
    throw Abort();
}

double checkedFinite(double value) {
    if (!std::isfinite(value)) refuse(kMsgOverflow);
    return value;
}

// A decimal number with optional blanks around it; nothing else (no "inf",
// "nan", hexadecimal, thousands separators or full-width digits).
bool parseNumber(const QString& operand, double* value) {
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)? *$"));
    if (!number.match(operand).hasMatch()) return false;
    bool ok = false;
    *value = operand.trimmed().toDouble(&ok);
    return ok && std::isfinite(*value);
}

double operandValue(const QString& operand, const GroupValues* groups) {
    const QString bare = operand.trimmed();
    if (groups && bare.size() == 2 && bare[0] == kSlotMark &&
        bare[1] >= u'0' && bare[1] <= u'9') {
        const int index = bare[1].unicode() - u'0';
        if (index < groups->used) return groups->value[index];
    }
    double value = 0;
    if (!parseNumber(operand, &value)) refuse(kMsgNotNumber);
    return value;
}

double applyOperator(QChar op, double term, double operand) {
    if (op == u'*') return checkedFinite(term * operand);
    if (op == u'/') {
        if (operand == 0) refuse(kMsgZeroDivide);
        return checkedFinite(term / operand);
    }
    return operand;
}

// Evaluates s[begin, end) (0-based, half open), which holds no parentheses.
double evaluateFlat(const QString& s, qsizetype begin, qsizetype end, const GroupValues* groups) {
    qsizetype pos = begin;
    double total = 0;
    QChar sign = u'+';
    for (;;) {
        double term = 0;
        QChar op;  // none for the first operand of a term
        for (;;) {
            // An operand: its first character always belongs to it, so a
            // leading sign is part of the number.
            const qsizetype start = pos;
            if (pos < end) ++pos;
            while (pos < end && !isOperator(s[pos])) ++pos;
            term = applyOperator(op, term, operandValue(s.mid(start, pos - start), groups));
            if (pos >= end || isSign(s[pos])) break;
            op = s[pos++];  // "*" or "/"
            if (pos >= end || isSign(s[pos])) break;  // a dangling "*" or "/" is dropped
        }
        total = checkedFinite(sign == u'-' ? total - term : total + term);
        if (pos >= end) return total;
        sign = s[pos++];
        if (pos >= end) return total;  // a "+" or "-" at the end adds nothing
    }
}

// Refuses a formula whose parentheses do not pair up or that has more groups
// than there are slots for their values.
void checkGroups(const QString& s) {
    int depth = 0;
    int count = 0;
    for (QChar c : s) {
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth < 0) refuse(kMsgParenMismatch);
            ++count;
        }
    }
    if (depth != 0) refuse(kMsgParenMismatch);
    if (count > kMaxFormulaGroups) refuse(kMsgTooManyParens);
}

}  // namespace

double CalcSiki(const QString& s) {
    checkGroups(s);
    if (s.contains(kSlotMark)) refuse(kMsgNotNumber);  // only this routine writes slot names

    GroupValues groups;
    QString work = s;
    // Innermost first: the first ")" and the last "(" before it.
    for (qsizetype close = work.indexOf(u')'); close >= 0; close = work.indexOf(u')')) {
        const qsizetype open = work.lastIndexOf(u'(', close);
        groups.value[groups.used] = evaluateFlat(work, open + 1, close, &groups);
        work.replace(open, close - open + 1,
                     QString(kSlotMark) + QChar(u'0' + groups.used));
        ++groups.used;
    }
    return evaluateFlat(work, 0, work.size(), &groups);
}

double CalcSikiFlat(const QString& s, int first, int last) {
    const qsizetype begin = std::max<qsizetype>(first, 1) - 1;
    const qsizetype end = std::min<qsizetype>(last, s.size());
    return evaluateFlat(s, begin, std::max(begin, end), nullptr);
}

int CheckSiki(const QString& s) {
    if (s.count(u'(') != s.count(u')')) return 1;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (isOperator(s[i - 1]) && isOperator(s[i])) return 1;
    }
    return 0;
}

void DelComma(QString& s) { s.remove(u','); }

void DelZenSpace(QString& s) { s.remove(QChar(0x3000)); }

}  // namespace nm
