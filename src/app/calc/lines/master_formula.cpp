// The evaluator of the formula and composite-price masters; see
// master_formula.h.
#include "app/calc/lines/master_formula.h"

#include "app/calc/calc_support.h"
#include "common/formula.h"
#include "common/formula_scheme.h"
#include "common/rounding.h"
#include "platform/messages.h"

#include <cmath>

namespace nm {

namespace {

constexpr QChar kGroupMark = u'Z';

// Thrown inside a stretch by a division by zero; the stretch then gives 0.
struct ZeroDivide {};

class Evaluator {
public:
    explicit Evaluator(const MasterFormulaRules& rules) : rules_(rules) {}

    double run(const QString& formula) {
        formula::CheckGroups(formula);
        return formula::EvaluateGroups(formula, kGroupMark, groups_,
                                       [this](const QString& s, qsizetype b, qsizetype e) { return stretch(s, b, e); });
    }

private:
    // s[begin, end), which holds no parentheses; 0 after a division by zero.
    double stretch(const QString& s, qsizetype begin, qsizetype end) {
        const formula::StretchRules steps{
            [this](const QString& text) { return operand(text); },
            [](QChar op, double term, double value) {
                if (op == u'*') return term * value;
                if (value == 0) throw ZeroDivide();
                return term / value;
            },
            [](double total) { return total; }};
        try {
            return formula::EvaluateStretch(s, begin, end, steps);
        } catch (const ZeroDivide&) {
            showMessage(rules_.zeroDivideMessage, MsgIcon::Warning, MsgButtons::Ok);
            return 0;
        }
    }

    // An operand is valued by its first character: a group slot, a letter
    // of the master, else the whole text as a decimal number.
    double operand(const QString& text) {
        const QChar first = text.isEmpty() ? QChar() : text[0];
        if (first == kGroupMark && text.size() >= 2 && text[1] >= u'0' && text[1] <= u'9') {
            const int index = text[1].unicode() - u'0';
            return index < groups_.used ? groups_.value[static_cast<size_t>(index)] : 0.0;
        }
        if (first.isLetter() && first != kGroupMark) {
            if (const std::optional<double> value = rules_.letterValue(first)) return *value;
        }
        double value = 0;
        if (!formula::ParseNumber(text, &value)) formula::Refuse(kMsgNotNumber);
        return value;
    }

    const MasterFormulaRules& rules_;
    formula::GroupSlots groups_;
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
