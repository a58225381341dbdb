// Record layouts as data, and the one codec that reads and writes them.
//
// A layout lists, for one record type of an estimate file, where each value
// lies (offset and width), how it is encoded, and how it maps onto the column
// of the work table it comes from: a code held as text in the table may be
// stored as an integer or as its first character, a quantity text as a
// double. Repeated slots (three construction items in one record,
// seventeen grid columns, two long texts) are described once: slot i of a
// field lies at offset + i * stride. The file writers fill a RecordValues per
// slot from the tables and encode it; the readers decode and put the values
// back; neither knows an offset.
#pragma once

#include "estimatefile/records/record_buffer.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace nm {

// How a value is stored in its slot.
enum class SlotEncoding : quint8 {
    U8,        // unsigned byte
    I8,        // signed byte
    I16,       // signed 16-bit
    U16,       // unsigned 16-bit
    I32,       // signed 32-bit
    F64,       // IEEE double
    DateTime,  // Delphi TDateTime (double)
    Bool,      // byte 1 or 0
    Text,      // CP932 text ended by NUL within the slot
    RawText,   // bytes up to NUL, kept as bytes (pieces joined before decoding)
    Bytes,     // raw bytes filling the slot
    // The DOS program's numbers, read only.
    I16BE,         // signed 16-bit, most significant byte first
    Mbf4,          // Microsoft Binary Format single, exponent byte last
    Mbf8,          // Microsoft Binary Format double, exponent byte last
    Mbf8Reversed,  // the same eight bytes in reverse order, exponent byte first
};

// How the stored value relates to its table column.
enum class ColumnForm : quint8 {
    Same,          // the column holds the value as stored
    IntOfText,     // a text column holding a whole number, stored as that number
    CharOfText,    // a one-character text column, stored as its first byte
    NumberOfText,  // a numeric text column, stored as a double of its value
};

// When the reader hands a stored value on.
enum class ReadRule : quint8 {
    Always,
    NonZero,  // a stored 0 leaves the column as the new row has it
    Never,    // written for other programs, not read back
};

// Whether a value belongs to a table column or is handed to the caller.
enum class ValueSource : quint8 { Column, Extra };

struct SlotField {
    const char* name = "";  // the column's name, or the name of an extra value
    int offset = 0;         // offset of slot 0
    int width = 0;          // bytes of one slot
    SlotEncoding encoding = SlotEncoding::U8;
    ColumnForm form = ColumnForm::Same;
    ReadRule read = ReadRule::Always;
    ValueSource source = ValueSource::Column;
    int stride = 0;         // distance between slots; 0 means the width
    // Text bytes held; -1: width - 1. For a number stored for a text column
    // (NumberOfText), the column's width, which its text is made to fit.
    int textLimit = -1;
    qint64 emptyValue = 0;  // stored when the column is null (or empty text)
    std::optional<qint64> zeroReadsAs;  // value read for a stored 0
    std::optional<qint64> fixedValue;   // always written, whatever the value
    bool written = true;  // false: another program's field, left zero by encodeSlot
    bool currency = false;  // a double read as a currency value: rounded to 4 decimals
    std::optional<qint64> capAbove;  // an integer above it is written as capValue
    qint64 capValue = 0;

    int offsetOf(int slot) const { return offset + slot * (stride ? stride : width); }

    // Modifiers, so that layout tables read as one line per field.
    constexpr SlotField ofText() const { auto f = *this; f.form = encoding == SlotEncoding::F64 ? ColumnForm::NumberOfText : ColumnForm::IntOfText; return f; }
    constexpr SlotField charOfText() const { auto f = *this; f.form = ColumnForm::CharOfText; return f; }
    constexpr SlotField nonZero() const { auto f = *this; f.read = ReadRule::NonZero; return f; }
    constexpr SlotField notRead() const { auto f = *this; f.read = ReadRule::Never; return f; }
    constexpr SlotField notWritten() const { auto f = *this; f.written = false; return f; }
    constexpr SlotField extra() const { auto f = *this; f.source = ValueSource::Extra; return f; }
    constexpr SlotField whenEmpty(qint64 v) const { auto f = *this; f.emptyValue = v; return f; }
    constexpr SlotField zeroReads(qint64 v) const { auto f = *this; f.zeroReadsAs = v; return f; }
    constexpr SlotField fixed(qint64 v) const { auto f = *this; f.fixedValue = v; return f; }
    constexpr SlotField limit(int bytes) const { auto f = *this; f.textLimit = bytes; return f; }
};

// Field constructors by encoding.
constexpr SlotField slotField(const char* n, int off, int w, SlotEncoding e) {
    SlotField f;
    f.name = n;
    f.offset = off;
    f.width = w;
    f.encoding = e;
    return f;
}
constexpr SlotField u8Field(const char* n, int off) { return slotField(n, off, 1, SlotEncoding::U8); }
constexpr SlotField i8Field(const char* n, int off) { return slotField(n, off, 1, SlotEncoding::I8); }
constexpr SlotField i16Field(const char* n, int off) { return slotField(n, off, 2, SlotEncoding::I16); }
constexpr SlotField u16Field(const char* n, int off) { return slotField(n, off, 2, SlotEncoding::U16); }
constexpr SlotField i32Field(const char* n, int off) { return slotField(n, off, 4, SlotEncoding::I32); }
constexpr SlotField f64Field(const char* n, int off) { return slotField(n, off, 8, SlotEncoding::F64); }
constexpr SlotField dateTimeField(const char* n, int off) { return slotField(n, off, 8, SlotEncoding::DateTime); }
constexpr SlotField boolField(const char* n, int off) { return slotField(n, off, 1, SlotEncoding::Bool); }
constexpr SlotField textField(const char* n, int off, int w) { return slotField(n, off, w, SlotEncoding::Text); }
constexpr SlotField rawTextField(const char* n, int off, int w) { return slotField(n, off, w, SlotEncoding::RawText); }
constexpr SlotField bytesField(const char* n, int off, int w) { return slotField(n, off, w, SlotEncoding::Bytes); }
constexpr SlotField i16BeField(const char* n, int off) { return slotField(n, off, 2, SlotEncoding::I16BE); }
constexpr SlotField mbf4Field(const char* n, int off) { return slotField(n, off, 4, SlotEncoding::Mbf4); }
constexpr SlotField mbf8Field(const char* n, int off) { return slotField(n, off, 8, SlotEncoding::Mbf8); }
constexpr SlotField mbf8ReversedField(const char* n, int off) { return slotField(n, off, 8, SlotEncoding::Mbf8Reversed); }

struct RecordLayout {
    const char* name = "";   // for messages and tests
    int recordSize = 0;
    quint8 type = 0;          // byte 0
    const char* tag = nullptr;  // tagged sub-records: the tag text at tagOffset
    int tagOffset = 1;
    int tagWidth = 5;
    int slotCount = 1;  // repeated slots per record
    std::vector<SlotField> fields;

    // Index of the field named `name`, or -1.
    int indexOf(QStringView name) const;
    int indexOf(const char* name) const;
    const SlotField& field(QStringView name) const;  // raises std::logic_error when absent
};

// The values of one slot, one per field of the layout, in the layout's order.
// On writing: the column's value (a null QVariant is a null column). On
// reading: the value to set, or a null QVariant for "leave the column alone".
using RecordValues = std::vector<QVariant>;

// Clears the record and writes its type and tag.
void beginRecord(const RecordLayout& layout, RecordBuffer& record);
// Encodes the values of one slot into an already begun record. A text column
// that should hold a whole number but does not raises Error. The DOS
// encodings are read only: encoding one raises std::logic_error.
void encodeSlot(const RecordLayout& layout, RecordBuffer& record, int slot,
                const RecordValues& values);
// Begins the record and encodes slot 0: a record with one set of values.
void encodeRecord(const RecordLayout& layout, RecordBuffer& record, const RecordValues& values);

RecordValues decodeSlot(const RecordLayout& layout, const RecordBuffer& record, int slot);
// The same into `values`, reusing its storage (record by record over a file).
void decodeSlotInto(const RecordLayout& layout, const RecordBuffer& record, int slot,
                    RecordValues& values);
inline RecordValues decodeRecord(const RecordLayout& layout, const RecordBuffer& record) {
    return decodeSlot(layout, record, 0);
}
// The tag of a tagged record ("jpg", "ren", "rep").
QByteArray recordTag(const RecordBuffer& record, int tagOffset = 1, int tagWidth = 5);

// One field's value, for callers that need a single value. The MBF
// encodings give the IEEE double of the stored real (0 for a zero exponent).
QVariant decodeField(const SlotField& field, const RecordBuffer& record, int slot = 0);
void encodeField(const SlotField& field, RecordBuffer& record, int slot, const QVariant& value);

// Whether a column's value is stored whole by its field: a text within the
// field's bytes, a whole number within the range of its encoding. A text
// that should hold a number and does not fits (the writer refuses it).
enum class FieldFit { Whole, TextCut, NumberBeyond };
FieldFit fieldFit(const SlotField& field, const QVariant& value);

// The message of a code text that is not a whole number.
QString notAnIntegerMessage(const QString& text);

}  // namespace nm
