// Estimate files that carry layout files, for every file version that
// carries them (.nm8 down to .nm4, .gd3, .gd2), built from the chunk
// records' table alone: the records of an embedded file, single picture
// records and records of other kinds to stand between them, after the
// header records of each version's empty sample.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace nm::samples {

struct LayoutCarrier {
    const char* extension;  // ".nm7"
    int recordSize;
    int chunkKind;
    int tagWidth;    // the tag from byte 1
    int sizeOffset;  // the stream's total size
    int dataOffset;  // 451 payload bytes
};
const std::vector<LayoutCarrier>& layoutCarriers();

// The records of an embedded file named by the CP932 bytes `name`, one
// entry per record: the name's length and the name, then the file's bytes
// 451 to a record.
std::vector<QByteArray> layoutRecords(const LayoutCarrier& carrier, const QByteArray& name, const QByteArray& bytes);
// One chunk record tagged "jpg" of a picture of `total` bytes.
QByteArray pictureRecord(const LayoutCarrier& carrier, int total);
// A record of another kind, all its other bytes distinct from zero.
QByteArray otherRecord(const LayoutCarrier& carrier, int kind);
// The header records of the version's empty estimate (.nm4 as .nm5; .nm8
// with records of kinds 0 to 2 alone).
QByteArray carrierHead(const LayoutCarrier& carrier);

}  // namespace nm::samples
