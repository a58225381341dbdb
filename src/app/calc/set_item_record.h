// One row of the item master's set table M9HINSET.DB as a fixed 32-byte
// record, THinSetRec. The item-set editors move rows between the table and
// memory with GetHinSetRec / SetHinSetRec and keep undo files that are plain
// sequences of these records, so the byte layout below is a file format:
//
//   offset size field    type
//        0    2 tag      int16  owned by the caller (the editors' undo step)
//        2    2          padding (zero)
//        4    4 fCD      int32  set item code
//        8    2 fGyo     int16  row of the component within the set
//       10    2          padding
//       12    4 fHinCD   int32  component item code
//       16    2 fBai     int16  multiplier as a whole number
//       18    2          padding
//       20    4 foCD     int32  second set item code, carried unchanged
//       24    4 foHinCD  int32  second component code, carried unchanged
//       28    2 fKu1     int16  class of the row, carried unchanged
//       30    2          padding
//
// All integers little-endian.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace nm {

class TFrmDbm;

struct THinSetRec {
    int16_t tag = 0;
    int32_t fCD = 0;
    int16_t fGyo = 0;
    int32_t fHinCD = 0;
    int16_t fBai = 0;
    int32_t foCD = 0;
    int32_t foHinCD = 0;
    int16_t fKu1 = 0;

    friend bool operator==(const THinSetRec&, const THinSetRec&) = default;
};

inline constexpr int kHinSetRecSize = 32;

// The record's 32 bytes as an undo file holds them (padding zero).
QByteArray HinSetRecBytes(const THinSetRec& rec);
// The record held in the 32 bytes at `offset` of `bytes`; false (and `rec`
// untouched) when fewer than 32 bytes are left there.
bool HinSetRecFromBytes(const QByteArray& bytes, qsizetype offset, THinSetRec& rec);

// Fills `rec` from the current row of dbm.TblSet: the codes, row and class as
// integers, the multiplier rounded to a whole number (ties to even; 1 when
// the column is empty). The tag is left as it was.
void GetHinSetRec(TFrmDbm& dbm, THinSetRec& rec);

// Writes `rec` into the current row of dbm.TblSet, which the caller has in
// insert or edit state and posts: fCD only when `withCode` is true, then the
// row, component, multiplier, second codes and class.
void SetHinSetRec(TFrmDbm& dbm, const THinSetRec& rec, bool withCode);

}  // namespace nm
