// One record of a layout file and its fields.
//
// A layout file is a flat sequence of fixed-size records (225 bytes in the
// current family, 193 in the old one) without a file header; byte 0 of a
// record is its kind. Fields are little-endian and found through the field
// tables of layout_fields.h, which the reader and the writer share; a record
// keeps all its bytes, so a layout read and written again is byte-identical.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace nm {

enum class FieldType : uint8_t { Byte, SignedByte, Int16, UInt16, Int32, UInt32, Float32, Text };

// A field at `offset`; slot i of a field packed several times into one
// record lies at offset + i * stride. Texts are `width` bytes of Shift-JIS,
// zero-padded.
struct RecordField {
    FieldType type;
    int offset;
    int stride = 0;
    int width = 0;
};

class LayoutRecord {
public:
    explicit LayoutRecord(int size = 225, uint8_t kind = 0);
    static LayoutRecord FromBytes(const char* bytes, int size);

    uint8_t Kind() const { return uint8_t(bytes_[0]); }
    int Size() const { return int(bytes_.size()); }
    const QByteArray& Bytes() const { return bytes_; }

    // Integer value of a numeric field (0 outside the record).
    int64_t Int(const RecordField& field, int slot = 0) const;
    double Real(const RecordField& field, int slot = 0) const;
    // Text up to the first zero byte or the field's width.
    QString Text(const RecordField& field, int slot = 0) const;
    QByteArray Raw(int offset, int length) const;

    void SetInt(const RecordField& field, int64_t value, int slot = 0);
    void SetReal(const RecordField& field, double value, int slot = 0);
    // Cut to the field's width without splitting a character, zero-padded.
    void SetText(const RecordField& field, const QString& text, int slot = 0);
    void SetRaw(int offset, const QByteArray& bytes);

private:
    int At(const RecordField& field, int slot, int width) const;
    QByteArray bytes_;
};

}  // namespace nm
