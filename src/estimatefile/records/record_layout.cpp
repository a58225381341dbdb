// The table-driven codec of estimate file records.
#include "estimatefile/records/record_layout.h"

#include "common/old_fields.h"
#include "common/rounding.h"
#include "estimatefile/records/delphi_values.h"
#include "platform/cp932.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace nm {

// A linear search comparing each field name as Latin-1; the first field with the name wins, and -1
// means none.
int RecordLayout::indexOf(QStringView wanted) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (wanted == QLatin1String(fields[i].name)) return static_cast<int>(i);
    return -1;
}

// The same search for a C string, compared byte for byte with qstrcmp.
int RecordLayout::indexOf(const char* wanted) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (qstrcmp(fields[i].name, wanted) == 0) return static_cast<int>(i);
    return -1;
}

const SlotField& RecordLayout::field(QStringView wanted) const {
    const int i = indexOf(wanted);
    // An unknown name is a programming error in the caller's layout use, not damage in a file, so
    // it raises logic_error rather than Error.
    if (i < 0) throw std::logic_error("record layout has no such field");
    return fields[static_cast<size_t>(i)];
}

QString notAnIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' は正しい整数値ではありません。").arg(text);
}

namespace {

// Only null or an empty QString counts as empty here; a string of spaces is not empty until
// IntOfText trims it.
bool isEmptyValue(const QVariant& value) {
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// The integer a column's value stands for in an integer-encoded field.
qint64 integerOfValue(const SlotField& f, const QVariant& value) {
    // An empty value stores the field's emptyValue, whatever its form.
    if (isEmptyValue(value)) return f.emptyValue;
    switch (f.form) {
    case ColumnForm::IntOfText: {
        const QString text = value.toString();
        if (text.trimmed().isEmpty()) return f.emptyValue;
        const auto n = parseIntegerText(text);
        // parseIntegerText yields no value for text it cannot read as an integer, and the
        // user-facing message then names that text.
        if (!n) throw Error(notAnIntegerMessage(text));
        return *n;
    }
    case ColumnForm::CharOfText: {
        const QByteArray bytes = cp932::encode(value.toString());
        // Only the first CP932 byte is kept. For example, "A" stores 65; a double-byte character
        // stores its lead byte alone.
        return bytes.isEmpty() ? f.emptyValue : static_cast<quint8>(bytes[0]);
    }
    default:
        // Any other form converts with QVariant::toLongLong, which gives 0 for a value it cannot
        // convert.
        return value.toLongLong();
    }
}

// The integer to store for an integer-encoded field.
qint64 integerToStore(const SlotField& f, const QVariant& value) {
    // A fixed value is stored regardless of the column's value, so that value is never parsed.
    if (f.fixedValue) return *f.fixedValue;
    const qint64 n = integerOfValue(f, value);
    // A number above capAbove is replaced by capValue rather than clamped to the cap. For example,
    // capAbove 99 with capValue 0 stores 150 as 0.
    return f.capAbove && n > *f.capAbove ? f.capValue : n;
}

double doubleToStore(const SlotField& f, const QVariant& value) {
    // Only null maps to emptyValue; an empty string falls through to the form's own conversion.
    if (value.isNull()) return static_cast<double>(f.emptyValue);
    if (f.form == ColumnForm::NumberOfText) return numericTextValue(value.toString());
    return value.toDouble();
}

qint64 storedInteger(const SlotField& f, const RecordBuffer& r, int off) {
    switch (f.encoding) {
    case SlotEncoding::U8: return r.u8(off);
    case SlotEncoding::I8: return static_cast<qint8>(r.u8(off));
    case SlotEncoding::I16: return r.i16(off);
    case SlotEncoding::U16: return r.u16(off);
    case SlotEncoding::I32: return r.i32(off);
    // The high byte comes first, then sign-extends through qint16. For example, bytes FF FE give
    // 0xFFFE, which is -2.
    case SlotEncoding::I16BE: return static_cast<qint16>(static_cast<quint16>(r.u8(off) << 8 | r.u8(off + 1)));
    default: return 0;
    }
}

// The column value of a stored integer, after the field's read rules.
QVariant integerToColumn(const SlotField& f, qint64 n) {
    // NonZero is tested before zeroReadsAs, so a field with both reads a stored 0 as null.
    if (n == 0 && f.read == ReadRule::NonZero) return {};
    if (n == 0 && f.zeroReadsAs) n = *f.zeroReadsAs;
    switch (f.form) {
    case ColumnForm::IntOfText: return QString::number(n);
    case ColumnForm::CharOfText: {
        // A lead byte alone is half of a character that another program cut
        // into this one byte: dropped, as in every other text slot.
        const char c = static_cast<char>(n);
        // The low byte of the stored integer is decoded as a one-byte CP932 slot.
        return cp932::decodeSlot(&c, 1);
    }
    default: return static_cast<int>(n);
    }
}

// The IEEE value of a Microsoft Binary Format real.
double mbfValue(const SlotField& f, const RecordBuffer& r, int off) {
    // bytesAt returns a copy, so converting in place never alters the record itself.
    QByteArray bytes = r.bytesAt(off, f.width);
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    if (f.encoding == SlotEncoding::Mbf4) {
        MbfToSingle(p);
        float single;
        std::memcpy(&single, p, 4);
        return single;
    }
    // The reversed variant holds its 8 bytes in the opposite order and is flipped before the usual
    // conversion.
    if (f.encoding == SlotEncoding::Mbf8Reversed) std::reverse(p, p + 8);
    MbfToDouble(p);
    double value;
    std::memcpy(&value, p, 8);
    return value;
}

}  // namespace

FieldFit fieldFit(const SlotField& f, const QVariant& value) {
    // A fixed value or an empty value always fits, since neither stores the column's text or
    // number.
    if (f.fixedValue || isEmptyValue(value)) return FieldFit::Whole;
    qint64 low = 0, high = 0;
    switch (f.encoding) {
    case SlotEncoding::U8: high = 0xFF; break;
    case SlotEncoding::I16: low = -0x8000, high = 0x7FFF; break;
    case SlotEncoding::U16: high = 0xFFFF; break;
    case SlotEncoding::I32: low = -0x80000000LL, high = 0x7FFFFFFF; break;
    case SlotEncoding::Text: {
        // The same room putText uses, so a Whole verdict here means the write keeps the whole
        // text.
        const int room = f.textLimit < 0 ? f.width - 1 : qMin(f.textLimit, f.width);
        const QString text = value.toString();
        // A character takes at most two bytes: most texts need no encoding.
        if (text.size() * 2 <= room) return FieldFit::Whole;
        return cp932::encode(text).size() > room ? FieldFit::TextCut : FieldFit::Whole;
    }
    default: return FieldFit::Whole;
    }
    qint64 n = 0;
    switch (f.form) {
    case ColumnForm::CharOfText:
        // The slot holds one byte, so any text encoding to more than one byte loses the rest.
        return cp932::encode(value.toString()).size() > 1 ? FieldFit::TextCut : FieldFit::Whole;
    case ColumnForm::IntOfText: {
        const QString text = value.toString();
        if (text.trimmed().isEmpty()) return FieldFit::Whole;
        const auto parsed = parseIntegerText(text);
        // A text that does not parse is not judged here; integerToStore raises the not-an-integer
        // Error for it when the field is encoded.
        if (!parsed) return FieldFit::Whole;
        n = *parsed;
        break;
    }
    default: {
        const double d = value.toDouble();
        // The negated test also catches NaN, and it runs on the double before the integer
        // conversion. For example, 70000 in an I16 slot is NumberBeyond.
        if (!(d >= double(low) && d <= double(high))) return FieldFit::NumberBeyond;
        n = value.toLongLong();
    }
    }
    // Reached only by the integer encodings; the other encodings returned from the first switch.
    return n < low || n > high ? FieldFit::NumberBeyond : FieldFit::Whole;
}

void encodeField(const SlotField& f, RecordBuffer& r, int slot, const QVariant& value) {
    const int off = f.offsetOf(slot);
    switch (f.encoding) {
    case SlotEncoding::U8:
    // An I8 shares the one-byte writer: -1 becomes 0xFF through the quint8 cast.
    case SlotEncoding::I8: r.putU8(off, static_cast<quint8>(integerToStore(f, value))); break;
    case SlotEncoding::I16: r.putI16(off, static_cast<qint16>(integerToStore(f, value))); break;
    case SlotEncoding::U16: r.putU16(off, static_cast<quint16>(integerToStore(f, value))); break;
    case SlotEncoding::I32: r.putI32(off, static_cast<qint32>(integerToStore(f, value))); break;
    case SlotEncoding::F64: r.putF64(off, doubleToStore(f, value)); break;
    case SlotEncoding::DateTime:
        r.putF64(off, value.isNull() ? 0.0 : toDelphiDateTime(value.toDateTime()));
        break;
    case SlotEncoding::Bool: r.putBool(off, !value.isNull() && value.toBool()); break;
    case SlotEncoding::Text: r.putText(off, f.width, value.toString(), f.textLimit); break;
    case SlotEncoding::RawText: {
        // Unlike Text, a limit at or above the width still leaves one byte for the NUL. For
        // example, width 8 with limit 8 gives room 7. The cut counts bytes with no character
        // check.
        const int room = (f.textLimit < 0 || f.textLimit > f.width - 1) ? f.width - 1 : f.textLimit;
        r.putBytes(off, f.width, value.toByteArray().left(room));
        break;
    }
    case SlotEncoding::Bytes: r.putBytes(off, f.width, value.toByteArray()); break;
    case SlotEncoding::I16BE:
    case SlotEncoding::Mbf4:
    case SlotEncoding::Mbf8:
    // These encodings are only decoded; a layout that marks one as written reaches this
    // logic_error.
    case SlotEncoding::Mbf8Reversed: throw std::logic_error("the DOS encodings are read only");
    }
}

QVariant decodeField(const SlotField& f, const RecordBuffer& r, int slot) {
    // Such a field never touches the record, and its offset is not even computed.
    if (f.read == ReadRule::Never) return {};
    const int off = f.offsetOf(slot);
    switch (f.encoding) {
    case SlotEncoding::U8:
    case SlotEncoding::I8:
    case SlotEncoding::I16:
    case SlotEncoding::U16:
    case SlotEncoding::I32:
    case SlotEncoding::I16BE:
        return integerToColumn(f, storedInteger(f, r, off));
    case SlotEncoding::Mbf4:
    case SlotEncoding::Mbf8:
    case SlotEncoding::Mbf8Reversed:
        return mbfValue(f, r, off);
    case SlotEncoding::F64: {
        const double d = finiteOrZero(r.f64(off));
        // With NonZero, a stored 0.0 reads as null.
        if (d == 0.0 && f.read == ReadRule::NonZero) return {};
        if (f.currency) {
            // A value beyond the currency range was never an amount. The
            // fixed-point value goes back to a double in extended
            // precision, as the processor divides it.
            if (!HasCurrencyForm(d)) throw RecordRangeError();
            return static_cast<double>(static_cast<long double>(ToCurrency(d)) / 10000.0L);
        }
        if (f.form == ColumnForm::NumberOfText) {
            // Without a text limit the number is formatted with no bound on its length.
            if (f.textLimit < 0) return formatGeneral(d);
            // A number whose text cannot fit its column at all was never
            // typed there.
            const auto text = formatGeneralWithin(d, f.textLimit);
            if (!text) throw RecordRangeError();
            return *text;
        }
        return d;
    }
    case SlotEncoding::DateTime: {
        const auto dt = fromDelphiDateTime(r.f64(off));
        // A value that is the zero point to the millisecond (a stored 0, or
        // a tiny fraction of a millisecond either side) is the empty date
        // the writer stores as 0.
        static const QDateTime zero = *fromDelphiDateTime(0.0);
        // dt holds no value for a stored number outside the date range; that never equals zero and
        // falls to the null below.
        if (f.read == ReadRule::NonZero && dt == zero) return {};
        return dt ? QVariant(*dt) : QVariant();
    }
    case SlotEncoding::Bool: return r.boolean(off);
    case SlotEncoding::Text:
        // The default read limit is width - 1, matching putText's default room.
        return r.text(off, f.width, f.textLimit < 0 ? f.width - 1 : f.textLimit);
    case SlotEncoding::RawText:
        // Raw text reads up to the full width by default, while writing it always leaves room for
        // a NUL.
        return r.textBytes(off, f.width, f.textLimit < 0 ? f.width : f.textLimit);
    case SlotEncoding::Bytes: return r.bytesAt(off, f.width);
    }
    return {};
}

void beginRecord(const RecordLayout& layout, RecordBuffer& r) {
    // Zero-filling first is what leaves every field that is not written at zero.
    r.clear();
    // Byte 0 of every record holds the layout's type.
    r.putU8(0, layout.type);
    // The tag is written as Latin-1 text with putText's default room, so it is NUL-terminated.
    if (layout.tag) r.putText(layout.tagOffset, layout.tagWidth, QString::fromLatin1(layout.tag));
}

void encodeSlot(const RecordLayout& layout, RecordBuffer& r, int slot, const RecordValues& values) {
    // A values list shorter than the layout encodes the missing fields as null, which stores their
    // empty values.
    for (size_t i = 0; i < layout.fields.size(); ++i)
        // Another program's field stays as the begun record has it: zero.
        if (layout.fields[i].written) encodeField(layout.fields[i], r, slot, i < values.size() ? values[i] : QVariant());
}

void encodeRecord(const RecordLayout& layout, RecordBuffer& r, const RecordValues& values) {
    beginRecord(layout, r);
    encodeSlot(layout, r, 0, values);
}

RecordValues decodeSlot(const RecordLayout& layout, const RecordBuffer& r, int slot) {
    RecordValues values;
    decodeSlotInto(layout, r, slot, values);
    return values;
}

void decodeSlotInto(const RecordLayout& layout, const RecordBuffer& r, int slot, RecordValues& values) {
    // resize fits the vector to the layout, reusing storage a caller passes in again; extra values
    // beyond the field count are dropped.
    values.resize(layout.fields.size());
    for (size_t i = 0; i < layout.fields.size(); ++i) values[i] = decodeField(layout.fields[i], r, slot);
}

QByteArray recordTag(const RecordBuffer& r, int tagOffset, int tagWidth) {
    // The tag's raw bytes are compared undecoded, up to its first NUL or its full width.
    return r.textBytes(tagOffset, tagWidth);
}

}  // namespace nm
