// The record layouts of the partner products' estimate files: ガルダン's files
// (version 1, ".gd1", 514-byte records) and ペルカ's file (".pk1", 546-byte
// records). Both are flat sequences of fixed-size records without a file
// header, byte 0 the record kind, written in the order of the kinds below.
//
// A format is data: its record size, one layout per record kind and the
// few rules in which the formats differ. The writer and the reader walk a
// format; a later version of a format is a new ForeignFormat built from the
// layouts of the one before it.
#pragma once

#include "estimatefile/record_layout.h"

#include <QString>

namespace nm::foreign {

// Record kinds.
inline constexpr quint8 kHeader0 = 0;
inline constexpr quint8 kHeader1 = 1;
inline constexpr quint8 kHeader2 = 2;
inline constexpr quint8 kLine = 3;
inline constexpr quint8 kItems = 4;
inline constexpr quint8 kGrid = 5;
inline constexpr quint8 kMemo = 6;

// Values of the records that are no column of the source table. The line's
// call of a construction item and its rate name carry the names of the
// import columns that take them (fCKouNo, fBuMei); the writer fills them
// from the line code and from fKaMei0.
inline constexpr char kVersionValue[] = "version";
inline constexpr char kCallColumn[] = "fCKouNo";
inline constexpr char kRateNameColumn[] = "fBuMei";
inline constexpr char kRateNameSource[] = "fKaMei0";

// The largest line code that calls a construction item (codes 1 to 999).
inline constexpr int kLargestCall = 999;

struct ForeignFormat {
    const char* title;  // for messages and tests
    int recordSize;  // the version code is a fixed field (kVersionValue) of a header layout
    const RecordLayout* header0;
    const RecordLayout* header1;
    const RecordLayout* header2;
    const RecordLayout* line;
    const RecordLayout* items;  // items->slotCount items per record
    // Grid columns (fFldName, fWidth, fRead, fCColor, fFColor, fTAlign);
    // grid->slotCount columns per record.
    const RecordLayout* grid;
    bool (*writesGridColumn)(const QString& fieldName);
    int memoOffset;       // the memo text of a memo record
    int memoPieceBytes;   // written per record
    int memoReadBytes;    // read per record, up to the first zero byte
    int repNameOffset;    // header record 2: the report names of slots 1 to repNameSlots
    int repNameWidth;
    int repNameSlots;
    // Lines of a kind from..to (payment lines) are not written.
    int skippedLineKindFrom, skippedLineKindTo;
    // A tax mode (fZSyori) above 2 is written as 1.
    bool taxModeAboveTwoAsOne;
};

// ガルダン version 1.
const ForeignFormat& galdanV1();
// ペルカ.
const ForeignFormat& pk1();

}  // namespace nm::foreign
