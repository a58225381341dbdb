// Estimate files of versions 7 to 1 (.nm7, .nm6, .nm5, .nm4, .nm3, .nma,
// .nem) written from the formats' field tables, and the damaged variants
// the readers must refuse. One table per record kind gives each field's
// offset in versions 7 to 5; versions 4 and 1 to 3 move and drop fields by
// the few rules of olderOffset; the versions' other differences are the
// rules below.
#pragma once

#include "samples/sample_model.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace nm::samples {

// V3 is the version 3 variant (.nm3); V2 (.nma) and V1 (.nem) the older
// variant, without the own-company code, order destinations and memo.
enum class SampleVersion { V7, V6, V5, V4, V3, V2, V1 };
// Versions 1 to 4 keep the window's grid columns instead of grid rows.
inline bool keepsWindowGrid(SampleVersion v) { return v >= SampleVersion::V4; }
inline bool versions1to3(SampleVersion v) { return v >= SampleVersion::V3; }

struct SampleFormat {
    SampleVersion version;
    const char* extension;  // "nm7"
    int recordSize;
    int versionCode;
    int itemsPerRecord;
    int repNameWidth;
};
const SampleFormat& sampleFormat(SampleVersion version);

// The file the version's writer writes for the estimate.
QByteArray legacyBytes(const SampleModel& model, SampleVersion version);

// What the tables hold after the version's file of the estimate is read:
// the columns the version lacks null (numbers 0 where its reader sets
// them), memo page 1 and the memo tab captions only in version 7, the
// tree switch and display pattern not in version 5, the grid columns the
// version carries (numbered again per print kind). Versions 1 to 4 carry
// the print kind 1 columns as the window's grid, which the reader hands
// back and M7Grid does not keep: `grid` then lists them as read.
SampleModel readBack(const SampleModel& model, SampleVersion version);

// One field of a fixed record, as the formats' tables give it.
enum class FieldType { Text, I8, U8, I16, U16, I32, F64, Date, Bool, Char };
struct SampleField {
    const char* name;
    int width;
    FieldType type;
    bool textNumber = false;  // a text column that holds the number
    std::array<int, 3> offsets = {-1, -1, -1};  // versions 7, 6, 5; -1: absent
    int kind = 0;  // the record kind, for the rules of the older versions
    int offset(SampleVersion v) const;
    int widthIn(SampleVersion v) const;
};
// The fields of records 0, 1, 2 (header), 3 (line) and 4 (item slot 0;
// slot s lies s * width further), of every version.
const std::vector<SampleField>& headerFields(int kind);
const std::vector<SampleField>& lineFields();
const std::vector<SampleField>& itemFields();

struct SampleFile {
    QString name;       // file name, e.g. "small.nm7"
    QByteArray bytes;
};
// small, empty, zero bytes, cut to one byte over a record, cut short, out
// of order; `large` adds the large sample (under 200 items in versions 1
// to 5).
std::vector<SampleFile> legacySamples(SampleVersion version, bool large);

}  // namespace nm::samples
