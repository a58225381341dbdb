// Builds the records of a sample file byte by byte at the offsets of a
// format's field table: little-endian integers, IEEE doubles, CP932 texts
// cut at the field width without splitting a character and without a
// terminator when they fill it.
#pragma once

#include "platform/cp932.h"
#include "samples/foreign_sample.h"
#include "samples/sample_model.h"

#include <QtEndian>

#include <cstring>

namespace nm::samples {

class SampleRecords {
public:
    explicit SampleRecords(int recordSize) : rec(recordSize, '\0') {}

    QByteArray out;
    QByteArray rec;

    void begin(int kind) {
        rec.fill('\0');
        rec[0] = char(kind);
    }
    void end() { out += rec; }
    template <typename V> void put(int off, V v) { qToLittleEndian(v, rec.data() + off); }
    void putF64(int off, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        put<quint64>(off, bits);
    }
    void putText(int off, int width, const QString& text) {
        const QByteArray b = cp932::cutBytes(cp932::encode(text), width);
        std::memcpy(rec.data() + off, b.constData(), b.size());
    }
    void putBytes(int off, const QByteArray& b) { std::memcpy(rec.data() + off, b.constData(), b.size()); }

    void putField(const ForeignField& f, const QVariant& v, int off) {
        auto whole = [&] { return f.textNumber ? v.toString().toLongLong() : v.toLongLong(); };
        switch (f.type) {
        case FieldType::Text: putText(off, f.width, v.toString()); break;
        case FieldType::I8:
        case FieldType::U8: rec[off] = char(whole()); break;
        case FieldType::Bool: rec[off] = char(v.toBool() ? 1 : 0); break;
        case FieldType::I16: put<qint16>(off, qint16(whole())); break;
        case FieldType::U16: put<quint16>(off, quint16(whole())); break;
        case FieldType::I32: put<qint32>(off, qint32(whole())); break;
        case FieldType::F64: putF64(off, f.textNumber ? v.toString().toDouble() : v.toDouble()); break;
        case FieldType::Date: putF64(off, v.isNull() ? 0.0 : toDays(v.toDateTime())); break;
        case FieldType::Char: {
            const QByteArray b = cp932::encode(v.toString());
            rec[off] = b.isEmpty() ? '\0' : b[0];
            break;
        }
        }
    }
    // The fields of `row` that the table names; slot s of a field lies
    // s * width further.
    void putFields(const std::vector<ForeignField>& fields, const Row& row, int slot = 0) {
        for (const auto& f : fields) {
            const auto it = row.find(QString::fromLatin1(f.name));
            if (it != row.end()) putField(f, it->second, f.offset + slot * f.width);
        }
    }
};

}  // namespace nm::samples
