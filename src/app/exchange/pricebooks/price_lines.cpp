// The lines of the price-book files; see price_lines.h.
#include "app/exchange/pricebooks/price_lines.h"

#include "platform/cp932.h"

#include <cmath>

namespace nm {

namespace {

// Code units 1 to 32 (space, tab, CR, LF and other controls) separate fields; NUL does not, so it
// stays inside a field.
bool separatesFields(QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; }

}  // namespace

QStringList SplitPriceLine(const QString& line) {
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && separatesFields(line[i])) ++i;
    };
    skipBlanks();
    // The line a  b,"c,""d""", splits into a, b, c,"d" and an empty last field; an unclosed quote
    // runs the field to the end of the line, and text right after a closing quote starts a new
    // field.
    while (i < n) {
        QString field;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !separatesFields(line[i]) && line[i] != QLatin1Char(',')) ++i;
            field = line.mid(start, i - start);
        }
        fields << field;
        skipBlanks();
        // A leading comma or two commas in a row give an empty field, as the unquoted scan stops
        // at once on the comma.
        if (i < n && line[i] == QLatin1Char(',')) {
            // At the end of the line the loop would stop without another field, so the empty last
            // field is added here.
            if (i + 1 == n) fields << QString();
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

std::optional<double> ParsePrice(const QString& text, int divisor) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        // Zeros before the point and before any other digit are dropped and do not count toward
        // the 17-digit limit; zeros after the point always count.
        if (mantissa == 0 && c == QLatin1Char('0') && !point) continue;  // leading zeros
        if (++digits > 17) return std::nullopt;                           // beyond any price
        mantissa = mantissa * 10 + (c.unicode() - '0');
        if (point) ++decimals;
    }
    // Rejects text with no digits at all, such as "", "-" or ".", while "0", "-0" and "000" give
    // 0.
    if (digits == 0 && !text.contains(QLatin1Char('0'))) return std::nullopt;
    // The value in ten-thousandths: mantissa * 10^(4 - decimals) / divisor.
    int shift = 4 - decimals - (divisor == 100 ? 2 : 0);
    qint64 scaled = mantissa;
    for (; shift > 0; --shift) {
        // Stops before the product passes about 2^62, so 17 digits scaled by 10^4 give nothing
        // instead of overflowing.
        if (scaled > (qint64(1) << 62) / 10) return std::nullopt;
        scaled *= 10;
    }
    if (shift < 0) {
        qint64 div = 1;
        for (; shift < 0; ++shift) div *= 10;
        const qint64 q = scaled / div, r = scaled % div;
        // Half to even: "0.00015" is 15 at five decimals, q = 1, r = 5, div = 10, and q is odd, so
        // 2, that is 0.0002; "0.00005" gives 0.
        scaled = q + ((2 * r > div || (2 * r == div && (q % 2) != 0)) ? 1 : 0);
    }
    const double value = static_cast<double>(scaled) / 10000.0;
    return negative ? -value : value;
}

KbLayout KbLayoutOf(PriceFileKind kind, const QString& firstLine) {
    if (kind == PriceFileKind::Csv) return SplitPriceLine(firstLine).size() >= 12 ? KbLayout::Long : KbLayout::Short;
    return cp932::byteLength(firstLine) > 60 ? KbLayout::Long : KbLayout::Short;
}

bool AllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool IsBlankLine(const QString& line) {
    for (QChar c : line)
        if (c.unicode() > ' ') return false;
    return true;
}

QString TrimZenSpaceRight(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QChar(0x3000)) --n;
    return text.left(n);
}

KbLineRead ReadKbLine(PriceFileKind kind, KbLayout layout, const QString& text) {
    KbLineRead r;
    const bool isLong = layout == KbLayout::Long;
    if (kind == PriceFileKind::Csv) {
        const QStringList f = SplitPriceLine(text);
        const int needed = isLong ? 10 : 8;
        if (f.size() < needed) {
            r.error = QStringLiteral("項目が %1 個しかありません（%2 個必要です）。").arg(f.size()).arg(needed);
            return r;
        }
        r.line.code = f[0];
        if (isLong) {
            r.line.name = f[1];
            r.line.grade = f[2];
        }
        r.line.unit = f[isLong ? 6 : 4];
        r.line.price = f[isLong ? 9 : 7].trimmed();
    } else {
        const QByteArray bytes = cp932::encode(text);
        // The record must reach the last byte of the price slot; slots are byte ranges of the
        // CP932 form, so a full-width character takes two positions.
        const int end = isLong ? 92 : 32;
        if (bytes.size() < end) {
            r.error = QStringLiteral("レコードが %1 バイトしかありません（%2 バイト必要です）。").arg(bytes.size()).arg(end);
            return r;
        }
        // Bytes `first` to `last`, counted from 1.
        auto slot = [&bytes](int first, int last) { return cp932::decode(bytes.mid(first - 1, last - first + 1)); };
        r.line.code = slot(1, 10);
        if (isLong) {
            r.line.name = TrimZenSpaceRight(slot(11, 40));
            r.line.grade = TrimZenSpaceRight(slot(41, 70));
        }
        r.line.unit = isLong ? slot(74, 75) : slot(14, 15);
        r.line.price = (isLong ? slot(82, 92) : slot(22, 32)).trimmed();
    }
    // Checked last, so a line with no code still has its other fields filled; only the non-empty
    // error marks it refused.
    if (r.line.code.trimmed().isEmpty()) r.error = QStringLiteral("建設物価コードがありません。");
    return r;
}

}  // namespace nm
