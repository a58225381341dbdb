// THinSetRec and its transfer to and from the set table; see set_item_record.h.
#include "app/calc/set_item_record.h"

#include "app/data_module.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace nm {

namespace {

template <typename T>
void put(QByteArray& bytes, int offset, T value) {
    // Stores value little-endian at offset; the caller keeps offset plus the size of T within the
    // array.
    qToLittleEndian(value, bytes.data() + offset);
}

template <typename T>
T get(const QByteArray& bytes, qsizetype offset) {
    // Reads a T little-endian from offset; HinSetRecFromBytes has checked the 32 bytes are
    // present.
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// A Float multiplier as the record's 16-bit whole number: nearest, ties to
// even; values beyond the 16-bit range are held at its ends.
int16_t wholeMultiplier(double value) {
    // Under the default rounding mode this rounds to nearest with ties to even: 2.5 gives 2, 3.5
    // gives 4.
    const double whole = std::nearbyint(value);
    // Clamping before the cast keeps large values in range, so 40000.7 gives 32767 and -50000
    // gives -32768.
    return static_cast<int16_t>(std::clamp(whole, -32768.0, 32767.0));
}

}  // namespace

QByteArray HinSetRecBytes(const THinSetRec& rec) {
    // The array starts zero-filled, so the padding at bytes 2, 10, 18 and 30 stays zero.
    QByteArray bytes(kHinSetRecSize, '\0');
    put<int16_t>(bytes, 0, rec.tag);
    put<int32_t>(bytes, 4, rec.fCD);
    put<int16_t>(bytes, 8, rec.fGyo);
    put<int32_t>(bytes, 12, rec.fHinCD);
    put<int16_t>(bytes, 16, rec.fBai);
    put<int32_t>(bytes, 20, rec.foCD);
    put<int32_t>(bytes, 24, rec.foHinCD);
    put<int16_t>(bytes, 28, rec.fKu1);
    return bytes;
}

bool HinSetRecFromBytes(const QByteArray& bytes, qsizetype offset, THinSetRec& rec) {
    // Checked before any read, so rec stays untouched on failure; a 64-byte array accepts offsets
    // 0 to 32.
    if (offset < 0 || bytes.size() - offset < kHinSetRecSize) return false;
    rec.tag = get<int16_t>(bytes, offset + 0);
    rec.fCD = get<int32_t>(bytes, offset + 4);
    rec.fGyo = get<int16_t>(bytes, offset + 8);
    rec.fHinCD = get<int32_t>(bytes, offset + 12);
    rec.fBai = get<int16_t>(bytes, offset + 16);
    rec.foCD = get<int32_t>(bytes, offset + 20);
    rec.foHinCD = get<int32_t>(bytes, offset + 24);
    rec.fKu1 = get<int16_t>(bytes, offset + 28);
    return true;
}

void GetHinSetRec(TFrmDbm& dbm, THinSetRec& rec) {
    db::Table& set = dbm.TblSet;
    rec.fCD = set.FieldByName(QStringLiteral("fCD")).AsInteger();
    // The cast keeps the low 16 bits of the integer.
    rec.fGyo = static_cast<int16_t>(set.FieldByName(QStringLiteral("fGyo")).AsInteger());
    rec.fHinCD = set.FieldByName(QStringLiteral("fHinCD")).AsInteger();
    const db::Field& bai = set.FieldByName(QStringLiteral("fbai"));
    // An empty multiplier reads as 1; 2.5 becomes 2.
    rec.fBai = bai.IsNull() ? int16_t(1) : wholeMultiplier(bai.AsFloat());
    rec.foCD = set.FieldByName(QStringLiteral("foCD")).AsInteger();
    rec.foHinCD = set.FieldByName(QStringLiteral("foHinCD")).AsInteger();
    rec.fKu1 = static_cast<int16_t>(set.FieldByName(QStringLiteral("fKu1")).AsInteger());
}

void SetHinSetRec(TFrmDbm& dbm, const THinSetRec& rec, bool withCode) {
    db::Table& set = dbm.TblSet;
    // With withCode false, the row keeps its own fCD.
    if (withCode) set.FieldByName(QStringLiteral("fCD")).SetAsInteger(rec.fCD);
    set.FieldByName(QStringLiteral("fGyo")).SetAsInteger(rec.fGyo);
    set.FieldByName(QStringLiteral("fHinCD")).SetAsInteger(rec.fHinCD);
    // The whole-number multiplier is written back as a Float.
    set.FieldByName(QStringLiteral("fbai")).SetAsFloat(rec.fBai);
    set.FieldByName(QStringLiteral("foCD")).SetAsInteger(rec.foCD);
    set.FieldByName(QStringLiteral("foHinCD")).SetAsInteger(rec.foHinCD);
    set.FieldByName(QStringLiteral("fKu1")).SetAsInteger(rec.fKu1);
}

}  // namespace nm
