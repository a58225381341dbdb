// Value encodings of the Windows program's files: Delphi TDateTime and
// Currency, the general number format of its float-to-text conversion, and the
// conversions of numeric texts that estimate files store as numbers.
//
// Estimate files are read from outside, so every conversion from stored bytes
// is total: a value that cannot be represented is reported, never trusted.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace nm {

// Days from this date are TDateTime's whole part.
inline constexpr int kDelphiEpochYear = 1899;

// TDateTime: days since 1899-12-30 as the whole part, the time of day as the
// fraction. Before the epoch the whole part is negative and the fraction still
// counts forward from midnight (-1.25 is 1899-12-29 06:00). Times are kept to
// the millisecond.
double toDelphiDateTime(const QDateTime& value);
// nullopt for NaN, infinities and values outside the years 1 to 9999.
std::optional<QDateTime> fromDelphiDateTime(double value);

// Currency: a 64-bit integer holding the amount times 10000. Rounding to the
// nearest, ties to even (as the processor converts). nullopt when the amount
// does not fit.
std::optional<qint64> toDelphiCurrency(double amount);
inline double fromDelphiCurrency(qint64 raw) { return static_cast<double>(raw) / 10000.0; }

// False for NaN and the infinities: a stored double that no amount can be.
bool isFiniteNumber(double value);
// The value, or 0 when it is not a finite number.
inline double finiteOrZero(double value) { return isFiniteNumber(value) ? value : 0.0; }

// The general format with up to 15 significant digits and no trailing zeros
// ("1.5", "100", "0", "1E20", "1E-5"), as the Windows program turns stored
// doubles into the texts of its quantity and price columns.
QString formatGeneral(double value);
// The general format with as many significant digits (at most 15) as
// `width` characters hold: 1.2345678901E-5 in 11 characters is
// "1.234568E-5", never a text cut short. nullopt when not even one
// significant digit fits.
std::optional<QString> formatGeneralWithin(double value, int width);

// The numeric value of a quantity, price or amount text: blanks around the
// number are ignored, an empty or non-numeric text counts as 0.
double numericTextValue(const QString& text);

// The integer value of a code text ("0012" -> 12), or nullopt when the text
// (blanks around it ignored) is not a whole number within 32 bits.
std::optional<qint32> parseIntegerText(const QString& text);

}  // namespace nm
