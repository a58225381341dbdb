// The walk shared by both formula evaluators; see formula_scheme.h.
#include "common/formula_scheme.h"

#include "platform/errors.h"
#include "platform/messages.h"

#include <QRegularExpression>
#include <cmath>

namespace nm::formula {

namespace {
bool isSign(QChar c) { return c == u'+' || c == u'-'; }
}  // namespace

bool IsOperator(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }

void Refuse(const QString& message) {
    showWarning(message);
    // The warning is shown first; the throw then ends the caller's command.
    throw Abort();
}

void CheckGroups(const QString& s) {
    int depth = 0;
    int count = 0;
    for (QChar c : s) {
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // A ")" with no open "(" is refused at once; each ")" counts one group.
            if (--depth < 0) Refuse(kMsgParenMismatch);
            ++count;
        }
    }
    if (depth != 0) Refuse(kMsgParenMismatch);
    // An eleventh group is refused because the slot name holds a single digit.
    if (count > kMaxFormulaGroups) Refuse(kMsgTooManyParens);
}

bool ParseNumber(const QString& operand, double* value) {
    // The pattern is compiled once. It accepts only ASCII digits, so "1." and ".5" pass but "."
    // alone does not.
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)? *$"));
    if (!number.match(operand).hasMatch()) return false;
    bool ok = false;
    *value = operand.trimmed().toDouble(&ok);
    // A text such as "1e400" matches the pattern but reads as infinity, and is rejected as not
    // finite.
    return ok && std::isfinite(*value);
}

double EvaluateStretch(const QString& s, qsizetype begin, qsizetype end, const StretchRules& rules) {
    qsizetype pos = begin;
    double total = 0;
    QChar sign = u'+';
    for (;;) {
        double term = 0;
        QChar op;  // none for the first operand of a term
        for (;;) {
            const qsizetype start = pos;
            // The first character is taken even when it is an operator, so in "-5+2" the operand
            // is "-5". An empty stretch passes "" to rules.operand.
            if (pos < end) ++pos;  // the first character always belongs to the operand
            while (pos < end && !IsOperator(s[pos])) ++pos;
            const double value = rules.operand(s.mid(start, pos - start));
            term = op.isNull() ? value : rules.factor(op, term, value);
            // A "+" or "-" ends the term, while a "*" or "/" goes on multiplying or dividing into
            // it.
            if (pos >= end || isSign(s[pos])) break;
            op = s[pos++];                             // "*" or "/"
            if (pos >= end || isSign(s[pos])) break;  // a dangling "*" or "/" is dropped
        }
        // rules.total sees every running total, so an overflow is caught at the term that causes
        // it.
        total = rules.total(sign == u'-' ? total - term : total + term);
        if (pos >= end) return total;
        sign = s[pos++];
        if (pos >= end) return total;  // a "+" or "-" at the end adds nothing
    }
}

double EvaluateGroups(const QString& s, QChar mark, GroupSlots& groups,
                      const std::function<double(const QString& s, qsizetype begin, qsizetype end)>& stretch) {
    QString work = s;
    for (qsizetype close = work.indexOf(u')'); close >= 0; close = work.indexOf(u')')) {
        // The innermost group is the last "(" before the first ")". In "(1+(2*3))", "2*3" becomes
        // slot 0, the text becomes "(1+A0)", and that group becomes slot 1.
        const qsizetype open = work.lastIndexOf(u'(', close);
        groups.value[static_cast<size_t>(groups.used)] = stretch(work, open + 1, close);
        // The whole group, parentheses included, is replaced by the two characters of mark and
        // slot digit.
        work.replace(open, close - open + 1, QString(mark) + QChar(u'0' + groups.used));
        ++groups.used;
    }
    // After all groups are replaced, the text left has no parentheses and is valued as one
    // stretch.
    return stretch(work, 0, work.size());
}

}  // namespace nm::formula
