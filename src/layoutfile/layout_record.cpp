// Field access of layout records.
#include "layoutfile/layout_record.h"

#include "platform/cp932.h"

#include <QtEndian>

#include <cstring>

namespace nm {

namespace {

// Width in bytes that a field takes, used to check that the whole value lies inside the record.
// Int32, UInt32 and Float32 all fall to the default of 4 bytes, and a text takes its declared
// width.
int WidthOf(const RecordField& f) {
    switch (f.type) {
    case FieldType::Byte:
    case FieldType::SignedByte: return 1;
    case FieldType::Int16:
    case FieldType::UInt16: return 2;
    case FieldType::Text: return f.width;
    default: return 4;
    }
}

}  // namespace

// Every byte starts at zero, so fields never set read as 0 or as empty text. Only the kind byte at
// offset 0 is written.
LayoutRecord::LayoutRecord(int size, uint8_t kind) : bytes_(size, '\0') {
    bytes_[0] = char(kind);
}

// Copies exactly `size` bytes. The kind comes from the copied byte 0, not from the constructor's
// default of 0.
LayoutRecord LayoutRecord::FromBytes(const char* bytes, int size) {
    LayoutRecord r(size);
    std::memcpy(r.bytes_.data(), bytes, size);
    return r;
}

// Offset of a slot, or -1 when any byte of the value would fall outside the record. For example,
// the shapes' Left field (offset 13, stride 4) in slot 5 sits at 33 and ends at byte 36, well
// inside 193 bytes.
int LayoutRecord::At(const RecordField& field, int slot, int width) const {
    const int at = field.offset + slot * field.stride;
    return at >= 0 && at + width <= bytes_.size() ? at : -1;
}

// A field outside the record reads as 0. A Float32 field gives its value truncated toward zero, so
// 12.7 reads as 12.
int64_t LayoutRecord::Int(const RecordField& f, int slot) const {
    const int at = At(f, slot, WidthOf(f));
    if (at < 0) return 0;
    const char* p = bytes_.constData() + at;
    switch (f.type) {
    case FieldType::Byte: return uint8_t(*p);
    case FieldType::SignedByte: return int8_t(*p);
    case FieldType::Int16: return qFromLittleEndian<int16_t>(p);
    case FieldType::UInt16: return qFromLittleEndian<uint16_t>(p);
    case FieldType::Int32: return qFromLittleEndian<int32_t>(p);
    case FieldType::UInt32: return qFromLittleEndian<uint32_t>(p);
    case FieldType::Float32: return int64_t(Real(f, slot));
    case FieldType::Text: return 0;
    }
    return 0;
}

// Int and Real call each other only for the other's field types, so neither recurses without end.
// The float's bits are copied into the float rather than cast, so the buffer is not read through a
// float pointer.
double LayoutRecord::Real(const RecordField& f, int slot) const {
    if (f.type != FieldType::Float32) return double(Int(f, slot));
    const int at = At(f, slot, 4);
    if (at < 0) return 0;
    const uint32_t bits = qFromLittleEndian<uint32_t>(bytes_.constData() + at);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

QString LayoutRecord::Text(const RecordField& f, int slot) const {
    const int at = At(f, slot, f.width);
    if (at < 0) return QString();
    return cp932::decodeSlot(bytes_.constData() + at, f.width);
}

// Returns either the whole range or an empty array, never a partial copy.
QByteArray LayoutRecord::Raw(int offset, int length) const {
    if (offset < 0 || length < 0 || offset + length > bytes_.size()) return QByteArray();
    return bytes_.mid(offset, length);
}

// A write outside the record is dropped silently. The value is cut to the field's width, so 70000
// written into an Int16 field stores 4464.
void LayoutRecord::SetInt(const RecordField& f, int64_t value, int slot) {
    const int at = At(f, slot, WidthOf(f));
    if (at < 0) return;
    char* p = bytes_.data() + at;
    switch (f.type) {
    case FieldType::Byte:
    case FieldType::SignedByte: *p = char(value); break;
    case FieldType::Int16:
    case FieldType::UInt16: qToLittleEndian(uint16_t(value), p); break;
    case FieldType::Int32:
    case FieldType::UInt32: qToLittleEndian(uint32_t(value), p); break;
    case FieldType::Float32: SetReal(f, double(value), slot); break;
    case FieldType::Text: break;
    }
}

// A non-float field gets the value truncated toward zero. A float field stores it rounded to
// single precision.
void LayoutRecord::SetReal(const RecordField& f, double value, int slot) {
    if (f.type != FieldType::Float32) return SetInt(f, int64_t(value), slot);
    const int at = At(f, slot, 4);
    if (at < 0) return;
    const float v = float(value);
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian(bits, bytes_.data() + at);
}

// Copies exactly the field's width from the encoded slot, so neighbouring fields are left
// untouched.
void LayoutRecord::SetText(const RecordField& f, const QString& text, int slot) {
    const int at = At(f, slot, f.width);
    if (at < 0) return;
    const QByteArray slotBytes = cp932::encodeSlot(text, f.width);
    std::memcpy(bytes_.data() + at, slotBytes.constData(), f.width);
}

// All or nothing: a write that would run past the record's end changes no byte.
void LayoutRecord::SetRaw(int offset, const QByteArray& bytes) {
    if (offset < 0 || offset + bytes.size() > bytes_.size()) return;
    std::memcpy(bytes_.data() + offset, bytes.constData(), bytes.size());
}

}  // namespace nm
