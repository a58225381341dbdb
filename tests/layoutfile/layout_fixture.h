// Layout files built byte by byte at the offsets of the layout format, so
// that the tests do not depend on our own field tables or writer.
#pragma once

#include "platform/cp932.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <cstring>

namespace nm::test {

class Rec {
public:
    explicit Rec(int kind, int size = 225) : bytes_(size, '\0') { bytes_[0] = char(kind); }
    Rec& u8(int at, int v) { bytes_[at] = char(v); return *this; }
    Rec& i16(int at, int v) { qToLittleEndian(int16_t(v), bytes_.data() + at); return *this; }
    Rec& i32(int at, int64_t v) { qToLittleEndian(uint32_t(v), bytes_.data() + at); return *this; }
    Rec& text(int at, const QString& t) {
        const QByteArray b = cp932::encode(t);
        std::memcpy(bytes_.data() + at, b.constData(), b.size());
        return *this;
    }
    Rec& raw(int at, const QByteArray& b) { std::memcpy(bytes_.data() + at, b.constData(), b.size()); return *this; }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A header record: version, report kind byte, paper code, margins, band
// heights of layouts 1 and 2, rows per page.
inline Rec Header(int version = 800, int kindByte = '1', int paper = 1) {
    Rec h(0);
    h.i16(1, version).u8(3, kindByte).i16(4, paper);
    h.i16(10, 150).i16(12, 100).i16(14, 100).i16(16, 100);  // margins
    h.i16(18, 400).i16(20, 300);                             // page head
    h.i16(22, 100).i16(24, 80);                              // column head
    h.i16(26, 70).i16(28, 70);                               // detail row
    h.i16(30, 200).i16(32, 150);                             // page foot
    h.u8(34, 1);                                             // column head used
    h.i16(35, 20).i16(37, 30);                               // rows
    h.u8(180, '1');
    return h;
}

// A print item in slot `slot` of a kind 7 record.
inline void Item(Rec& r, int slot, int band, int layout, int item, int left, int top, int width,
                 int height, int alignment = 0) {
    r.u8(1 + slot, band).u8(4 + slot, layout);
    r.i16(7 + 2 * slot, left).i16(13 + 2 * slot, top).i16(19 + 2 * slot, width).i16(25 + 2 * slot, height);
    r.i16(31 + 2 * slot, item).u8(37 + slot, alignment);
    r.text(40 + 32 * slot, QStringLiteral("ＭＳ 明朝")).i32(136 + 4 * slot, 10);
}

inline QByteArray Join(std::initializer_list<Rec> records) {
    QByteArray all;
    for (const Rec& r : records) all += r.bytes();
    return all;
}

inline QByteArray BmpBytes(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Picture data records (kind 16) of picture `number`.
inline QByteArray PictureRecords(int number, const QByteArray& data) {
    QByteArray all;
    for (qsizetype at = 0; at < data.size(); at += 216) {
        Rec r(16);
        r.i16(1, number).i32(3, data.size()).raw(7, data.mid(at, 216));
        all += r.bytes();
    }
    return all;
}

}  // namespace nm::test
