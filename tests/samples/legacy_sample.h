// Estimate files of versions 7, 6 and 5 (.nm7, .nm6, .nm5) written from
// the formats' field tables, and the damaged variants the readers must
// refuse. One table per record kind gives each field's offset in every
// version; the versions' other differences are the few rules below.
#pragma once

#include "samples/sample_model.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace nm::samples {

enum class SampleVersion { V7, V6, V5 };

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
// version carries (numbered again per print kind).
SampleModel readBack(const SampleModel& model, SampleVersion version);

// One field of a fixed record, as the formats' tables give it.
enum class FieldType { Text, I8, U8, I16, U16, I32, F64, Date, Bool, Char };
struct FieldSpec {
    const char* name;
    int width;
    FieldType type;
    bool textNumber = false;  // a text column that holds the number
    std::array<int, 3> offsets = {-1, -1, -1};  // versions 7, 6, 5; -1: absent
    int offset(SampleVersion v) const { return offsets[static_cast<size_t>(v)]; }
};
// The fields of records 0, 1, 2 (header), 3 (line) and 4 (item slot 0;
// slot s lies s * width further), of every version.
const std::vector<FieldSpec>& headerFields(int kind);
const std::vector<FieldSpec>& lineFields();
const std::vector<FieldSpec>& itemFields();

struct SampleFile {
    QString name;       // file name, e.g. "small.nm7"
    QByteArray bytes;
};
// small, empty, zero bytes, cut to one byte over a record, cut short, out
// of order; `large` adds the large sample (under 200 items in version 5).
std::vector<SampleFile> legacySamples(SampleVersion version, bool large);

}  // namespace nm::samples
