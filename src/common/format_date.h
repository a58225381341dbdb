// Dates as text by a date pattern, as layouts and reports format them.
//
// Tokens: "yyyy" four-digit year, "yy" two-digit year, "mm"/"m" month with
// or without a leading zero (always the month, never minutes), "dd"/"d"
// day, "ee"/"e" year of the era with or without a leading zero, "ggg"/"gg"
// era name, "g" its first character. Text in double quotes and every other
// character is copied as it stands. The result never depends on the locale.
#pragma once

#include <QDate>
#include <QString>

namespace nm {

struct EraOfDate {
    QString name;  // "令和"
    int year = 0;  // year within the era
};

QString FormatDateText(const QString& pattern, const QDate& date, const EraOfDate& era = {});

}  // namespace nm
