// Text rules of the numeric edit (see sanumedit_text.h).
#include "common/sanumedit_text.h"

#include "common/half_width_input.h"

namespace nm::sanum {

QString ToHalfWidth(const QString& s) {
    QString out;
    // The output is never longer than the input, because each character maps to at most one
    // character.
    out.reserve(s.size());
    for (QChar c : s) {
        if (c.unicode() == 0xFF0C) continue;  // full-width comma: dropped
        out += HalfWidthInputChar(c);
    }
    return out;
}

int IntegerDigitCount(const QString& s) {
    // Counts every character before the first point, digits or not, and subtracts one if a minus
    // appears anywhere: "-12.5" gives 2, and the empty text gives 0.
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    qsizetype n = dot < 0 ? s.size() : dot;
    if (s.contains(QLatin1Char('-'))) --n;
    return int(n);
}

QString CheckNumText(const QString& s, const NumTextFormat& f) {
    const QString half = ToHalfWidth(s);
    QString kept;
    bool seenPoint = false;
    // Keeps only the longest allowed prefix and stops at the first character that is not allowed.
    // With the default format, "１２,３４５.６７８９" becomes "12345.6789" here. A minus counts only at
    // index 0 of the half-width text, where commas still occupy positions.
    for (qsizetype i = 0; i < half.size(); ++i) {
        const QChar c = half[i];
        if (c == QLatin1Char(',')) continue;
        if (c == QLatin1Char('.')) {
            if (f.decimalLength == 0 || seenPoint) break;
            seenPoint = true;
        } else if (c == QLatin1Char('-')) {
            if (!f.minus || i != 0) break;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            break;
        }
        kept += c;
    }
    const qsizetype dot = kept.indexOf(QLatin1Char('.'));
    // With a point, surplus decimals are cut ("12345.678"), but too many integer digits clear the
    // whole text. Without a point, the integer digits are cut to integerLength and the sign is
    // kept: "12345" with integerLength 3 gives "123".
    if (dot >= 0) {
        if (kept.size() - dot - 1 > f.decimalLength) kept.truncate(dot + 1 + f.decimalLength);
        if (IntegerDigitCount(kept) > f.integerLength) kept.clear();
    } else if (IntegerDigitCount(kept) > f.integerLength) {
        const bool negative = kept.startsWith(QLatin1Char('-'));
        kept = (negative ? QStringLiteral("-") : QString()) +
               kept.mid(negative ? 1 : 0, f.integerLength);
    }
    return kept;
}

QString DelLeadZero(const QString& s) {
    QString body = s;
    const bool negative = body.startsWith(QLatin1Char('-'));
    if (negative) body.remove(0, 1);
    qsizetype zeros = 0;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const qsizetype intEnd = dot < 0 ? body.size() : dot;
    while (zeros < intEnd && body[zeros] == QLatin1Char('0')) ++zeros;
    body.remove(0, zeros);
    // An all-zero integer becomes "0", but an empty input stays empty because no zeros were
    // removed.
    if (body.isEmpty() && zeros > 0) body = QStringLiteral("0");
    if (body.startsWith(QLatin1Char('.'))) body.prepend(QLatin1Char('0'));
    return negative ? QLatin1Char('-') + body : body;
}

NumParts SplitNumText(const QString& s) {
    NumParts p;
    QString rest = s;
    // Only a leading minus becomes the sign; everything after the first point goes to decimals
    // unchecked.
    if (rest.startsWith(QLatin1Char('-'))) {
        p.sign = QStringLiteral("-");
        rest.remove(0, 1);
    }
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        p.integer = rest;
    } else {
        p.integer = rest.left(dot);
        p.point = QStringLiteral(".");
        p.decimals = rest.mid(dot + 1);
    }
    return p;
}

QString JoinNumText(const NumParts& p) { return p.sign + p.integer + p.point + p.decimals; }

QString InsertComma(const QString& integerPart) {
    QString out;
    const qsizetype n = integerPart.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Puts a comma before each digit whose count of remaining digits is a multiple of three:
        // for "1234567" (n = 7), commas go before i = 1 and i = 4. It expects digits only, with no
        // sign.
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += integerPart[i];
    }
    return out;
}

namespace {

// Decimals padded with zeros and cut to exactly the set length.
void FixDecimals(NumParts& p, const NumTextFormat& f) {
    // leftJustified with truncation both pads and cuts: "5" becomes "500" and "12345" becomes
    // "123" for length 3. The point follows the format, not the input.
    p.decimals = p.decimals.leftJustified(f.decimalLength, QLatin1Char('0'), true);
    p.point = f.decimalLength > 0 ? QStringLiteral(".") : QString();
}

}  // namespace

QString FormatNumText(const QString& s, const NumTextFormat& f) {
    NumParts p = SplitNumText(s);
    // Commas are applied before the "0" fill, so with fixed decimals of length 3, ".5" becomes
    // "0.500".
    if (f.comma) p.integer = InsertComma(p.integer);
    if (f.decimalFixed) FixDecimals(p, f);
    if ((f.integerFixed || f.decimalFixed) && p.integer.isEmpty()) p.integer = QStringLiteral("0");
    return JoinNumText(p);
}

QString GetFieldText(const QString& s, const NumTextFormat& f) {
    NumParts p = SplitNumText(s);
    if (f.integerFixed) {
        // The value's digits are replaced by integerLength zeros, and the sign is reserved
        // whenever negatives are allowed; the default format gives "-000,000,000.000" when
        // decimals are fixed.
        p.integer = QString(f.integerLength, QLatin1Char('0'));
        if (f.minus) p.sign = QStringLiteral("-");
    }
    if (f.comma) p.integer = InsertComma(p.integer);
    if (f.decimalFixed) {
        p.decimals.clear();
        FixDecimals(p, f);
    }
    if ((f.integerFixed || f.decimalFixed) && p.integer.isEmpty()) p.integer = QStringLiteral("0");
    return JoinNumText(p);
}

QString GetMaxText(const NumTextFormat& f) {
    QString integer(f.integerLength, QLatin1Char('0'));
    if (f.comma) integer = InsertComma(integer);
    // The point is always included, even when decimalLength is 0.
    return (f.minus ? QStringLiteral("-") : QString()) + integer + QLatin1Char('.') +
           QString(f.decimalLength, QLatin1Char('0'));
}

}  // namespace nm::sanum
