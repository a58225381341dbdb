// One fixed-size record of an estimate file and the binary primitives that
// read and write its slots: little-endian integers, IEEE doubles, Delphi
// TDateTime and Currency, Boolean bytes and zero-padded CP932 text slots.
//
// Every access is bounds-checked: an offset or width outside the record (a
// damaged length read from a file, a wrong layout entry) raises
// RecordRangeError instead of touching memory outside the buffer.
#pragma once

#include "platform/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace nm {

// An access outside a record: the record or a length read from the file is
// damaged.
class RecordRangeError : public Error {
public:
    RecordRangeError();
};

class RecordBuffer {
public:
    // A zero-filled record of `size` bytes.
    explicit RecordBuffer(int size);
    // A record holding `bytes` (its size is the bytes' size).
    static RecordBuffer fromBytes(const QByteArray& bytes);

    int size() const { return static_cast<int>(bytes_.size()); }
    const QByteArray& bytes() const { return bytes_; }
    // Zero-fills the whole record.
    void clear();
    // Replaces the content with `size()` bytes from `source`.
    void load(const char* source);

    // Writers. Integers are little-endian; a value wider than its slot keeps
    // its low bytes (as a cast to the slot's type does).
    void putU8(int offset, quint8 value);
    void putI16(int offset, qint16 value);
    void putU16(int offset, quint16 value);
    void putI32(int offset, qint32 value);
    void putI64(int offset, qint64 value);
    void putF64(int offset, double value);
    void putBool(int offset, bool value) { putU8(offset, value ? 1 : 0); }
    // TDateTime; an invalid date-time writes 0.
    void putDateTime(int offset, const QDateTime& value);
    // Currency (amount x 10000); raises Error when the amount does not fit.
    void putCurrency(int offset, double amount);
    // CP932 text in a slot of `width` bytes: at most `limit` bytes of text
    // (default width - 1, so a NUL always ends it; a limit of the width fills
    // the slot without terminator, as older formats do), never ending in half
    // a double-byte character, zero-padded.
    void putText(int offset, int width, const QString& text, int limit = -1);
    // Raw bytes, at most `width` of them, the rest of the slot zero.
    void putBytes(int offset, int width, const QByteArray& bytes);

    // Readers.
    quint8 u8(int offset) const;
    qint16 i16(int offset) const;
    quint16 u16(int offset) const;
    qint32 i32(int offset) const;
    qint64 i64(int offset) const;
    double f64(int offset) const;
    bool boolean(int offset) const { return u8(offset) != 0; }
    // nullopt when the stored value is no date of the years 1 to 9999.
    std::optional<QDateTime> dateTime(int offset) const;
    double currency(int offset) const;
    // The bytes of a text slot up to its first NUL or its full width, cut to
    // `limit` bytes (default: the width) without splitting a character.
    QByteArray textBytes(int offset, int width, int limit = -1) const;
    // textBytes decoded from CP932, without a lead byte left alone at the end
    // (a text cut inside a character); invalid bytes become U+FFFD and clear
    // `ok`.
    QString text(int offset, int width, int limit = -1, bool* ok = nullptr) const;
    QByteArray bytesAt(int offset, int width) const;

private:
    explicit RecordBuffer(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // Raises RecordRangeError unless [offset, offset + width) lies inside.
    void check(int offset, int width) const;
    template <typename T> void putLE(int offset, T value);
    template <typename T> T getLE(int offset) const;

    QByteArray bytes_;
};

}  // namespace nm
