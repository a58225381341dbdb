// The numeric pattern formatter.
#include "common/format_float.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace nm {

namespace {

// The pattern's sections, split at ";" outside quotes.
QStringList Sections(const QString& pattern) {
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

using Section = NumberFormat::Section;

Section Parse(const QString& text) {
    Section s;
    bool afterPoint = false;
    bool digitsEnded = false;
    QChar quote;
    for (QChar c : text) {
        QString* literal = s.hasDigits ? &s.suffix : &s.prefix;
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else *literal += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            if (s.hasDigits) digitsEnded = true;
        } else if ((c == '0' || c == '#') && !digitsEnded) {
            s.hasDigits = true;
            if (afterPoint) {
                ++s.maxDecimals;
                if (c == '0') s.minDecimals = s.maxDecimals;
            } else if (c == '0') {
                ++s.minInteger;
            }
        } else if (c == '.' && !afterPoint && !digitsEnded) {
            afterPoint = true;
            s.hasDigits = true;
        } else if (c == ',' && !afterPoint && !digitsEnded) {
            s.thousands = true;
        } else {
            if (s.hasDigits) digitsEnded = true;
            *literal += c;
        }
    }
    return s;
}

QString GroupThousands(const QString& digits) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// |value| taken to 15 significant digits and rounded half away from zero
// to `decimals` on those decimal digits, as integer and fraction digit
// strings: 2.675 with two decimals gives 2.68, as the value is written, not
// as its binary fraction happens to fall.
void Digits(double value, int decimals, QString* integer, QString* fraction) {
    // A whole number of up to 15 digits is its own 15 significant digits:
    // its digits, and zeros for the decimals.
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && magnitude == std::trunc(magnitude)) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, static_cast<long long>(magnitude)).ptr;
        *integer = QString::fromLatin1(text, end - text);
        *fraction = QString(decimals, QLatin1Char('0'));
        return;
    }
    const QString sci = QString::number(std::fabs(value), 'e', 14);
    const int e = sci.indexOf('e');
    QString digits = sci.left(e);
    digits.remove('.');
    const int exponent = sci.mid(e + 1).toInt();
    const int keep = exponent + 1 + decimals;
    QString kept;
    if (keep >= 0) {
        kept = digits.left(std::min<int>(keep, digits.size()));
        const bool roundUp = keep < digits.size() && digits[keep] >= '5';
        while (kept.size() < keep) kept += '0';
        if (roundUp) {
            int i = kept.size() - 1;
            for (; i >= 0; --i) {
                if (kept[i] != '9') {
                    kept[i] = QChar(kept[i].unicode() + 1);
                    break;
                }
                kept[i] = '0';
            }
            if (i < 0) kept.prepend('1');
        }
    }
    // kept holds |value| times 10^decimals as a whole number.
    while (kept.size() < decimals + 1) kept.prepend('0');
    *integer = kept.left(kept.size() - decimals);
    *fraction = kept.right(decimals);
}

QString FormatSection(const Section& s, double value) {
    if (!s.hasDigits) return s.prefix + s.suffix;
    QString integer, fraction;
    Digits(value, s.maxDecimals, &integer, &fraction);
    while (fraction.size() > s.minDecimals && fraction.endsWith('0')) fraction.chop(1);
    while (integer.startsWith('0')) integer.remove(0, 1);
    if (integer.size() < s.minInteger) integer = QString(s.minInteger - integer.size(), '0') + integer;
    if (s.thousands) integer = GroupThousands(integer);
    QString number = integer;
    if (!fraction.isEmpty()) number += '.' + fraction;
    return s.prefix + number + s.suffix;
}

bool RoundsToZero(double value, const Section& s) {
    QString integer, fraction;
    Digits(value, s.maxDecimals, &integer, &fraction);
    const auto nonZero = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    return std::none_of(integer.begin(), integer.end(), nonZero) &&
           std::none_of(fraction.begin(), fraction.end(), nonZero);
}

}  // namespace

NumberFormat::NumberFormat(const QString& pattern) {
    const QStringList texts = Sections(pattern);
    positive_ = Parse(texts[0]);
    if (texts.size() >= 2 && !texts[1].isEmpty()) negative_ = Parse(texts[1]);
    if (texts.size() >= 3 && !texts[2].isEmpty()) zero_ = Parse(texts[2]);
}

QString NumberFormat::Format(double value) const {
    if (std::isnan(value) || std::isinf(value)) return QString::number(value);
    if (value == 0 && zero_) return FormatSection(*zero_, 0);
    if (value < 0) {
        if (negative_) return FormatSection(*negative_, value);
        if (RoundsToZero(value, positive_)) return FormatSection(positive_, 0);
        return '-' + FormatSection(positive_, value);
    }
    return FormatSection(positive_, value);
}

QString FormatFloat(const QString& pattern, double value) { return NumberFormat(pattern).Format(value); }

}  // namespace nm
