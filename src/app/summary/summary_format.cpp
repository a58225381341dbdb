// Number texts of the material summary grid; see summary_format.h.
#include "app/summary/summary_format.h"

#include "platform/db/record.h"

#include <algorithm>
#include <cmath>

namespace nm {

namespace {

struct Pattern {
    bool grouping = false;
    int minWhole = 0;   // "0" digits before the point
    int minDecimals = 0;
    int maxDecimals = 0;
};

Pattern parse(const QString& pattern) {
    Pattern p;
    bool afterPoint = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint) p.grouping = true;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++p.maxDecimals;
                p.minDecimals = p.maxDecimals;
            } else {
                ++p.minWhole;
            }
        } else if (c == QLatin1Char('#') && afterPoint) {
            ++p.maxDecimals;
        }
    }
    return p;
}

QString groupThousands(const QString& digits) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value) {
    const Pattern p = parse(pattern);
    if (!std::isfinite(value)) return QString::number(value);

    // 15 significant digits d1..d15 and the power of ten of d1.
    const QString sci = QString::number(std::fabs(value), 'e', 14);
    const int e = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = sci.mid(e + 1).toInt();

    // Digits kept: the whole part plus the decimals of the pattern.
    const int wholeCount = exponent + 1;
    const int keep = wholeCount + p.maxDecimals;
    QString kept;
    if (keep >= 0) {
        kept = digits.left(std::min<int>(keep, digits.size()));
        const bool roundUp = keep < digits.size() && digits[keep] >= QLatin1Char('5');
        while (kept.size() < keep) kept += QLatin1Char('0');
        if (roundUp) {
            int i = kept.size() - 1;
            for (; i >= 0; --i) {
                if (kept[i] == QLatin1Char('9')) {
                    kept[i] = QLatin1Char('0');
                } else {
                    kept[i] = QChar(kept[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0) kept.prepend(QLatin1Char('1'));
        }
    }
    // kept holds the value times 10^maxDecimals as a whole number.
    while (kept.size() < p.maxDecimals + 1) kept.prepend(QLatin1Char('0'));
    QString whole = kept.left(kept.size() - p.maxDecimals);
    QString fraction = kept.right(p.maxDecimals);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (p.minWhole == 0 && whole == QLatin1String("0")) whole.clear();
    while (fraction.size() > p.minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);

    const bool zero = std::all_of(kept.begin(), kept.end(), [](QChar c) { return c == QLatin1Char('0'); });
    QString text = p.grouping ? groupThousands(whole) : whole;
    if (!fraction.isEmpty()) text += QLatin1Char('.') + fraction;
    if (value < 0 && !zero) text.prepend(QLatin1Char('-'));
    return text;
}

QString TrimLeftBlanks(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i].unicode() <= 0x20) ++i;
    return s.mid(i);
}

QString TrimBlanks(const QString& s) {
    qsizetype last = s.size();
    while (last > 0 && s[last - 1].unicode() <= 0x20) --last;
    return TrimLeftBlanks(s.left(last));
}

QString PlainNumberText(double value) { return db::detail::formatFloat(value); }

}  // namespace nm
