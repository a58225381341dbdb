// The record layouts of the partner products' estimate files: ガルダン's files
// (version 1, ".gd1", 514-byte records; version 2, ".gd2", 539-byte
// records; version 3, ".gd3", 729-byte records) and ペルカ's file (".pk1", 546-byte records). Both are flat sequences of fixed-size records without a file
// header, byte 0 the record kind, written in the order of the kinds below.
//
// A format is data: its record size, one layout per record kind and the
// few rules in which the formats differ. The writer and the reader walk a
// format; a later version of a format is a new ForeignFormat built from the
// layouts of the one before it.
#pragma once

#include "estimatefile/records/chunk_records.h"
#include "estimatefile/records/record_layout.h"

#include <QString>
#include <QStringList>

namespace nm::foreign {

// Record kinds.
inline constexpr quint8 kHeader0 = 0;
inline constexpr quint8 kHeader1 = 1;
inline constexpr quint8 kHeader2 = 2;
inline constexpr quint8 kLine = 3;
inline constexpr quint8 kItems = 4;
inline constexpr quint8 kGrid = 5;
inline constexpr quint8 kMemo = 6;
// Version 2 on: long texts and chunks ("jpg", "ren", "rep").
inline constexpr quint8 kLongText = 10;
inline constexpr quint8 kChunk = 11;

// Values of the records that are no column of the source table. The line's
// call of a construction item and its rate name carry the names of the
// import columns that take them (fCKouNo, fBuMei); the writer fills them
// from the line code and from fKaMei0.
inline constexpr char kVersionValue[] = "version";
inline constexpr char kCallColumn[] = "fCKouNo";
inline constexpr char kRateNameColumn[] = "fBuMei";
inline constexpr char kRateNameSource[] = "fKaMei0";
// The long texts carry this column; the report names travel in chunks of
// this tag.
inline constexpr char kLongTextColumn[] = "fURL";
inline constexpr char kRepNameTag[] = "ren";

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

    // Version 2 on: pictures, long texts, report names and layout files in
    // chunk records (nullptr: none of them). With chunks the report names
    // travel in "ren" records instead of header record 2 (repNameSlots 0).
    const ChunkFormat* chunks = nullptr;
    const RecordLayout* longText = nullptr;  // two fURL texts per record
    int chunkSlots = 0;                      // print slots 1..chunkSlots named in "ren" and embedded
    const QStringList* layoutExtensions = nullptr;  // in order of preference
    // A file whose name begins with "~=" (a backup copy) leaves fPass unset.
    bool backupCopyKeepsNoPath = false;
    // Memo pages 0 to memoPages - 1; with more than one page each memo
    // record carries its page number in the byte at memoPageOffset.
    int memoPages = 1;
    int memoPageOffset = -1;
};

// The name under which the format's grid keeps the window's column
// `fieldName`: the rate name column (fKaMei0) goes under the rate name
// field of a format that has one, as its reader takes it back. Empty when
// the format's grid does not know the column.
QString gridFieldName(const ForeignFormat& format, const QString& fieldName);

// ガルダン version 1.
const ForeignFormat& galdanV1();
// ガルダン version 2.
const ForeignFormat& galdanV2();
// ガルダン version 3.
const ForeignFormat& galdanV3();
// ペルカ.
const ForeignFormat& pk1();

}  // namespace nm::foreign
