// Amount texts; see amount_text.h.
#include "common/amount_text.h"

#include "common/rounding.h"
#include "platform/errors.h"

#include <optional>

namespace nm {

namespace {

bool NumberCharactersOnly(const QString& text) {
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != '-' && c != '.') return false;
    return true;
}

// For a leading minus, digits and at most one point, with a digit
// somewhere (a number, however many digits it has): whether a non-zero
// digit stands before the point. Nothing for any other text.
std::optional<bool> WholePartNonZero(const QString& text) {
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool digit = false, point = false, whole = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.')) {
            if (point) return std::nullopt;
            point = true;
        } else if (c == QLatin1Char('-')) {
            return std::nullopt;
        } else {
            digit = true;
            if (!point && c != QLatin1Char('0')) whole = true;
        }
    }
    if (!digit) return std::nullopt;
    return whole;
}

}  // namespace

int64_t ParseAmountText(const QString& text) {
    QString t = text.isEmpty() ? QStringLiteral("0") : text;
    t.remove(',');
    if (!NumberCharactersOnly(t)) return 0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok) {
        // A lone "-" or "1.2.3" is made of number characters but is no
        // number. A number a double cannot hold is too large, or a fraction
        // too small to count.
        const std::optional<bool> whole = WholePartNonZero(t);
        if (whole && *whole) throw Error(kMsgCalcOverflow);
        return 0;
    }
    return CheckedCurrency(value);
}

QString PlainAmountText(int64_t fixed) {
    const bool negative = fixed < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(fixed) : uint64_t(fixed);
    QString text = QString::number(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

}  // namespace nm
