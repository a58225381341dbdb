// Expected bytes of estimate file records, written directly at the offsets of
// the file format, without the production codec: what the Windows program
// writes, so that our writer can be compared with it byte for byte.
#pragma once

#include "platform/cp932.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <bit>
#include <cstdint>

namespace nm::test {

class GoldenRecord {
public:
    explicit GoldenRecord(int type, int size = 859) : bytes_(size, '\0') { u8(0, type); }

    GoldenRecord& u8(int off, int v) { return le(off, static_cast<uint64_t>(v), 1); }
    GoldenRecord& i16(int off, int v) { return le(off, static_cast<uint64_t>(v), 2); }
    GoldenRecord& u16(int off, int v) { return le(off, static_cast<uint64_t>(v), 2); }
    GoldenRecord& i32(int off, qint64 v) { return le(off, static_cast<uint64_t>(v), 4); }
    GoldenRecord& f64(int off, double v) { return le(off, std::bit_cast<uint64_t>(v), 8); }
    // Days since 1899-12-30 plus the fraction of the day.
    GoldenRecord& date(int off, QDate d, int secondsOfDay = 0) {
        return f64(off, QDate(1899, 12, 30).daysTo(d) + secondsOfDay / 86400.0);
    }
    // Text bytes at the offset; the slot must leave room for its NUL (checked
    // by the caller's choice of text).
    GoldenRecord& text(int off, const QString& t) { return raw(off, cp932::encode(t)); }
    GoldenRecord& raw(int off, const QByteArray& b) {
        bytes_.replace(off, b.size(), b);
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    GoldenRecord& le(int off, uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    QByteArray bytes_;
};

// Hex dump of the first differing region, for readable failures.
inline QString firstDifference(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return QStringLiteral("size %1 vs %2").arg(a.size()).arg(b.size());
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return QStringLiteral("record %1 offset %2: %3 vs %4")
                .arg(i / 859).arg(i % 859)
                .arg(QString::fromLatin1(a.mid(i, 8).toHex(' ')))
                .arg(QString::fromLatin1(b.mid(i, 8).toHex(' ')));
    return {};
}

}  // namespace nm::test
