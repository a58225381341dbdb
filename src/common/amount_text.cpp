// Amount texts; see amount_text.h.
#include "common/amount_text.h"

#include "common/rounding.h"

#include <cmath>

namespace nm {

namespace {

bool NumberCharactersOnly(const QString& text) {
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

int64_t ParseAmountText(const QString& text) {
    QString t = text.isEmpty() ? QStringLiteral("0") : text;
    t.remove(',');
    if (!NumberCharactersOnly(t)) return 0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    // A lone "-" or "1.2.3" is made of number characters but is no number.
    if (!ok || !std::isfinite(value)) return 0;
    return ToCurrency(value);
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
