// Estimate files of every version built byte by byte for the file list's
// tests and benchmark: three records (header parts 0, 1 and 2) with the
// values placed at the offsets each version stores them at.
#pragma once

#include "platform/cp932.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace nm::test {

// Default header values shared by the tests. The text fields are raw bytes that get copied as they
// are, so they must already be CP932 and fit their field's room: putS writes every byte of the
// array. The years feed the era date, where 2023 - 2018 gives the two-digit year 05.
struct SampleEstimate {
    QByteArray misNo2 = "A-001", kMei = "kmei", tei1 = "tei1", tei2 = "tei2", tMei = "tmei";
    int yy2 = 2023, wa2 = 2018, mm2 = 12, dd2 = 31;
    int teiCD = 0, tanCD = 0, syaCD = 0, pHyo = 1, jyuKu = 2;
    int yy1 = 2005, mm1 = 12, dd1 = 31;      // version 3's estimate date
    double crDate = 0, edDate = 0, prDate = 0;  // Delphi dates
    int zSyori = 0, zRitsu = 0, zHasu = 0;
    double souKin = 0, kin = 0, genka = 0, zei = 0;
};

struct SampleOffsets {
    int size;
    bool nm8;
    int dates;   // first of the three dates of record 1; 0 none
    int souKin;  // 0 none
    int kin;
};

// The extension includes its dot and is lowercased, so ".NM8" takes the .nm8 layout. Any extension
// not listed falls back to the 346-byte layout without dates or stored total.
inline SampleOffsets sampleOffsets(const QString& ext) {
    const QString e = ext.toLower();
    if (e == ".nm8") return {859, true, 215, 191, 313};
    if (e == ".nm7") return {844, false, 592, 568, 307};
    if (e == ".nm6") return {788, false, 400, 376, 307};
    if (e == ".nm5") return {586, false, 400, 376, 307};
    if (e == ".nm4") return {586, false, 0, 376, 307};
    return {346, false, 0, 0, 179};  // .nm3, .nma, .nem
}

// The cast keeps the low 16 bits, written little-endian, so 2023 becomes the bytes E7 07.
inline void put16(QByteArray& b, int at, int v) { qToLittleEndian<qint16>(static_cast<qint16>(v), b.data() + at); }
inline void put8(QByteArray& b, int at, int v) { b[at] = static_cast<char>(v); }
// Copies the double's eight bytes in the host's own byte order.
inline void putF(QByteArray& b, int at, double v) { std::memcpy(b.data() + at, &v, 8); }
inline void putS(QByteArray& b, int at, const QByteArray& s) { std::memcpy(b.data() + at, s.constData(), static_cast<size_t>(s.size())); }

// `records` of the three header records (1 to 3).
inline QByteArray sampleEstimateFile(const QString& ext, const SampleEstimate& s, int records = 3) {
    // The records start zero-filled, so every field the builder does not write reads back as 0 or
    // empty text.
    const SampleOffsets o = sampleOffsets(ext);
    QByteArray r0(o.size, '\0'), r1(o.size, '\0'), r2(o.size, '\0');
    // The first byte of each record numbers it 0, 1 or 2; a file whose first byte is 3 is read as
    // damaged.
    put8(r0, 0, 0);
    put8(r1, 0, 1);
    put8(r2, 0, 2);
    if (o.nm8) {
        putS(r0, 1, s.misNo2);
        put16(r0, 43, s.yy2); put16(r0, 45, s.wa2); put8(r0, 47, s.mm2); put8(r0, 48, s.dd2);
        put16(r0, 49, s.teiCD); putS(r0, 51, s.tei1); putS(r0, 116, s.tei2); putS(r0, 196, s.kMei);
        put16(r0, 326, s.tanCD); putS(r0, 328, s.tMei); put8(r0, 349, s.pHyo); put16(r0, 352, s.syaCD);
        put8(r1, 16, s.jyuKu); put8(r1, 17, s.zSyori); put16(r1, 18, s.zRitsu); put8(r1, 20, s.zHasu);
    } else {
        putS(r0, 1, s.misNo2);
        put16(r0, 17, s.yy1); put8(r0, 21, s.mm1); put8(r0, 22, s.dd1);
        put16(r0, 27, s.yy2); put16(r0, 29, s.wa2); put8(r0, 31, s.mm2); put8(r0, 32, s.dd2);
        put16(r0, 33, s.teiCD); putS(r0, 35, s.tei1); putS(r0, 99, s.tei2); putS(r0, 177, s.kMei);
        put16(r0, 305, s.tanCD); putS(r0, 307, s.tMei); put8(r0, 327, s.pHyo); put16(r0, 330, s.syaCD);
        put8(r1, 15, s.jyuKu); put8(r1, 16, s.zSyori); put16(r1, 17, s.zRitsu); put8(r1, 19, s.zHasu);
    }
    // Creation, change and print dates are three consecutive Delphi doubles, 8 bytes apart.
    if (o.dates) { putF(r1, o.dates, s.crDate); putF(r1, o.dates + 8, s.edDate); putF(r1, o.dates + 16, s.prDate); }
    if (o.souKin) putF(r1, o.souKin, s.souKin);
    // Record 2 holds the amount at kin, the cost 8 bytes on and the tax 112 bytes on.
    putF(r2, o.kin, s.kin); putF(r2, o.kin + 8, s.genka); putF(r2, o.kin + 112, s.zei);
    // With records below 3 the file is cut after the first one or two records, for short-file
    // cases; any value below 2 still keeps record 0.
    QByteArray file = r0;
    if (records >= 2) file += r1;
    if (records >= 3) file += r2;
    return file;
}

}  // namespace nm::test
