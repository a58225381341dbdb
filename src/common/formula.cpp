// Formula evaluation and the clean-up of typed text; see formula.h.
#include "common/formula.h"

#include "common/formula_scheme.h"

#include <algorithm>
#include <cmath>

namespace nm {

namespace {

// A group is replaced in the working text by "A" and its slot digit; the
// user's own text never holds an "A" (CalcSiki refuses it), so every slot
// operand is one that this call created.
constexpr QChar kSlotMark = u'A';

double checkedFinite(double value) {
    if (!std::isfinite(value)) formula::Refuse(kMsgOverflow);
    return value;
}

double operandValue(const QString& operand, const formula::GroupSlots* groups) {
    const QString bare = operand.trimmed();
    if (groups && bare.size() == 2 && bare[0] == kSlotMark &&
        bare[1] >= u'0' && bare[1] <= u'9') {
        const int index = bare[1].unicode() - u'0';
        if (index < groups->used) return groups->value[static_cast<size_t>(index)];
    }
    double value = 0;
    if (!formula::ParseNumber(operand, &value)) formula::Refuse(kMsgNotNumber);
    return value;
}

double factor(QChar op, double term, double operand) {
    if (op == u'/') {
        if (operand == 0) formula::Refuse(kMsgZeroDivide);
        return checkedFinite(term / operand);
    }
    return checkedFinite(term * operand);
}

double evaluateFlat(const QString& s, qsizetype begin, qsizetype end, const formula::GroupSlots* groups) {
    const formula::StretchRules rules{
        [groups](const QString& operand) { return operandValue(operand, groups); }, factor, checkedFinite};
    return formula::EvaluateStretch(s, begin, end, rules);
}

}  // namespace

double CalcSiki(const QString& s) {
    formula::CheckGroups(s);
    if (s.contains(kSlotMark)) formula::Refuse(kMsgNotNumber);  // only this routine writes slot names
    formula::GroupSlots groups;
    return formula::EvaluateGroups(s, kSlotMark, groups, [&groups](const QString& work, qsizetype b, qsizetype e) {
        return evaluateFlat(work, b, e, &groups);
    });
}

double CalcSikiFlat(const QString& s, int first, int last) {
    const qsizetype begin = std::max<qsizetype>(first, 1) - 1;
    const qsizetype end = std::min<qsizetype>(last, s.size());
    return evaluateFlat(s, begin, std::max(begin, end), nullptr);
}

int CheckSiki(const QString& s) {
    if (s.count(u'(') != s.count(u')')) return 1;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (formula::IsOperator(s[i - 1]) && formula::IsOperator(s[i])) return 1;
    }
    return 0;
}

void DelComma(QString& s) { s.remove(u','); }

void DelZenSpace(QString& s) { s.remove(QChar(0x3000)); }

}  // namespace nm
