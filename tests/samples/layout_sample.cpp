/*
 * Builds the records of estimate files that carry layout files, for each carrier version's chunk
 * table. One helper fills a zeroed record with a chunk kind, a tag, a little-endian total and a
 * payload piece. The public functions use it to cut an embedded file into records and to make
 * single picture records. They also make filler records of other kinds and take each version's
 * header records from the legacy and foreign writers.
 */
#include "samples/layout_sample.h"

#include "samples/foreign_sample.h"
#include "samples/legacy_sample.h"

#include <QtEndian>

#include <cstring>

namespace nm::samples {

namespace {

// Payload bytes a chunk record carries; a stream's last record holds the rest and stays zero past
// it.
constexpr int kPayload = 451;

// The tag is copied without its terminator, which the zero fill supplies, and `total` goes in as a
// little-endian 32-bit count.
QByteArray chunk(const LayoutCarrier& c, const char* tag, int total, const QByteArray& piece) {
    QByteArray r(c.recordSize, '\0');
    r[0] = char(c.chunkKind);
    std::memcpy(r.data() + 1, tag, std::strlen(tag));
    qToLittleEndian(qint32(total), r.data() + c.sizeOffset);
    std::memcpy(r.data() + c.dataOffset, piece.constData(), size_t(piece.size()));
    return r;
}

}  // namespace

// Each entry gives, in field order: extension, record size, chunk kind, tag width, size offset,
// data offset.
const std::vector<LayoutCarrier>& layoutCarriers() {
    static const std::vector<LayoutCarrier> carriers = {
        {".nm8", 859, 8, 5, 6, 10}, {".nm7", 844, 8, 4, 5, 9}, {".nm6", 788, 8, 4, 5, 9}, {".nm5", 586, 8, 4, 5, 9},
        {".nm4", 586, 8, 4, 5, 9},  {".gd3", 729, 11, 4, 5, 9}, {".gd2", 539, 11, 4, 5, 9},
    };
    return carriers;
}

// Every record states the file's size, not the stream's: a 5-byte name and 900 bytes make 906
// stream bytes in records of 451, 451 and 4, each stating 900.
std::vector<QByteArray> layoutRecords(const LayoutCarrier& c, const QByteArray& name, const QByteArray& bytes) {
    const QByteArray stream = char(name.size()) + name + bytes;
    std::vector<QByteArray> records;
    for (qsizetype at = 0; at < stream.size(); at += kPayload)
        records.push_back(chunk(c, "rep", int(bytes.size()), stream.mid(at, kPayload)));
    return records;
}

// `total` is written as given, whatever the 451 payload bytes.
QByteArray pictureRecord(const LayoutCarrier& c, int total) {
    return chunk(c, "jpg", total, QByteArray(kPayload, char(0x5C)));
}

QByteArray otherRecord(const LayoutCarrier& c, int kind) {
    QByteArray r(c.recordSize, char(0x72));  // 'r': a "rep" nowhere but where it is meant
    r[0] = char(kind);
    return r;
}

// Any extension not matched below, of the table only .nm8, gets three zeroed records of kinds 0 to
// 2.
QByteArray carrierHead(const LayoutCarrier& c) {
    const QByteArray extension(c.extension);
    if (extension == ".nm7") return legacyBytes(emptyModel(), SampleVersion::V7);
    if (extension == ".nm6") return legacyBytes(emptyModel(), SampleVersion::V6);
    if (extension == ".nm5" || extension == ".nm4") return legacyBytes(emptyModel(), SampleVersion::V5);
    if (extension == ".gd3") return gd3Bytes(foreignEmptyModel(Product::Galdan3));
    if (extension == ".gd2") return gd2Bytes(foreignEmptyModel(Product::Galdan2));
    QByteArray head;
    for (int kind = 0; kind < 3; ++kind) {
        QByteArray r(c.recordSize, '\0');
        r[0] = char(kind);
        head += r;
    }
    return head;
}

}  // namespace nm::samples
