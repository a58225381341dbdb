// The lines of the price-book files: the CSV split of the price files and
// their settings, the decimal prices, and the fields of a 建設物価 line in
// its short or long layout, CSV or fixed length.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace nm {

// Splits a line into fields at commas; outside double quotes a run of
// blanks or control characters also separates fields; a quoted field may
// hold commas and blanks and has its doubled quotes made single. A line
// ending in a comma has an empty last field; a blank line has none.
QStringList SplitPriceLine(const QString& line);

// A decimal number of the price files ("12345", "-1.5"; no commas,
// exponents or blanks) divided by `divisor` (1 or 100), rounded half to
// even at four decimals: exact, as the item master keeps four decimals.
// Nothing for any other text.
std::optional<double> ParsePrice(const QString& text, int divisor);

enum class PriceFileKind { Csv = 0, Fixed = 1 };

// The layout of a 建設物価 file, chosen by its first line: a CSV line of 12
// fields or more, a fixed-length line longer than 60 bytes is long.
enum class KbLayout { Short, Long };
KbLayout KbLayoutOf(PriceFileKind kind, const QString& firstLine);

// The fields of one 建設物価 line.
struct KbLine {
    QString code;       // as split (CSV) or the ten bytes, blanks included
    QString name;       // item name, long layout only
    QString grade;      // size or grade (規格), long layout only
    QString unit;       // unit code
    QString price;      // price text, blanks around it removed
};

// The line's fields, or a message (with no line number) why the line is
// refused: too few fields, too short, no code.
struct KbLineRead {
    KbLine line;
    QString error;
};
KbLineRead ReadKbLine(PriceFileKind kind, KbLayout layout, const QString& text);

// True for a text of ASCII digits only, at least one.
bool AllDigits(const QString& text);

// True for a line that holds no data (empty, or blanks and control
// characters only); such lines are passed over.
bool IsBlankLine(const QString& line);

// Trailing full-width spaces (U+3000) removed; half-width blanks stay.
QString TrimZenSpaceRight(const QString& text);

}  // namespace nm
