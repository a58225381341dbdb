// Field accessors over a dataset's record (see field.h).
#include "platform/db/field.h"

#include "platform/cp932.h"
#include "platform/db/cursor/record.h"
#include "platform/db/cursor/record_owner.h"
#include "platform/errors.h"

#include <charconv>
#include <cmath>

namespace nm::db {

using detail::formatValue;
using detail::toCanonical;

namespace {

// Four decimals, ties to even, as a Delphi Currency holds a value.
double toCurrency(double v) {
    // Scaling to units of 1/10000 and rounding with nearbyint keeps four decimals; under the
    // default rounding mode a tie goes to the even neighbour, so a scaled 12345.5 becomes 12346
    // and 12344.5 becomes 12344.
    double scaled = v * 10000.0;
    return std::nearbyint(scaled) / 10000.0;
}

// Raises the error whose message carries the offending text, the kind of value expected and the
// field name; being noreturn, it lets a switch case end on the call with no return after it.
[[noreturn]] void notNumber(const Field& f, const QString& text, const char* what) {
    throw nm::Error(QStringLiteral("'%1' は%2ではありません（フィールド %3）。")
                        .arg(text, QString::fromUtf8(what), f.FieldName()));
}

// A number written as text ("12", " -3.5 ", "1e3"), read without locale and
// without allocating; false when the text is not a number.
bool parseNumber(const char* p, qsizetype n, double& out) {
    while (n > 0 && (*p == ' ' || *p == '\t')) ++p, --n;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
    // A leading '+' is dropped here because from_chars does not take one, while a leading '-'
    // stays for both paths below; a text of just "+" or blanks ends up with n == 0 and is refused.
    if (n > 0 && *p == '+') ++p, --n;
    if (n == 0) return false;
    // A whole number of up to 15 digits (the amounts and quantities most
    // texts hold) is exact as a double: summed digit by digit, it is the
    // value from_chars gives, without its general parse.
    const bool negative = *p == '-';
    // The sign does not count as a digit, so "-" alone has no digits and is left to from_chars,
    // which refuses it; "-125" has three digits, sums to 125 and gives -125.
    const qsizetype digits = n - (negative ? 1 : 0);
    if (digits > 0 && digits <= 15) {
        const char* d = p + (negative ? 1 : 0);
        qint64 whole = 0;
        qsizetype k = 0;
        // The loop stops at the first non-digit, so k reaches digits only for an all-digit text;
        // "12.5" stops at k = 2 and goes on to from_chars.
        for (; k < digits && d[k] >= '0' && d[k] <= '9'; ++k) whole = whole * 10 + (d[k] - '0');
        if (k == digits) {
            out = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
            return true;
        }
    }
    // The whole trimmed text must be consumed, so "12abc" is refused even though its start is a
    // number; from_chars also takes decimals and exponents such as "1e3".
    auto [end, ec] = std::from_chars(p, p + n, out);
    return ec == std::errc() && end == p + n;
}

// Types whose stored cells are never read as numbers by the fast paths; their values go through
// Value() or raise instead.
bool isNumberless(FieldType type) {
    return type == FieldType::Logical || type == FieldType::Date || type == FieldType::Time ||
           type == FieldType::DateTime;
}

}  // namespace

// Texts longer than 64 units or with any non-ASCII unit (full-width digits among them) are refused
// before any parse, which keeps the copy in a fixed stack buffer.
bool ParseNumberText(const QString& text, double& out) {
    // ASCII texts only, copied to bytes on the stack.
    constexpr qsizetype kLongest = 64;
    const qsizetype n = text.size();
    if (n == 0 || n > kLongest) return false;
    char bytes[kLongest];
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (units[i] >= 0x80) return false;
        bytes[i] = static_cast<char>(units[i]);
    }
    return parseNumber(bytes, n, out);
}

// Numbers straight from the stored cell: the common case of reading a value
// in a walk over many rows.
bool Field::storedNumber(double& out, bool& isText) const {
    // False when the owner has no stored cell for the field (an unposted change) or the cell is of
    // another kind, such as a blob. A NULL cell reads as 0; isText tells callers that the number
    // came from parsing a text cell.
    detail::Cell c;
    const char* bytes = nullptr;
    isText = false;
    if (!owner_.storedCell(index_, c, bytes)) return false;
    switch (c.kind) {
    case detail::Cell::Null: out = 0; return true;
    case detail::Cell::Int: out = static_cast<double>(c.i); return true;
    case detail::Cell::Real: out = c.d; return true;
    case detail::Cell::Text:
        isText = true;
        return parseNumber(bytes + c.bytes.offset, c.bytes.length, out);
    default: return false;
    }
}

Field::Field(detail::RecordOwner& owner, const FieldDef& def, int index)
    : owner_(owner), def_(def), index_(index) {}

bool Field::IsNull() const { return owner_.fieldIsNull(index_); }

bool Field::StoredCell(Cell& cell, const char*& bytes) const {
    return owner_.storedCell(index_, cell, bytes);
}

QVariant Field::Value() const { return owner_.fieldValue(index_); }

// Only a text cell takes the fast path; anything else, an unposted change included, is formatted
// from Value().
QString Field::AsString() const {
    // A text field's stored text straight from the record, without a QVariant.
    if (def_.type == FieldType::Alpha || def_.type == FieldType::Memo) {
        detail::Cell c;
        const char* bytes = nullptr;
        if (owner_.storedCell(index_, c, bytes) && c.kind == detail::Cell::Text)
            return QString::fromUtf8(bytes + c.bytes.offset, c.bytes.length);
    }
    return formatValue(Value(), def_.type);
}

int Field::AsInteger() const {
    double d;
    bool isText;
    const bool numeric = def_.type == FieldType::Short || def_.type == FieldType::Long ||
                         def_.type == FieldType::AutoInc || def_.type == FieldType::Number ||
                         def_.type == FieldType::Money;
    // The fast path takes only non-text cells of numeric fields whose value lies strictly inside
    // the int range, since converting a larger double to int is undefined; 2.5 rounds to 2 and 3.5
    // to 4 (ties to even).
    if (numeric && storedNumber(d, isText) && !isText && std::fabs(d) < 2147483648.0)
        return static_cast<int>(std::nearbyint(d));
    QVariant v = Value();
    if (v.isNull()) return 0;
    switch (def_.type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::Blob: {
        // The text is trimmed and must be a whole number, so a text "1.5" raises while a Number
        // field holding 1.5 rounds to 2.
        QString s = v.toString().trimmed();
        bool ok;
        int n = s.toInt(&ok);
        if (!ok) notNumber(*this, v.toString(), "整数");
        return n;
    }
    case FieldType::Number:
    case FieldType::Money: return static_cast<int>(std::nearbyint(v.toDouble()));
    case FieldType::Logical: return v.toBool() ? 1 : 0;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: notNumber(*this, AsString(), "整数");
    // Short, Long and AutoInc values reached here, such as an unposted change, convert through
    // QVariant.
    default: return v.toInt();
    }
}

// Dates, times and logicals are refused first. A stored text that does not parse falls through to
// Value(), which gives the same text and fails again; an unposted NULL (an invalid QVariant) reads
// as 0.
bool Field::NumberIfPlain(double& out) const {
    if (isNumberless(def_.type)) return false;
    bool isText;
    if (storedNumber(out, isText)) return true;
    // An unposted change: its canonical value (see Value()).
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::UnknownType: out = 0; return true;
    case QMetaType::Double: out = *static_cast<const double*>(v.constData()); return true;
    case QMetaType::Int: out = *static_cast<const int*>(v.constData()); return true;
    case QMetaType::QString: return !v.isNull() && ParseNumberText(*static_cast<const QString*>(v.constData()), out);
    default: return false;
    }
}

double Field::AsFloat() const {
    double d;
    bool isText;
    // Unlike AsInteger, the fast path also takes text cells that parse as numbers; a text that
    // fails goes on to the slower checks below.
    if (!isNumberless(def_.type) && storedNumber(d, isText)) return d;
    QVariant v = Value();
    if (v.isNull()) return 0;
    switch (def_.type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::Blob: {
        if (v.typeId() == QMetaType::QString && ParseNumberText(*static_cast<const QString*>(v.constData()), d))
            return d;
        bool ok;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) notNumber(*this, v.toString(), "数値");
        return d;
    }
    case FieldType::Logical: return v.toBool() ? 1 : 0;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: notNumber(*this, AsString(), "数値");
    default: return v.toDouble();
    }
}

double Field::AsCurrency() const { return toCurrency(AsFloat()); }

bool Field::AsBoolean() const {
    QVariant v = Value();
    if (v.isNull()) return false;
    // Text fields accept "true", "t", "yes", "y" or "1" in any case after trimming; any other text
    // is false rather than an error.
    if (def_.type == FieldType::Alpha || def_.type == FieldType::Memo) {
        QString s = v.toString().trimmed().toLower();
        return s == "true" || s == "t" || s == "yes" || s == "y" || s == "1";
    }
    return v.toBool();
}

QDateTime Field::AsDateTime() const {
    QVariant v = Value();
    if (v.isNull()) return {};
    switch (def_.type) {
    case FieldType::Date: return QDateTime(v.toDate(), QTime(0, 0));
    // A bare time is placed on 1899-12-30, day zero of a Delphi TDateTime.
    case FieldType::Time: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case FieldType::DateTime: return v.toDateTime();
    default: {
        // Other types are converted as if the field were a DateTime, through the same canonical
        // conversion the setters use.
        FieldDef asDateTime = def_;
        asDateTime.type = FieldType::DateTime;
        return toCanonical(v, asDateTime, false).toDateTime();
    }
    }
}

QByteArray Field::AsBytes() const {
    QVariant v = Value();
    if (v.isNull()) return {};
    // Only a Blob gives its raw bytes; every other type gives the UTF-8 of its AsString text.
    if (def_.type == FieldType::Blob) return v.toByteArray();
    return AsString().toUtf8();
}

QString Field::Text() const { return OnGetText ? OnGetText(*this) : AsString(); }

void Field::SetText(const QString& text) {
    if (OnSetText) OnSetText(*this, text);
    else SetAsString(text);
}

// Every setter except the direct ones below goes through toCanonical, which converts to the
// field's type and raises on a value that does not fit.
void Field::SetValue(const QVariant& value) { owner_.setFieldValue(*this, toCanonical(value, def_, true)); }

void Field::SetAsString(const QString& value) {
    // A text field keeps "" apart from NULL.
    if (value.isEmpty() && (def_.type == FieldType::Alpha || def_.type == FieldType::Memo)) {
        // The empty text is stored as is, bypassing the conversion, so it stays "" and does not
        // become NULL; for other types "" goes through SetValue.
        owner_.setFieldValue(*this, QString(""));
        return;
    }
    SetValue(value);
}

void Field::SetAsInteger(int value) { SetValue(value); }
void Field::SetAsFloat(double value) {
    // A number for a number field is its own canonical value.
    if (def_.type == FieldType::Number || def_.type == FieldType::Money) {
        // A double is stored unconverted for Number and Money, so a Money field keeps every
        // decimal here, unlike SetAsCurrency.
        owner_.setFieldValue(*this, value);
        return;
    }
    SetValue(value);
}
void Field::SetAsCurrency(double value) { SetValue(toCurrency(value)); }
void Field::SetAsBoolean(bool value) { SetValue(value); }
void Field::SetAsDateTime(const QDateTime& value) { SetValue(value); }
void Field::SetAsBytes(const QByteArray& value) { SetValue(value); }
void Field::Clear() { owner_.setFieldValue(*this, QVariant()); }

QString NumberText(double value) { return detail::formatFloat(value); }

bool Field::Holds(const QVariant& value) const {
    if (def_.type != FieldType::Alpha) return true;
    // Only Alpha fields have a width to check. The value is converted as it would be stored, then
    // measured in CP932 bytes: with size 4, "あい" (4 bytes) fits and "あいう" (6 bytes) does not.
    return cp932::byteLength(toCanonical(value, def_, false).toString()) <= def_.size;
}

}  // namespace nm::db
