// The evaluator of the formula and composite-price masters; see
// master_formula.h.
#include "app/calc/master_formula.h"

#include "app/calc/calc_support.h"
#include "common/formula.h"
#include "common/rounding.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

namespace nm {

namespace {

constexpr QChar kGroupMark = u'Z';

// Thrown inside a stretch by a division by zero; the stretch then gives 0.
struct ZeroDivide {};

bool isOperator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }
bool isSign(QChar c) { return c == u'+' || c == u'-'; }

[[noreturn]] void refuse(const QString& message) {
    showWarning(message);
    throw Abort();
}

// A decimal number with optional blanks around it, as the platform's
// conversion of text to a number accepts it.
bool parseNumber(const QString& operand, double* value) {
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)? *$"));
    if (!number.match(operand).hasMatch()) return false;
    bool ok = false;
    *value = operand.trimmed().toDouble(&ok);
    return ok && std::isfinite(*value);
}

class Evaluator {
public:
    explicit Evaluator(const MasterFormulaRules& rules) : rules_(rules) {}

    double run(const QString& formula) {
        checkGroups(formula);
        QString work = formula;
        for (qsizetype close = work.indexOf(u')'); close >= 0; close = work.indexOf(u')')) {
            const qsizetype open = work.lastIndexOf(u'(', close);
            groups_[used_] = stretch(work, open + 1, close);
            work.replace(open, close - open + 1, QString(kGroupMark) + QChar(u'0' + used_));
            ++used_;
        }
        return stretch(work, 0, work.size());
    }

private:
    // More groups than digits, or parentheses that do not pair up, would make
    // the group loop compute from the wrong text.
    static void checkGroups(const QString& s) {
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

    // s[begin, end), which holds no parentheses; 0 after a division by zero.
    double stretch(const QString& s, qsizetype begin, qsizetype end) {
        try {
            return flat(s, begin, end);
        } catch (const ZeroDivide&) {
            showMessage(rules_.zeroDivideMessage, MsgIcon::Warning, MsgButtons::Ok);
            return 0;
        }
    }

    double operand(const QString& text) {
        const QChar first = text.isEmpty() ? QChar() : text[0];
        if (first == kGroupMark && text.size() >= 2 && text[1] >= u'0' && text[1] <= u'9') {
            const int index = text[1].unicode() - u'0';
            return index < used_ ? groups_[index] : 0.0;
        }
        if (first.isLetter() && first != kGroupMark) {
            if (const std::optional<double> value = rules_.letterValue(first)) return *value;
        }
        double value = 0;
        if (!parseNumber(text, &value)) refuse(kMsgNotNumber);
        return value;
    }

    double flat(const QString& s, qsizetype begin, qsizetype end) {
        qsizetype pos = begin;
        double total = 0;
        QChar sign = u'+';
        for (;;) {
            double term = 0;
            QChar op;  // none for the first operand of a term
            for (;;) {
                const qsizetype start = pos;
                if (pos < end) ++pos;  // the first character always belongs to the operand
                while (pos < end && !isOperator(s[pos])) ++pos;
                const double value = operand(s.mid(start, pos - start));
                if (op == u'*') {
                    term *= value;
                } else if (op == u'/') {
                    if (value == 0) throw ZeroDivide();
                    term /= value;
                } else {
                    term = value;
                }
                if (pos >= end || isSign(s[pos])) break;
                op = s[pos++];                             // "*" or "/"
                if (pos >= end || isSign(s[pos])) break;  // a dangling "*" or "/" is dropped
            }
            total = sign == u'-' ? total - term : total + term;
            if (pos >= end) return total;
            sign = s[pos++];
            if (pos >= end) return total;  // a "+" or "-" at the end adds nothing
        }
    }

    const MasterFormulaRules& rules_;
    std::array<double, kMaxFormulaGroups> groups_{};
    int used_ = 0;
};

}  // namespace

double EvaluateMasterFormula(const QString& formula, const MasterFormulaRules& rules) {
    return Evaluator(rules).run(formula);
}

double RoundUnitPrice(int mode, int tanSyo, int digit, double value) {
    if (digit < 0) return HasuCalc(mode, tanSyo, Cur(value));
    const double scale = std::pow(10.0, digit);
    return scale * HasuCalc(mode, 0, Cur(value / scale));
}

}  // namespace nm
