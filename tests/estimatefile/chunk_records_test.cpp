// The chunk codec over every format that carries chunk records: pictures
// and embedded layout files cut into records and read back, the boundaries
// of 451 bytes and of a layout's first chunk, and damaged streams, whose
// size fields are never followed.
#include "estimatefile/records/chunk_records.h"
#include "platform/cp932.h"
#include "samples/nm7_sample.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace nm;

namespace chunktest {

// Pairs each format with its file extension, which only names the failing format in the trace.
struct Format {
    const char* file;
    ChunkFormat format;
};
const Format kFormats[] = {{".nm8", kNm8Chunks}, {".nm7", kNm7Chunks}, {".nm6", kNm6Chunks}, {".nm5", kNm5Chunks},
                           {".nm4", kNm4Chunks}, {".gd3", kGd3Chunks}, {".gd2", kGd2Chunks}};

// Builds a repeatable byte pattern: byte i is (i * 31 + seed) & 0xFF, so bytesOf(3) starts 3, 34,
// 65. Layouts pass their size as seed, so no two files carry the same bytes.
QByteArray bytesOf(int n, int seed = 3) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

// A record of another kind, so that streams are found between records.
QByteArray otherRecord(const ChunkFormat& f) { return QByteArray(f.recordSize, char(3)); }

// Sizes against record counts: an empty picture gives no record, 451 bytes still fit one, 452 need
// two, and 2000 bytes need five, since 2000 / 451 is about 4.4.
TEST(ChunkRecords, PicturesAndLayoutsRoundTripInEveryFormat) {
    for (const auto& [extension, f] : kFormats) {
        SCOPED_TRACE(extension);
        for (const auto& [size, records] : {std::pair{0, 0}, {1, 1}, {451, 1}, {452, 2}, {2000, 5}}) {
            const QByteArray chunks = pictureChunks(f, bytesOf(size));
            ASSERT_EQ(chunks.size(), qsizetype(records) * f.recordSize) << size;
            if (records == 0) continue;
            // The first record starts with the format's chunk kind, then the tag jpg padded with
            // zero bytes to tagWidth. It holds the picture's whole size as a little-endian 32-bit
            // number at sizeOffset.
            EXPECT_EQ(quint8(chunks[0]), f.chunkKind);
            EXPECT_EQ(chunks.mid(1, f.tagWidth), QByteArray("jpg").leftJustified(f.tagWidth, '\0'));
            EXPECT_EQ(qFromLittleEndian<qint32>(chunks.constData() + f.sizeOffset), size);
            // Records of another kind around the chunks mean readPicture must start at record 1
            // and stop at the picture's end, reporting how many records it used.
            const QByteArray in = otherRecord(f) + chunks + otherRecord(f);
            const auto read = readPicture(f, in, 1);
            ASSERT_TRUE(read) << size;
            EXPECT_EQ(read->bytes, bytesOf(size));
            EXPECT_EQ(read->records, records);
        }
        // A name of L bytes leaves 450 - L file bytes in the first chunk.
        const QString name = QStringLiteral("見積書ソ.rp6");
        // In CP932 each of the four full-width characters takes two bytes and .rp6 takes four, so
        // the name is 12 bytes and room is 438.
        const int room = 450 - int(cp932::encode(name).size());
        QByteArray file = otherRecord(f);
        // room fills the first chunk exactly, room + 1 spills into a second, and room + 452 needs
        // a third, because each later record holds 451.
        for (const auto& [size, records] : {std::pair{room, 1}, {room + 1, 2}, {room + 452, 3}}) {
            const auto chunks = layoutChunks(f, name, bytesOf(size, size));
            ASSERT_TRUE(chunks);
            EXPECT_EQ(chunks->size(), qsizetype(records) * f.recordSize) << size;
            // Each layout is followed by a picture and another record, so the scan must step over
            // pictures to find the next layout.
            file += *chunks + pictureChunks(f, bytesOf(500)) + otherRecord(f);
        }
        const EmbeddedLayouts read = embeddedFiles(f, file);
        // skipped names the streams passed over as damaged; here there are none.
        EXPECT_TRUE(read.skipped.empty());
        const auto& files = read.files;
        ASSERT_EQ(files.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const int size = room + (i == 0 ? 0 : i == 1 ? 1 : 452);
            EXPECT_EQ(files[size_t(i)].name, name);
            EXPECT_EQ(files[size_t(i)].bytes, bytesOf(size, size));
        }
        // An empty file still gives a chunk value, but it holds no record.
        EXPECT_EQ(layoutChunks(f, name, {})->size(), 0);
    }
}

TEST(ChunkRecords, TheSampleFilesLayoutIsFoundWhole) {
    const samples::SampleModel m = samples::smallModel();
    const EmbeddedLayouts read = embeddedFiles(kNm7Chunks, samples::nm7Bytes(m));
    EXPECT_TRUE(read.skipped.empty());
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].name, m.layouts[0].name);
    EXPECT_EQ(read.files[0].bytes, m.layouts[0].bytes);
}

// Refused names include the empty name, dot and dot-dot, either separator, a drive colon, a
// control character and 256 characters; 255 characters are still stored.
TEST(ChunkRecords, NamesThatCannotBeStored) {
    for (const QString& name : {QString(), QString("."), QString(".."), QString("a/b.rp6"), QString("a\\b.rp6"),
                                QString("../b.rp6"), QString("c:x.rp6"), QString("a\x01.rp6"), QString(256, 'n'),
                                QString("𠮷.rp6")})
        EXPECT_FALSE(layoutChunks(kNm7Chunks, name, "x")) << name.toStdString();
    // Dots elsewhere are part of a plain name.
    for (const QString& name : {QString(255, 'n'), QString("..rp6"), QString("表..x.rp5"), QString("a..")})
        EXPECT_TRUE(layoutChunks(kNm7Chunks, name, "x")) << name.toStdString();
}

TEST(ChunkRecords, DamagedStreams) {
    const ChunkFormat& f = kNm7Chunks;
    // With the 5-byte name, 445 file bytes fit the first record, and the other 555 need two more
    // records of 451.
    const QByteArray layout = *layoutChunks(f, "a.rp6", bytesOf(1000));  // 3 records
    // Overwrites the total in the first record only.
    auto withTotal = [&](qint32 total) {
        QByteArray b = layout;
        qToLittleEndian(total, b.data() + f.sizeOffset);
        return b;
    };
    // Rewrites the length byte and the name in place. The rest of the record, including any old
    // name bytes past the new length, is left as it was.
    auto withName = [&](const QByteArray& name) {
        QByteArray b = layout;
        b[f.dataOffset] = char(name.size());
        std::memcpy(b.data() + f.dataOffset + 1, name.constData(), size_t(name.size()));
        return b;
    };
    // Each damaged stream is passed over under its name; a good layout
    // after it is still found whole.
    const QByteArray good = *layoutChunks(f, "good.rp6", bytesOf(600));
    struct Case {
        const char* what;
        QByteArray bytes;
        QString skipped;
    };
    const Case cases[] = {
        {"total 0x7FFFFFFF", withTotal(0x7FFFFFFF), "a.rp6"},
        {"total below 0", withTotal(-1), "a.rp6"},
        {"total beyond the file", withTotal(5000), "a.rp6"},
        {"a later chunk of another total", [&] {
             QByteArray b = layout;
             qToLittleEndian(qint32(999), b.data() + 2 * f.recordSize + f.sizeOffset);
             return b;
         }(), "a.rp6"},
        {"a chunk missing", layout.left(2 * f.recordSize), "a.rp6"},
        {"a chunk missing behind records of other kinds", layout.left(2 * f.recordSize) + otherRecord(f), "a.rp6"},
        {"name length 0", withName({}), ""},
        {"a separator", withName("a/b"), "a/b"},
        {"the yen sign", withName("a\\b"), "a\\b"},
        {"..", withName(".."), ".."},
        {"a drive", withName("c:"), "c:"},
        {"a control character", withName("a\tb"), "a\tb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EmbeddedLayouts read = embeddedFiles(f, c.bytes + good);
        // Only the first skipped entry is checked against the damaged stream's name.
        ASSERT_FALSE(read.skipped.empty());
        EXPECT_EQ(read.skipped.front(), c.skipped);
        ASSERT_EQ(read.files.size(), 1u);
        EXPECT_EQ(read.files[0].name, "good.rp6");
        EXPECT_EQ(read.files[0].bytes, bytesOf(600));
    }
    // The bytes after the last whole record are not read.
    EXPECT_EQ(embeddedFiles(f, layout + otherRecord(f).left(100)).files.size(), 1u);
    // Three cases give no picture: a negative total, a picture cut to the first of its two
    // records, and a start at record 2, which lies past both records.
    QByteArray picture = pictureChunks(f, bytesOf(900));
    qToLittleEndian(qint32(-5), picture.data() + f.sizeOffset);
    EXPECT_FALSE(readPicture(f, picture, 0));
    EXPECT_FALSE(readPicture(f, pictureChunks(f, bytesOf(900)).left(f.recordSize), 0));
    EXPECT_FALSE(readPicture(f, pictureChunks(f, bytesOf(900)), 2));
}

}  // namespace chunktest
