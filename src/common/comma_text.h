// Comma text: a list of values on one line, as the settings files of the
// export and import dialogs keep their grid columns, and the quoting of a
// value in the CSV files the exports write.
#pragma once

#include <QString>
#include <QStringList>

namespace nm {

// The values separated by commas; a value holding a blank, a control
// character, a comma or a double quote is enclosed in double quotes with each
// inner quote doubled; an empty value is written as nothing.
QString CommaText(const QStringList& values);

// Reads comma text back: values are separated by commas, blanks around them
// are skipped, a quoted value may hold commas and blanks and has its doubled
// quotes made single. "" gives no value; "a," gives "a" and "".
QStringList ParseCommaText(const QString& text);

// One value of a CSV line as a spreadsheet reads it back: written as it
// stands unless it holds a comma, a line break or begins with a double quote;
// then it is enclosed in double quotes with each inner quote doubled.
QString CsvValue(const QString& value);

}  // namespace nm
