// Layout records built byte by byte from the file format's tables, for
// tests that hold the writers to them.
#pragma once

#include "platform/cp932.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

namespace nm::test {

struct Bytes {
    explicit Bytes(int size, int kind) : data(size, '\0') { data[0] = char(kind); }
    Bytes& u8(int at, int v) { data[at] = char(v); return *this; }
    Bytes& i16(int at, int v) { data[at] = char(v & 0xFF); data[at + 1] = char((v >> 8) & 0xFF); return *this; }
    Bytes& i32(int at, int v) { i16(at, v & 0xFFFF); return i16(at + 2, (v >> 16) & 0xFFFF); }
    Bytes& raw(int at, const char* bytes) { data.replace(at, int(qstrlen(bytes)), bytes); return *this; }
    // A single-precision float, as the old layouts store millimetres.
    Bytes& f32(int at, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return i32(at, int(bits));
    }
    // Text in Shift-JIS, without its zero byte.
    Bytes& text(int at, const QString& t) {
        const QByteArray b = cp932::encode(t);
        data.replace(at, int(b.size()), b);
        return *this;
    }
    QByteArray data;
};

}  // namespace nm::test
