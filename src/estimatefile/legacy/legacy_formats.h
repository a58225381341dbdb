// The estimate files of versions 7 to 1 (.nm7, .nm6, .nm5, .nm4, and .nm3,
// .nma, .nem for versions 3 to 1): flat sequences of fixed-size records
// without a file header, byte 0 the record kind. The versions differ in
// record size, where their fields lie and which they lack
// (versioned_layouts.h), and in a few rules, which each format states here
// as data; one reader and one writer walk them.
#pragma once

#include "estimatefile/records/chunk_records.h"
#include "estimatefile/records/versioned_layouts.h"

#include <QString>
#include <QStringList>

namespace nm {
struct LineKinds;
}

namespace nm::legacy {

// Record kinds, the same in every version.
inline constexpr quint8 kHeader0 = 0;
inline constexpr quint8 kHeader1 = 1;
inline constexpr quint8 kHeader2 = 2;
inline constexpr quint8 kLine = 3;
inline constexpr quint8 kItems = 4;
inline constexpr quint8 kGrid = 5;
inline constexpr quint8 kMemo = 6;
inline constexpr quint8 kLongText = 7;
inline constexpr quint8 kChunk = 8;

inline constexpr int kGridColumnsPerRecord = 17;
inline constexpr int kLongTextsPerRecord = 2;
inline constexpr int kMemoPieceBytes = 344;  // memo bytes a writer puts in one record
inline constexpr int kReportPatterns = 10;
inline constexpr char kLongTextColumn[] = "fURL";

struct LegacyFormat {
    FileVersion version;
    QString extension;         // ".nm7"
    int recordSize;
    int versionCode;           // written in record 2
    QString notThisVersion;    // the box for a size that is not whole records
    ChunkFormat chunks;
    int itemsPerRecord;
    int repNameWidth;          // bytes of a layout name in records 1 and 2
    bool memoPages;            // pieces carry their page (0 and 1); else page 0 alone, no page byte
    QStringList layoutExtensions;  // an embedded layout: the first that exists
    // Grid columns written: the fields this version lacks are left out;
    // lastGridKind > 0 ends the walk at a greater print kind, and with
    // kind3Copy the kind-1 columns are written again as kind 3 when the
    // header's print kind is 3.
    bool gridWithoutNewExpenses;
    bool gridWithoutNewLineFields;
    int lastGridKind;
    bool kind3Copy;
    // Versions 1 to 4: the grid records hold the columns of the window's
    // detail grid as shown (no print kind), which the reader hands back.
    bool gridFromWindow;
    QStringList gridLeavesOut;  // columns never written, besides the filters
    int lastLineKind;          // > 0: lines of a greater kind are left out
    int repNamePatterns;       // the print patterns whose layout names it keeps
    int memoEnd;               // a memo piece is read up to this byte
    bool memoRecords;          // false: the memo is not written
    bool media;                // pictures, long texts and embedded layouts
    QStringList headerZeros;   // header numbers the reader sets to 0
    int kakeCodeLimit;         // > 0: fKake written only for codes above it
    bool lineNumbersZero;      // numeric line columns the record lacks read as 0
    bool itemNumbersZero;      // the same for construction items
    RecordLayout header0, header1, header2, line, items, grid, memo, longText;

    // Record (1 or 2) and offset of the layout name of print pattern n (1-10).
    int repNameRecord(int pattern) const { return pattern <= 6 ? kHeader1 : kHeader2; }
    int repNameOffset(int pattern) const {
        return pattern <= 6 ? 20 + repNameWidth * (pattern - 1) : 458 + repNameWidth * (pattern - 7);
    }
    // True when the version writes a grid column showing `field`.
    bool gridKeeps(const QString& field) const;
    // The line kinds the version leaves out (after lastLineKind).
    LineKinds leftOutLineKinds() const;
};

const LegacyFormat& nm7Format();
const LegacyFormat& nm6Format();
const LegacyFormat& nm5Format();
const LegacyFormat& nm4Format();
// Versions 1 to 3: the version 3 variant, read for every name; the older
// variant, without the own-company code, order destinations and memo, is
// written for names ending exactly in ".nma" or ".nem".
const LegacyFormat& nm3Format();
const LegacyFormat& nm3OlderFormat();
// The format SaveMisFile3 writes under `fileName`.
const LegacyFormat& nm3FormatFor(const QString& fileName);

}  // namespace nm::legacy
