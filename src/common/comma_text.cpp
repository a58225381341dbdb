// Comma text and CSV values; see comma_text.h.
#include "common/comma_text.h"

namespace nm {

namespace {

// Each inner quote is doubled before the value is wrapped: a"b gives "a""b".
QString quoted(const QString& value) {
    QString s = value;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Every code unit up to the space counts as blank, so tabs and other control characters do too.
bool isBlank(QChar c) { return c.unicode() <= ' '; }

}  // namespace

QString CommaText(const QStringList& values) {
    QStringList out;
    out.reserve(values.size());
    for (const QString& v : values) {
        bool quote = false;
        for (QChar c : v)
            if (c.unicode() <= ' ' || c == QLatin1Char('"') || c == QLatin1Char(',')) {
                quote = true;
                break;
            }
        out << (quote ? quoted(v) : v);
    }
    return out.join(QLatin1Char(','));
}

QStringList ParseCommaText(const QString& text) {
    QStringList values;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // An empty text gives no values at all rather than one empty value.
    if (n == 0) return values;
    for (;;) {
        while (i < n && isBlank(text[i])) ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    // Inside quotes a doubled quote is one literal quote and a single quote closes
                    // the value; an unclosed quote takes the rest of the text.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Anything between the closing quote and the comma is dropped.
            while (i < n && text[i] != QLatin1Char(',')) ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != QLatin1Char(',')) ++i;
            value = text.mid(start, i - start);
            while (!value.isEmpty() && isBlank(value.back())) value.chop(1);
        }
        values << value;
        // A comma at the very end sends the loop round once more, which adds the trailing "".
        if (i >= n) break;
        ++i;  // the comma
    }
    return values;
}

QString CsvValue(const QString& value) {
    // Unlike CommaText, blanks and a quote that is not the first character leave the value
    // unquoted.
    if (value.startsWith(QLatin1Char('"')) || value.contains(QLatin1Char(',')) ||
        value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return quoted(value);
    return value;
}

}  // namespace nm
