// Chunk records: the pictures of detail lines ("jpg") and the layout files
// an estimate file carries ("rep"), cut into pieces of 451 bytes, one piece
// per record, in the estimate files of versions 4 to 8 and the sibling
// product's files of versions 2 and 3. The formats differ only in record
// size, kind byte and where the tag, total size and payload lie.
//
// Reading never trusts a size field: a stream must fit in the records that
// follow it, every piece must carry the same tag and total, and an embedded
// file's name must be a plain file name. A picture that breaks these rules
// is damage (nullopt); an embedded layout that does is passed over alone.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace nm {

struct ChunkFormat {
    int recordSize;
    quint8 chunkKind;
    quint8 longTextKind;
    int tagWidth;    // the tag from byte 1
    int sizeOffset;  // signed 32-bit total size of the stream
    int dataOffset;  // 451 payload bytes
};

inline constexpr ChunkFormat kNm8Chunks{859, 8, 7, 5, 6, 10};
inline constexpr ChunkFormat kNm7Chunks{844, 8, 7, 4, 5, 9};
inline constexpr ChunkFormat kNm6Chunks{788, 8, 7, 4, 5, 9};
inline constexpr ChunkFormat kNm5Chunks{586, 8, 7, 4, 5, 9};
inline constexpr ChunkFormat kNm4Chunks{586, 8, 7, 4, 5, 9};
inline constexpr ChunkFormat kGd3Chunks{729, 11, 10, 4, 5, 9};
inline constexpr ChunkFormat kGd2Chunks{539, 11, 10, 4, 5, 9};

inline constexpr int kChunkPayloadBytes = 451;
inline constexpr char kChunkTagPicture[] = "jpg";
inline constexpr char kChunkTagLayout[] = "rep";

// The records of a picture; none for an empty picture.
QByteArray pictureChunks(const ChunkFormat& format, const QByteArray& picture);
// The records of a layout file named `name` (without folder); none for an
// empty file. nullopt when the name cannot be stored: not a plain file name,
// or not 1 to 255 bytes in CP932.
std::optional<QByteArray> layoutChunks(const ChunkFormat& format, const QString& name, const QByteArray& bytes);

// A stream read from the file's records.
struct ChunkStream {
    QByteArray bytes;
    int records = 0;  // the records it took, the first included
};
// The picture whose first chunk is record `first` of `file` (whole records).
std::optional<ChunkStream> readPicture(const ChunkFormat& format, const QByteArray& file, int first);

struct EmbeddedFile {
    QString name;
    QByteArray bytes;
};
// The "rep" streams of a file: those read whole under a plain file name,
// and the names of those passed over.
struct EmbeddedLayouts {
    std::vector<EmbeddedFile> files;  // in file order
    std::vector<QString> skipped;     // as stored; empty when the stream has no name
};
// Every "rep" stream of the file, in file order: a record of the chunk kind
// tagged "rep" begins a file when none is being collected, else continues
// it; records of other kinds or tags between them are passed over. A stream
// that is damaged (a total below 0, a later record of another total, a
// stream the file does not complete) or whose name is not a plain file name
// is passed over and named in `skipped`; the others are kept. Whole records
// only: bytes after the last whole record are not read.
EmbeddedLayouts embeddedFiles(const ChunkFormat& format, const QByteArray& file);
// True for a name that stays in its folder: not empty, not "." or "..", no
// separator ("/", "\", the yen sign 0x5C, ":"), no control character.
bool isPlainFileName(const QString& name);

}  // namespace nm
