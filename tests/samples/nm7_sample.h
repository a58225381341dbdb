// Version 7 estimate files (.nm7, 844-byte records) written from the
// format's field tables, and the damaged variants the reader must refuse.
#pragma once

#include "samples/sample_model.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace nm::samples {

inline constexpr int kNm7RecordSize = 844;

// The file SaveMisFile7 writes for the estimate.
QByteArray nm7Bytes(const SampleModel& model);

// One field of a fixed record, as the format's table gives it.
enum class FieldType { Text, I8, U8, I16, U16, I32, F64, Date, Bool, Char };
struct FieldSpec {
    const char* name;
    int offset;
    int width;
    FieldType type;
    bool textNumber = false;  // a text column that holds the number
};
// The fields of records 0, 1, 2 (header), 3 (line) and 4 (item slot 0; slot s
// lies s * width further).
const std::vector<FieldSpec>& nm7HeaderFields(int kind);
const std::vector<FieldSpec>& nm7LineFields();
const std::vector<FieldSpec>& nm7ItemFields();

struct SampleFile {
    QString name;       // file name, e.g. "small.nm7"
    QByteArray bytes;
};
// small, empty, zero bytes, cut short (845 bytes), out of order; `large` adds
// the large sample.
std::vector<SampleFile> nm7Samples(bool large);

}  // namespace nm::samples
