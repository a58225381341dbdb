// Delphi value encodings and the number texts of estimate files.
#include "estimatefile/records/delphi_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace nm {

namespace {

constexpr qint64 kMsPerDay = 86400000;
const QDate kEpoch(kDelphiEpochYear, 12, 30);
// TDateTime of 0001-01-01 and of 10000-01-01 (the first day past the range).
constexpr double kFirstDay = -693593.0;
constexpr double kPastLastDay = 2958466.0;

// fromDelphiDateTime of a value within the range.
std::optional<QDateTime> delphiDateTimeOf(double value) {
    double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    if (ms >= kMsPerDay) {  // the fraction rounded up to a whole day
        whole += value < 0 ? -1.0 : 1.0;
        ms = 0;
    }
    const QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return std::nullopt;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

}  // namespace

double toDelphiDateTime(const QDateTime& value) {
    if (!value.isValid()) return 0.0;
    const double days = static_cast<double>(kEpoch.daysTo(value.date()));
    const double time = static_cast<double>(value.time().msecsSinceStartOfDay()) / kMsPerDay;
    return days < 0 ? days - time : days + time;
}

std::optional<QDateTime> fromDelphiDateTime(double value) {
    if (!isFiniteNumber(value) || value <= kFirstDay - 1.0 || value >= kPastLastDay)
        return std::nullopt;
    // A local date and time costs a time-zone lookup in the C library (a
    // stat of the zone file each time); the rows of a file mostly repeat a
    // few dates, the empty date above all, so the last answer is kept.
    thread_local double lastValue = std::numeric_limits<double>::quiet_NaN();
    thread_local std::optional<QDateTime> lastDateTime;
    if (value == lastValue) return lastDateTime;
    lastDateTime = delphiDateTimeOf(value);
    lastValue = value;
    return lastDateTime;
}

std::optional<qint64> toDelphiCurrency(double amount) {
    if (!isFiniteNumber(amount)) return std::nullopt;
    const double scaled = std::nearbyint(amount * 10000.0);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (scaled >= kLimit || scaled < -kLimit) return std::nullopt;
    return static_cast<qint64>(scaled);
}

bool isFiniteNumber(double value) { return std::isfinite(value); }

namespace {

QString generalText(double value, int digits) {
    if (!isFiniteNumber(value) || value == 0.0) return QStringLiteral("0");
    // A whole number of at most `digits` (and 15) digits: "%.<digits>g"
    // writes its digits as they are, and the integer conversion is many
    // times faster.
    if (std::abs(value) < std::pow(10.0, std::min(digits, 15)) && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', digits);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0) return text;
    // "1.5e-07" -> "1.5E-7", "1e+20" -> "1E20".
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    bool negative = exponent.startsWith(QLatin1Char('-'));
    if (exponent.startsWith(QLatin1Char('+')) || negative) exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0'))) exponent.remove(0, 1);
    return mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

}  // namespace

QString formatGeneral(double value) { return generalText(value, 15); }

std::optional<QString> formatGeneralWithin(double value, int width) {
    for (int digits = 15; digits >= 1; --digits) {
        QString text = generalText(value, digits);
        if (text.size() <= width) return text;
    }
    return std::nullopt;
}

namespace {

// The value of a plain decimal text ([+-]digits[.digits], at most 24
// characters, no blanks), or nullopt for any other text. from_chars rounds
// correctly, as QString::toDouble does, so both give the same double; the
// texts of a large estimate are almost all of this form and this skips the
// general parser.
std::optional<double> plainDecimalValue(const QString& text) {
    constexpr qsizetype kLongest = 24;
    const qsizetype n = text.size();
    if (n == 0 || n > kLongest) return std::nullopt;
    char bytes[kLongest];
    qsizetype digitsBefore = 0, digitsAfter = 0;
    bool dot = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            ++(dot ? digitsAfter : digitsBefore);
        } else if (c == u'.' && !dot) {
            dot = true;
        } else if ((c != u'-' && c != u'+') || i != 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<char>(c);
    }
    if (digitsBefore == 0 || (dot && digitsAfter == 0)) return std::nullopt;
    const char* first = bytes[0] == '+' ? bytes + 1 : bytes;
    double value = 0;
    const auto [end, error] = std::from_chars(first, bytes + n, value);
    if (error != std::errc() || end != bytes + n) return std::nullopt;
    return value;
}

}  // namespace

double numericTextValue(const QString& text) {
    if (const auto plain = plainDecimalValue(text)) return finiteOrZero(*plain);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? finiteOrZero(value) : 0.0;
}

std::optional<qint32> parseIntegerText(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

}  // namespace nm
