// The numeric pattern formatter.
#include "common/format_float.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace nm {

namespace {

// The pattern's sections, split at ";" outside quotes.
QStringList Sections(const QString& pattern) {
    // The list starts with one empty section, so a pattern without ";" gives one section and "0;"
    // gives two, the second empty.
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        // Quote characters stay in the section text so Parse sees them; a ";" inside quotes does
        // not split.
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
        // Literals go to the prefix until the first digit or point, and to the suffix after it.
        QString* literal = s.hasDigits ? &s.suffix : &s.prefix;
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else *literal += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            // A quoted literal after the digits ends the digit part, so a later "0" or "#" is
            // copied as a literal.
            if (s.hasDigits) digitsEnded = true;
        } else if ((c == '0' || c == '#') && !digitsEnded) {
            s.hasDigits = true;
            if (afterPoint) {
                ++s.maxDecimals;
                // minDecimals is the position of the last "0" after the point: ".0#" gives max 2
                // and min 1, while ".#0" gives max 2 and min 2.
                if (c == '0') s.minDecimals = s.maxDecimals;
            } else if (c == '0') {
                // Only a "0" before the point raises minInteger; a "#" there adds nothing.
                ++s.minInteger;
            }
        } else if (c == '.' && !afterPoint && !digitsEnded) {
            afterPoint = true;
            // A point alone is enough to make the section numeric.
            s.hasDigits = true;
        } else if (c == ',' && !afterPoint && !digitsEnded) {
            // A comma anywhere before the point, even before the first digit, switches on grouping
            // and is not copied.
            s.thousands = true;
        } else {
            // Any other character after the digits ends them: in "0 kg 0" the second "0" is
            // literal suffix text.
            if (s.hasDigits) digitsEnded = true;
            *literal += c;
        }
    }
    return s;
}

// The digits with a "," before every group of three from the right.
std::string GroupThousands(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    out.reserve(n + n / 3);
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: "1234567"
        // becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// |value| taken to 15 significant digits and rounded half away from zero
// to `decimals` on those decimal digits, as integer and fraction digit
// strings: 2.675 with two decimals gives 2.68, as the value is written, not
// as its binary fraction happens to fall.
void Digits(double value, int decimals, std::string* integer, std::string* fraction) {
    const size_t places = static_cast<size_t>(decimals);
    // A whole number of up to 15 digits is its own 15 significant digits:
    // its digits, and zeros for the decimals.
    const double magnitude = std::fabs(value);
    // A whole number below 1e15 skips the scientific text and gets its exact digits plus the zero
    // decimals.
    if (magnitude < 1e15 && magnitude == std::trunc(magnitude)) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, static_cast<long long>(magnitude)).ptr;
        integer->assign(text, end);
        fraction->assign(places, '0');
        return;
    }
    // The 'e' form with 14 decimals gives 15 significant digits: 2.675 becomes
    // "2.67500000000000e+00", so digits is "267500000000000" and exponent is 0.
    const QByteArray sci = QString::number(magnitude, 'e', 14).toLatin1();
    const qsizetype e = sci.indexOf('e');
    std::string digits;
    for (qsizetype i = 0; i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exponent = std::atoi(sci.constData() + e + 1);
    // keep is the count of leading digits that survive: exponent + 1 whole digits plus the
    // decimals. For 2.675 with 2 decimals, keep is 3, kept is "267", and the next digit '5' rounds
    // it to "268".
    const int keep = exponent + 1 + decimals;
    std::string kept;
    // When keep is negative the value lies below the last decimal by more than one place, kept
    // stays empty and the result is zero. When keep is 0, 0.6 with no decimals rounds "" up to
    // "1".
    if (keep >= 0) {
        const size_t k = static_cast<size_t>(keep);
        kept = digits.substr(0, std::min(k, digits.size()));
        const bool roundUp = k < digits.size() && digits[k] >= '5';
        if (kept.size() < k) kept.append(k - kept.size(), '0');
        if (roundUp) {
            size_t i = kept.size();
            for (; i > 0; --i) {
                if (kept[i - 1] != '9') {
                    ++kept[i - 1];
                    break;
                }
                kept[i - 1] = '0';
            }
            // A carry through all nines adds a new leading digit: "999" becomes "1000".
            if (i == 0) kept.insert(kept.begin(), '1');
        }
    }
    // kept holds |value| times 10^decimals as a whole number.
    if (kept.size() < places + 1) kept.insert(0, places + 1 - kept.size(), '0');
    *integer = kept.substr(0, kept.size() - places);
    *fraction = kept.substr(kept.size() - places);
}

QString FormatSection(const Section& s, double value) {
    // A section without digits prints only its literals, whatever the value.
    if (!s.hasDigits) return s.prefix + s.suffix;
    std::string integer, fraction;
    Digits(value, s.maxDecimals, &integer, &fraction);
    const size_t minDecimals = static_cast<size_t>(s.minDecimals);
    while (fraction.size() > minDecimals && fraction.back() == '0') fraction.pop_back();
    // All leading zeros go, even the last one, so 0.5 under "#.#" prints ".5"; minInteger puts
    // back as many as the pattern's "0"s ask for.
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    const size_t minInteger = static_cast<size_t>(s.minInteger);
    if (integer.size() < minInteger) integer.insert(0, minInteger - integer.size(), '0');
    if (s.thousands) integer = GroupThousands(integer);
    if (!fraction.empty()) integer += '.' + fraction;
    QString out;
    out.reserve(s.prefix.size() + static_cast<qsizetype>(integer.size()) + s.suffix.size());
    out += s.prefix;
    out += QLatin1String(integer.data(), static_cast<qsizetype>(integer.size()));
    out += s.suffix;
    return out;
}

bool RoundsToZero(double value, const Section& s) {
    std::string integer, fraction;
    // Rounding is checked at the positive section's decimals, the ones the negative value would be
    // printed with.
    Digits(value, s.maxDecimals, &integer, &fraction);
    const auto nonZero = [](char c) { return c >= '1' && c <= '9'; };
    return std::none_of(integer.begin(), integer.end(), nonZero) &&
           std::none_of(fraction.begin(), fraction.end(), nonZero);
}

}  // namespace

NumberFormat::NumberFormat(const QString& pattern) {
    const QStringList texts = Sections(pattern);
    positive_ = Parse(texts[0]);
    // An empty second or third section counts as absent, so the positive section is used instead.
    if (texts.size() >= 2 && !texts[1].isEmpty()) negative_ = Parse(texts[1]);
    if (texts.size() >= 3 && !texts[2].isEmpty()) zero_ = Parse(texts[2]);
}

QString NumberFormat::Format(double value) const {
    // NaN and infinity bypass the pattern entirely.
    if (std::isnan(value) || std::isinf(value)) return QString::number(value);
    // The zero section applies only to a value equal to 0, which includes -0.0; a value that
    // merely rounds to zero uses the positive or negative section.
    if (value == 0 && zero_) return FormatSection(*zero_, 0);
    if (value < 0) {
        // Digits uses the magnitude, so the negative section shows no minus unless it holds one as
        // a literal.
        if (negative_) return FormatSection(*negative_, value);
        // This keeps a lone minus off a rounded zero: -0.001 under "0.00" prints "0.00", not
        // "-0.00".
        if (RoundsToZero(value, positive_)) return FormatSection(positive_, 0);
        return '-' + FormatSection(positive_, value);
    }
    return FormatSection(positive_, value);
}

// The pattern is parsed again on each call; a NumberFormat can be kept to parse it once.
QString FormatFloat(const QString& pattern, double value) { return NumberFormat(pattern).Format(value); }

}  // namespace nm
