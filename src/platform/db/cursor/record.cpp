// Record storage and value conversions (see record.h).
#include "platform/db/cursor/record.h"

#include "platform/cp932.h"
#include "platform/errors.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace nm::db::detail {

namespace {

// toCanonical uses this to decide whether an Alpha text within the width still needs
// cp932::cutText.
bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Throws nm::Error quoting the value's text and the field's name, and never returns.
[[noreturn]] void badValue(const FieldDef& f, const QVariant& v) {
    throw nm::Error(QStringLiteral("'%1' はフィールド %2 の値として正しくありません。")
                        .arg(v.toString(), f.name));
}

// Takes year, month and day, split by '/' or '-'. Anything from the first space, or else the first
// 'T', onward is dropped. ok is true only for three numeric parts that form a valid QDate.
QDate parseDate(const QString& s, bool* ok) {
    QString t = s.trimmed();
    int space = t.indexOf(' ');
    if (space < 0) space = t.indexOf('T');
    if (space >= 0) t = t.left(space);
    // Turning hyphens into slashes lets the ISO stored form and the slash form split alike.
    t.replace('-', '/');
    QStringList parts = t.split('/');
    *ok = false;
    if (parts.size() != 3) return {};
    bool a, b, c;
    QDate d(parts[0].toInt(&a), parts[1].toInt(&b), parts[2].toInt(&c));
    *ok = a && b && c && d.isValid();
    return d;
}

// Takes "H:m" or "H:m:s", where the seconds may have a fraction rounded to milliseconds. For
// example, "7:05:30.1234" gives 30123 ms and so QTime(7, 5, 30, 123).
QTime parseTime(const QString& s, bool* ok) {
    QString t = s.trimmed();
    QStringList parts = t.split(':');
    *ok = false;
    if (parts.size() < 2 || parts.size() > 3) return {};
    // c starts true so that the two-part form, which has no seconds to parse, can pass.
    bool a, b, c = true;
    int h = parts[0].toInt(&a), m = parts[1].toInt(&b);
    double sec = parts.size() == 3 ? parts[2].toDouble(&c) : 0;
    // Rounding can reach 60 whole seconds: 59.9996 becomes 60000 ms, which makes an invalid QTime,
    // so ok is false.
    int ms = static_cast<int>(std::lround(sec * 1000));
    QTime time(h, m, ms / 1000, ms % 1000);
    *ok = a && b && c && time.isValid();
    return time;
}

// The date comes before the first space or 'T' and the time after it. A date alone gives midnight.
QDateTime parseDateTime(const QString& s, bool* ok) {
    QString t = s.trimmed();
    int space = t.indexOf(' ');
    if (space < 0) space = t.indexOf('T');
    QDate d = parseDate(space < 0 ? t : t.left(space), ok);
    if (!*ok) return {};
    if (space < 0) return QDateTime(d, QTime(0, 0));
    QTime tm = parseTime(t.mid(space + 1), ok);
    return *ok ? QDateTime(d, tm) : QDateTime();
}

// offset and length point into the row's byte area and are decoded as UTF-8.
QString cellText(const Row& row, const Cell& c) {
    return QString::fromUtf8(row.bytes() + c.bytes.offset, c.bytes.length);
}

}  // namespace

// A cell's value (its union) is the first 8 bytes of Cell.
static_assert(sizeof(Cell::i) == 8 && sizeof(Cell::bytes) == 8 && offsetof(Cell, i) == 0);

// fill() also resizes the buffer to the header alone, so the bytes of any earlier record are
// dropped, and every kind byte is Null.
void Row::reset(int cells) {
    count_ = cells;
    // Room for the texts that usually follow, so appending them seldom moves the row.
    data_.reserve(headerBytes(cells) + cells * qsizetype(8));
    data_.fill('\0', headerBytes(cells));  // kind Null, value 0
}

qint32 Row::appendBytes(const char* p, qint32 n) {
    // The offset is counted from the end of the header, where bytes() starts, not from the start
    // of the buffer.
    const qint32 offset = static_cast<qint32>(data_.size() - headerBytes(count_));
    data_.append(p, n);
    return offset;
}

qint32 Row::appendUtf8(const QString& text, qint32& length) {
    // ASCII, the most of the texts appended, is its own UTF-8: its units go
    // straight into the buffer, without a converted copy in between.
    const qsizetype at = data_.size();
    const qsizetype n = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    // Any unit of 0x80 or more takes the slow path, which uses a converted copy.
    if (std::all_of(units, units + n, [](char16_t u) { return u < 0x80; })) {
        data_.resize(at + n);
        char* out = data_.data() + at;
        for (qsizetype i = 0; i < n; ++i) out[i] = static_cast<char>(units[i]);
        length = static_cast<qint32>(n);
        // The same header-relative offset as appendBytes.
        return static_cast<qint32>(at - headerBytes(count_));
    }
    const QByteArray bytes = text.toUtf8();
    length = static_cast<qint32>(bytes.size());
    return appendBytes(bytes.constData(), length);
}

// Column c of the result row holds field fields[c - first] (or field
// c - first when `fields` is null); the other fields are Unread.
void readCells(sqlite3_stmt* stmt, bool withRowid, int fieldCount, const std::vector<int>* fields, Row& row) {
    // With a rowid, the fields start at result column 1.
    const int first = withRowid ? 1 : 0;
    row.rowid = withRowid ? sqlite3_column_int64(stmt, 0) : 0;
    // A field list reads only its own columns; without one, every field has a column.
    const int columns = fields ? static_cast<int>(fields->size()) : fieldCount;
    // One look-up of each column's value, then its type, number or bytes read
    // from the value itself: the connections are single-threaded (opened
    // without a mutex), and each sqlite3_column_* call would look the
    // column up again. The first pass sizes the row, the second writes its
    // cells and bytes in place.
    // The bytes of texts and blobs are taken in the first pass, where they
    // are counted: the second copies them without asking SQLite again.
    QVarLengthArray<sqlite3_value*, 96> values(columns);
    QVarLengthArray<int, 96> types(columns);
    QVarLengthArray<const void*, 96> data(columns);
    QVarLengthArray<qint32, 96> lengths(columns);
    qsizetype bytes = 0;
    // First pass: each value's type, and the pointer and length of each text or blob, so the byte
    // area can be sized exactly.
    for (int k = 0; k < columns; ++k) {
        sqlite3_value* v = values[k] = sqlite3_column_value(stmt, k + first);
        const int type = types[k] = sqlite3_value_type(v);
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            // Text first, then its length: the bytes counted are those of the UTF-8 form.
            data[k] = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
            lengths[k] = sqlite3_value_bytes(v);
            bytes += lengths[k];
        }
    }
    // One buffer for the cells and every text and blob of the row; a row
    // handed back for reuse keeps its buffer when it is large enough. The
    // kinds of the fields not read say Unread; their values stay unwritten.
    const qsizetype kinds = Row::kindBytes(fieldCount), header = Row::headerBytes(fieldCount);
    // count_ must be set before the header sizes are used, since the cell and byte positions
    // depend on it.
    row.count_ = fieldCount;
    // For example, with 20 fields the kinds take 24 bytes and the header 24 + 160 = 184. The byte
    // area then follows at 184.
    row.data_.resize(header + bytes);
    char* out = row.data_.data();
    // With a field list, fields not selected keep the Unread kind. With a full read, every kind
    // starts as Null.
    std::memset(out, fields ? Cell::Unread : Cell::Null, static_cast<size_t>(kinds));
    char* cellValues = out + kinds;
    char* text = out + header;
    qint32 at = 0;
    // Second pass: writes each column's kind and 8-byte value at its field's place, and copies its
    // bytes to the running offset `at`.
    for (int k = 0; k < columns; ++k) {
        sqlite3_value* v = values[k];
        Cell c;
        switch (types[k]) {
        case SQLITE_INTEGER:
            c.kind = Cell::Int;
            c.i = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.kind = Cell::Real;
            c.d = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool isText = types[k] == SQLITE_TEXT;
            c.kind = isText ? Cell::Text : Cell::Blob;
            c.bytes.offset = at;
            c.bytes.length = lengths[k];
            // A zero-length text or blob may come with a null pointer, which must not reach
            // memcpy.
            if (c.bytes.length > 0) std::memcpy(text + at, data[k], static_cast<size_t>(c.bytes.length));
            at += c.bytes.length;
            break;
        }
        default: break;
        }
        // Maps a result column to its field's slot in the row.
        const int field = fields ? (*fields)[static_cast<size_t>(k)] : k;
        out[field] = static_cast<char>(c.kind);
        // Only the first 8 bytes of Cell, its value union, are stored; the kind went in its own
        // byte just above.
        std::memcpy(cellValues + field * Row::kValueBytes, static_cast<const void*>(&c), Row::kValueBytes);
    }
}

void readRow(sqlite3_stmt* stmt, bool withRowid, int fieldCount, Row& row) {
    readCells(stmt, withRowid, fieldCount, nullptr, row);
}

void readRowFields(sqlite3_stmt* stmt, const std::vector<int>& read, int fieldCount, Row& row) {
    readCells(stmt, true, fieldCount, &read, row);
}

// Offsets are relative to each row's own byte area. So a text or blob is appended to `to` and
// given the new offset, while numbers copy as they are.
void copyCell(Row& to, int field, const Row& from) {
    Cell c = from.cell(field);
    if (c.kind == Cell::Text || c.kind == Cell::Blob)
        c.bytes.offset = to.appendBytes(from.bytes() + c.bytes.offset, c.bytes.length);
    to.setCell(field, c);
}

// A field past the row's size counts as NULL; an Unread field does not.
bool cellIsNull(const Row& row, int field) {
    return field >= row.size() || row.cell(field).kind == Cell::Null;
}

bool sameCell(const Row& a, const Row& b, int field) {
    if (field >= a.size() || field >= b.size()) return false;
    const Cell x = a.cell(field), y = b.cell(field);
    if (x.kind != y.kind || x.kind == Cell::Unread) return false;
    switch (x.kind) {
    case Cell::Null: return true;
    case Cell::Int: return x.i == y.i;
    // Doubles are compared by their bits: 0.0 and -0.0 differ, while a NaN equals an identical
    // NaN.
    case Cell::Real: return std::memcmp(&x.d, &y.d, sizeof x.d) == 0;
    case Cell::Text:
    case Cell::Blob:
        return x.bytes.length == y.bytes.length &&
               std::memcmp(a.bytes() + x.bytes.offset, b.bytes() + y.bytes.offset, size_t(x.bytes.length)) == 0;
    case Cell::Unread: return false;
    }
    return false;
}

// Converts the stored kind to the type the field declares. A field past the size, NULL and Unread
// all give a null QVariant.
QVariant cellValue(const Row& row, int field, FieldType type) {
    if (field >= row.size()) return {};
    const Cell c = row.cell(field);
    if (c.kind == Cell::Null || c.kind == Cell::Unread) return {};
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        if (c.kind == Cell::Int) return QString::number(c.i);
        if (c.kind == Cell::Real) return formatFloat(c.d);
        return cellText(row, c);
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc:
        if (c.kind == Cell::Int) return static_cast<int>(c.i);
        // Rounds to the nearest integer in the current rounding mode; under the default, 2.5 gives
        // 2.
        if (c.kind == Cell::Real) return static_cast<int>(std::nearbyint(c.d));
        // Text that does not parse gives 0.
        return cellText(row, c).trimmed().toInt();
    case FieldType::Number:
    case FieldType::Money:
        if (c.kind == Cell::Real) return c.d;
        if (c.kind == Cell::Int) return static_cast<double>(c.i);
        return cellText(row, c).trimmed().toDouble();
    case FieldType::Logical:
        if (c.kind == Cell::Int) return c.i != 0;
        if (c.kind == Cell::Real) return c.d != 0;
        // Any non-empty stored text counts as true.
        return !cellText(row, c).isEmpty();
    case FieldType::Date: {
        bool ok;
        QDate d = parseDate(cellText(row, c), &ok);
        return ok ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        bool ok;
        QTime t = parseTime(cellText(row, c), &ok);
        return ok ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        bool ok;
        QDateTime dt = parseDateTime(cellText(row, c), &ok);
        return ok ? QVariant(dt) : QVariant();
    }
    case FieldType::Blob:
        return QByteArray(row.bytes() + c.bytes.offset, c.bytes.length);
    }
    return {};
}

// Answers without building the cell that setCell would store. When the answer is not known, it
// returns false.
bool holdsValue(const Row& row, int field, const QVariant& canonical, FieldType type) {
    if (field >= row.size()) return false;
    const Cell c = row.cell(field);
    const auto sameReal = [&](double d) { return c.kind == Cell::Real && std::memcmp(&c.d, &d, sizeof d) == 0; };
    // The cases of setCell, in its order.
    if ((type == FieldType::Number || type == FieldType::Money) && canonical.typeId() == QMetaType::Double)
        return sameReal(*static_cast<const double*>(canonical.constData()));
    // A null canonical value matches only a Null cell.
    if (canonical.isNull()) return c.kind == Cell::Null;
    switch (type) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return c.kind == Cell::Int && c.i == canonical.toLongLong();
    case FieldType::Logical: return c.kind == Cell::Int && c.i == (canonical.toBool() ? 1 : 0);
    case FieldType::Number:
    case FieldType::Money: return sameReal(canonical.toDouble());
    case FieldType::Alpha:
    case FieldType::Memo: {
        // A canonical value that is not a QString is reported as not known.
        if (c.kind != Cell::Text || canonical.typeId() != QMetaType::QString) return false;
        // An ASCII text is its own UTF-8: unit by unit against the bytes.
        const QString& text = *static_cast<const QString*>(canonical.constData());
        // For ASCII, the count of units equals the count of UTF-8 bytes, so a length mismatch
        // settles the answer early.
        if (text.size() != c.bytes.length) return false;
        const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
        const char* bytes = row.bytes() + c.bytes.offset;
        for (qsizetype k = 0; k < text.size(); ++k)
            if (units[k] >= 0x80 || units[k] != static_cast<unsigned char>(bytes[k])) return false;
        return true;
    }
    default: return false;
    }
}

void setCell(Row& row, int field, const QVariant& canonical, FieldType type) {
    // The stored forms of toStored, without the QVariant in between: this
    // runs for every field of every row appended.
    Cell c;
    // A double for a real field is read out of the QVariant directly, with no conversion call.
    if ((type == FieldType::Number || type == FieldType::Money) && canonical.typeId() == QMetaType::Double) {
        // The common case of a walk that posts figures.
        c.kind = Cell::Real;
        c.d = *static_cast<const double*>(canonical.constData());
    } else if (!canonical.isNull()) {
        switch (type) {
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc:
            c.kind = Cell::Int;
            // An int payload is read in place. Other types go through toLongLong.
            c.i = canonical.typeId() == QMetaType::Int ? *static_cast<const int*>(canonical.constData())
                                                       : canonical.toLongLong();
            break;
        case FieldType::Logical:
            c.kind = Cell::Int;
            c.i = canonical.toBool() ? 1 : 0;
            break;
        case FieldType::Number:
        case FieldType::Money:
            c.kind = Cell::Real;
            c.d = canonical.toDouble();
            break;
        case FieldType::Alpha:
        case FieldType::Memo:
            c.kind = Cell::Text;
            // A text read in place, without a counted copy of it.
            c.bytes.offset = canonical.typeId() == QMetaType::QString
                                 ? row.appendUtf8(*static_cast<const QString*>(canonical.constData()), c.bytes.length)
                                 : row.appendUtf8(canonical.toString(), c.bytes.length);
            break;
        // Date, Time and DateTime are stored as the ISO text from toStored; Blob is stored as raw
        // bytes.
        default: {
            const bool blob = type == FieldType::Blob;
            const QByteArray bytes = blob ? canonical.toByteArray() : toStored(canonical, type).toString().toUtf8();
            c.kind = blob ? Cell::Blob : Cell::Text;
            c.bytes.length = static_cast<qint32>(bytes.size());
            c.bytes.offset = row.appendBytes(bytes.constData(), c.bytes.length);
            break;
        }
        }
    }
    row.setCell(field, c);
}

// AutoInc and every other case return false, leaving the caller to take the toCanonical path. For
// example, an int of 40000 for a Short field returns false, and that path then raises the range
// error.
bool setPlainCell(Row& row, int field, const QVariant& value, const FieldDef& def) {
    Cell c;
    if (value.typeId() == QMetaType::Double &&
        (def.type == FieldType::Number || def.type == FieldType::Money)) {
        c.kind = Cell::Real;
        c.d = *static_cast<const double*>(value.constData());
    } else if (value.typeId() == QMetaType::Int && (def.type == FieldType::Long || def.type == FieldType::Short)) {
        const int n = *static_cast<const int*>(value.constData());
        // Long takes any int unchecked, since int fits its 32-bit range.
        if (def.type == FieldType::Short && (n < -32768 || n > 32767)) return false;
        c.kind = Cell::Int;
        c.i = n;
    } else {
        return false;
    }
    row.setCell(field, c);
    return true;
}

QVariant toCanonical(const QVariant& value, const FieldDef& f, bool cut) {
    if (value.isNull() || !value.isValid()) return {};
    const int t = value.typeId();
    const bool isText = t == QMetaType::QString || t == QMetaType::QByteArray ||
                        t == QMetaType::QChar;
    switch (f.type) {
    case FieldType::Alpha: {
        // A non-text value is formatted as the field type matching its QVariant type. Any type not
        // listed falls to Long, so it prints as QString::number(toLongLong()).
        QString s = isText ? value.toString() : formatValue(value, [&] {
            switch (t) {
            case QMetaType::Double:
            case QMetaType::Float: return FieldType::Number;
            case QMetaType::Bool: return FieldType::Logical;
            case QMetaType::QDate: return FieldType::Date;
            case QMetaType::QTime: return FieldType::Time;
            case QMetaType::QDateTime: return FieldType::DateTime;
            default: return FieldType::Long;
            }
        }());
        // Text longer than the width, or holding any non-ASCII unit, goes through cp932::cutText
        // with the field's size. ASCII text within the width skips that call.
        if (cut && (s.size() > f.size || !isAscii(s))) s = cp932::cutText(s, f.size);
        return s;
    }
    case FieldType::Memo: return value.toString();
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: {
        qint64 n;
        if (isText) {
            QString s = value.toString().trimmed();
            // Blank text means null rather than an error.
            if (s.isEmpty()) return {};
            bool ok;
            n = s.toLongLong(&ok);
            if (!ok) badValue(f, value);
        } else if (t == QMetaType::Double || t == QMetaType::Float) {
            double d = value.toDouble();
            // NaN, infinities and magnitudes beyond 9.2e18 are rejected before the cast, since the
            // qint64 range ends near 9.22e18.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18) badValue(f, value);
            n = static_cast<qint64>(std::nearbyint(d));
        } else if (t == QMetaType::Int) {
            n = *static_cast<const int*>(value.constData());  // SetAsInteger, for every row appended
        } else {
            bool ok;
            n = value.toLongLong(&ok);
            if (!ok) badValue(f, value);
        }
        // Short is held to 16 bits, Long and AutoInc to 32. For example, 70000 for a Short throws,
        // and the message names both bounds.
        const qint64 lo = f.type == FieldType::Short ? -32768 : std::numeric_limits<qint32>::min();
        const qint64 hi = f.type == FieldType::Short ? 32767 : std::numeric_limits<qint32>::max();
        if (n < lo || n > hi)
            throw nm::Error(QStringLiteral("%1 はフィールド %2 の範囲（%3～%4）を超えています。")
                                .arg(n).arg(f.name).arg(lo).arg(hi));
        return static_cast<int>(n);
    }
    case FieldType::Number:
    case FieldType::Money: {
        if (isText) {
            QString s = value.toString().trimmed();
            if (s.isEmpty()) return {};
            bool ok;
            double d = s.toDouble(&ok);
            if (!ok) badValue(f, value);
            return d;
        }
        bool ok;
        double d = value.toDouble(&ok);
        if (!ok) badValue(f, value);
        return d;
    }
    case FieldType::Logical: {
        if (isText) {
            // Matches case-insensitively after trimming. Any other word raises badValue.
            QString s = value.toString().trimmed().toLower();
            if (s.isEmpty()) return {};
            if (s == "true" || s == "t" || s == "yes" || s == "y" || s == "1") return true;
            if (s == "false" || s == "f" || s == "no" || s == "n" || s == "0") return false;
            badValue(f, value);
        }
        // A non-text value such as a number or bool uses QVariant's own toBool.
        return value.toBool();
    }
    case FieldType::Date: {
        if (t == QMetaType::QDate) return value.toDate();
        if (t == QMetaType::QDateTime) return value.toDateTime().date();
        QString s = value.toString();
        if (s.trimmed().isEmpty()) return {};
        bool ok;
        QDate d = parseDate(s, &ok);
        if (!ok) badValue(f, value);
        return d;
    }
    case FieldType::Time: {
        if (t == QMetaType::QTime) return value.toTime();
        if (t == QMetaType::QDateTime) return value.toDateTime().time();
        QString s = value.toString();
        if (s.trimmed().isEmpty()) return {};
        bool ok;
        QTime tm = parseTime(s, &ok);
        if (!ok) badValue(f, value);
        return tm;
    }
    case FieldType::DateTime: {
        if (t == QMetaType::QDateTime) return value.toDateTime();
        // A date alone becomes midnight of that day.
        if (t == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
        QString s = value.toString();
        if (s.trimmed().isEmpty()) return {};
        bool ok;
        QDateTime dt = parseDateTime(s, &ok);
        if (!ok) badValue(f, value);
        return dt;
    }
    case FieldType::Blob:
        if (t == QMetaType::QByteArray) return value.toByteArray();
        // A non-QByteArray value is stored as the UTF-8 of its text.
        return value.toString().toUtf8();
    }
    return {};
}

// ISO with hyphens, which parseDate reads back after turning the hyphens into slashes; times keep
// milliseconds.
QString storedDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString storedTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss.zzz")); }
QString storedDateTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QVariant toStored(const QVariant& canonical, FieldType type) {
    if (canonical.isNull()) return {};
    switch (type) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return canonical.toLongLong();
    // Logicals are bound as 64-bit 1 or 0, so they read back as Int cells.
    case FieldType::Logical: return canonical.toBool() ? 1LL : 0LL;
    case FieldType::Number:
    case FieldType::Money: return canonical.toDouble();
    case FieldType::Date: return storedDate(canonical.toDate());
    case FieldType::Time: return storedTime(canonical.toTime());
    case FieldType::DateTime: return storedDateTime(canonical.toDateTime());
    case FieldType::Blob: return canonical.toByteArray();
    case FieldType::Alpha:
    case FieldType::Memo: return canonical.toString();
    }
    return {};
}

// Uses 15 significant digits in 'g' form, then rewrites any exponent. For example, "1e+20" becomes
// "1E20" and "1.5e-07" becomes "1.5E-7".
QString formatFloat(double v) {
    // -0.0 compares equal to 0, so it also prints as "0".
    if (v == 0) return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    int e = s.indexOf('e');
    if (e < 0) return s;
    // Delphi's exponent form: "1E20", "1.5E-7".
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    bool negative = exponent.startsWith('-');
    if (exponent.startsWith('+') || negative) exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith('0')) exponent.remove(0, 1);
    return mantissa + 'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
}

QString formatValue(const QVariant& canonical, FieldType type) {
    if (canonical.isNull()) return {};
    switch (type) {
    case FieldType::Number:
    case FieldType::Money: return formatFloat(canonical.toDouble());
    case FieldType::Logical: return canonical.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date: return canonical.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    // The hour has no leading zero, and milliseconds are not shown.
    case FieldType::Time: return canonical.toTime().toString(QStringLiteral("H:mm:ss"));
    case FieldType::DateTime: {
        QDateTime dt = canonical.toDateTime();
        // A DateTime at exactly midnight is shown as its date alone.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
        return dt.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    }
    case FieldType::Blob: return QString::fromUtf8(canonical.toByteArray());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: return QString::number(canonical.toLongLong());
    case FieldType::Alpha:
    case FieldType::Memo: return canonical.toString();
    }
    return {};
}

}  // namespace nm::db::detail
