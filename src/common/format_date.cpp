// The date pattern formatter.
#include "common/format_date.h"

namespace nm {

namespace {

QString Padded(int value, int width) {
    return QString::number(value).rightJustified(width, '0');
}

}  // namespace

QString FormatDateText(const QString& pattern, const QDate& date, const EraOfDate& era) {
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        // Pattern letters match in either case, and a run of one letter is one token: "YYYY" gives
        // run 4 for 'y'.
        const QChar c = pattern[i].toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c) ++run;
        // A quote copies everything up to the next quote, and an unclosed quote copies the rest of
        // the pattern; "" copies nothing.
        if (c == '"') {
            const qsizetype close = pattern.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == 'y') {
            // Three or more y give the four-digit year; one or two give the year modulo 100 padded
            // to two digits, so 2024 prints "24" for both "y" and "yy".
            out += run >= 3 ? Padded(date.year(), 4) : Padded(date.year() % 100, 2);
        } else if (c == 'm') {
            out += run >= 2 ? Padded(date.month(), 2) : QString::number(date.month());
        } else if (c == 'd') {
            out += run >= 2 ? Padded(date.day(), 2) : QString::number(date.day());
        } else if (c == 'e') {
            out += run >= 2 ? Padded(era.year, 2) : QString::number(era.year);
        } else if (c == 'g') {
            // A single g gives the era name's first character; two or more give the whole name.
            out += run >= 2 ? era.name : era.name.left(1);
        } else {
            // Any other run is copied with its original case.
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

}  // namespace nm
