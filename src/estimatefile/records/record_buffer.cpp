// Bounds-checked binary primitives of estimate file records.
#include "estimatefile/records/record_buffer.h"

#include "estimatefile/records/delphi_values.h"
#include "platform/cp932.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace nm {

namespace {

// Plain ASCII is the same in CP932; most slots of a record are empty or
// ASCII, so they skip the converter.
QByteArray encodeText(const QString& text) {
    // Any code unit at or above 0x80 sends the whole text through cp932::encode. Otherwise the
    // text is pure ASCII and its Latin-1 bytes are already the CP932 bytes.
    for (QChar c : text)
        if (c.unicode() >= 0x80) return cp932::encode(text);
    return text.toLatin1();
}

// Mirrors encodeText: a text with any byte at or above 0x80 goes to cp932::decode, which may clear
// `ok`. An all-ASCII slot decodes byte for byte.
QString decodeText(const QByteArray& bytes, bool* ok) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return cp932::decode(bytes, ok);
    // `ok` may be null; pure ASCII can never be invalid, so it is set to true.
    if (ok) *ok = true;
    return QString::fromLatin1(bytes);
}

}  // namespace

RecordRangeError::RecordRangeError()
    : Error(QStringLiteral("\nファイルの内容が正しくありません。")) {}

// A negative size gives an empty record, on which every access with a nonzero width fails check().
RecordBuffer::RecordBuffer(int size) : bytes_(size < 0 ? 0 : size, '\0') {}

RecordBuffer RecordBuffer::fromBytes(const QByteArray& bytes) { return RecordBuffer(bytes); }

void RecordBuffer::clear() { bytes_.fill('\0'); }

// The caller must supply at least size() readable bytes; nothing here checks `source`.
void RecordBuffer::load(const char* source) {
    std::memcpy(bytes_.data(), source, static_cast<size_t>(bytes_.size()));
}

// The last test compares width with size() - offset instead of offset + width with size(), so a
// huge width cannot overflow. For example, size 100, offset 90, width 20 gives 20 > 10 and throws.
// Offset 100 with width 0 passes.
void RecordBuffer::check(int offset, int width) const {
    if (offset < 0 || width < 0 || offset > size() || width > size() - offset)
        throw RecordRangeError();
}

template <typename T>
void RecordBuffer::putLE(int offset, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    check(offset, sizeof(T));
    using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>, qint64, T>>;
    U bits;
    // The double's IEEE bit pattern is stored as it is, not converted to an integer.
    if constexpr (std::is_floating_point_v<T>) bits = std::bit_cast<quint64>(value);
    else bits = static_cast<U>(value);
    char* p = bytes_.data() + offset;
    // Byte i takes bits 8i to 8i+7, least significant first. For example, putI16(0, 0x1234) stores
    // 34 12.
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

template <typename T>
T RecordBuffer::getLE(int offset) const {
    check(offset, sizeof(T));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData() + offset);
    quint64 bits = 0;
    // Reassembles the little-endian bytes into the low sizeof(T) bytes of `bits`.
    for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<quint64>(p[i]) << (8 * i);
    if constexpr (std::is_floating_point_v<T>) return std::bit_cast<double>(bits);
    else return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
}

void RecordBuffer::putU8(int offset, quint8 value) { putLE(offset, value); }
void RecordBuffer::putI16(int offset, qint16 value) { putLE(offset, value); }
void RecordBuffer::putU16(int offset, quint16 value) { putLE(offset, value); }
void RecordBuffer::putI32(int offset, qint32 value) { putLE(offset, value); }
void RecordBuffer::putI64(int offset, qint64 value) { putLE(offset, value); }
void RecordBuffer::putF64(int offset, double value) { putLE(offset, value); }

void RecordBuffer::putDateTime(int offset, const QDateTime& value) {
    putF64(offset, toDelphiDateTime(value));
}

void RecordBuffer::putCurrency(int offset, double amount) {
    const auto raw = toDelphiCurrency(amount);
    // toDelphiCurrency yields no value when the amount has no Currency form; nothing is written
    // then.
    if (!raw) throw Error(QStringLiteral("\n金額が大きすぎます。"));
    putI64(offset, *raw);
}

void RecordBuffer::putText(int offset, int width, const QString& text, int limit) {
    check(offset, width);
    // By default width - 1 bytes leave room for a NUL terminator; an explicit limit above the
    // width is clamped to the width. For example, width 10 with no limit gives room 9.
    const int room = limit < 0 ? width - 1 : qMin(limit, width);
    // cutBytes trims the encoded bytes to `room`, and putBytes zero-fills whatever the text leaves
    // of the slot.
    putBytes(offset, width, cp932::cutBytes(encodeText(text), room));
}

void RecordBuffer::putBytes(int offset, int width, const QByteArray& bytes) {
    check(offset, width);
    // Bytes past the width are dropped; the gap after shorter bytes is zeroed, so no earlier
    // content survives in the slot.
    const int n = static_cast<int>(qMin<qsizetype>(bytes.size(), width));
    char* p = bytes_.data() + offset;
    std::memcpy(p, bytes.constData(), static_cast<size_t>(n));
    std::memset(p + n, 0, static_cast<size_t>(width - n));
}

quint8 RecordBuffer::u8(int offset) const { return getLE<quint8>(offset); }
qint16 RecordBuffer::i16(int offset) const { return getLE<qint16>(offset); }
quint16 RecordBuffer::u16(int offset) const { return getLE<quint16>(offset); }
qint32 RecordBuffer::i32(int offset) const { return getLE<qint32>(offset); }
qint64 RecordBuffer::i64(int offset) const { return getLE<qint64>(offset); }
double RecordBuffer::f64(int offset) const { return getLE<double>(offset); }

std::optional<QDateTime> RecordBuffer::dateTime(int offset) const {
    return fromDelphiDateTime(f64(offset));
}

double RecordBuffer::currency(int offset) const { return fromDelphiCurrency(i64(offset)); }

QByteArray RecordBuffer::textBytes(int offset, int width, int limit) const {
    check(offset, width);
    const char* p = bytes_.constData() + offset;
    // Stops at the first NUL, or takes the full width when the slot has no terminator.
    const int n = static_cast<int>(qstrnlen(p, static_cast<uint>(width)));
    QByteArray raw(p, n);
    // Only a limit smaller than the text cuts it, through cutBytes so the result stays on a
    // character boundary.
    if (limit >= 0 && raw.size() > limit) raw = cp932::cutBytes(raw, limit);
    return raw;
}

QString RecordBuffer::text(int offset, int width, int limit, bool* ok) const {
    // A text cut inside a double-byte character keeps its whole characters;
    // the bytes of textBytes stay as stored (pieces of a longer text).
    return decodeText(cp932::wholeCharacters(textBytes(offset, width, limit)), ok);
}

QByteArray RecordBuffer::bytesAt(int offset, int width) const {
    check(offset, width);
    // check() has already proven the range lies inside, so mid returns exactly `width` bytes.
    return bytes_.mid(offset, width);
}

}  // namespace nm
