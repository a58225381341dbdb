#include "estimatefile/records/chunk_records.h"

#include "platform/cp932.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace nm {

namespace {

constexpr qint32 kLargestTotal = 0x7FFFFFFE;
constexpr int kLongestName = 255;

// Appends the records of one stream: `head` (a layout's name) then `data`,
// every record with the total size of `data`.
void appendStream(const ChunkFormat& f, const char* tag, const QByteArray& head, const QByteArray& data,
                  QByteArray& out) {
    const QByteArray stream = head + data;
    for (qsizetype at = 0; at < stream.size(); at += kChunkPayloadBytes) {
        QByteArray record(f.recordSize, '\0');
        record[0] = char(f.chunkKind);
        std::memcpy(record.data() + 1, tag, std::strlen(tag));
        qToLittleEndian(qint32(data.size()), record.data() + f.sizeOffset);
        const QByteArray piece = stream.mid(at, kChunkPayloadBytes);
        std::memcpy(record.data() + f.dataOffset, piece.constData(), size_t(piece.size()));
        out += record;
    }
}

class Records {
public:
    Records(const ChunkFormat& f, const QByteArray& file) : f_(f), file_(file) {}
    int count() const { return int(file_.size() / f_.recordSize); }
    const char* at(int i) const { return file_.constData() + qsizetype(i) * f_.recordSize; }
    quint8 kind(int i) const { return quint8(at(i)[0]); }
    QByteArray tag(int i) const {
        const char* p = at(i) + 1;
        return QByteArray(p, qsizetype(strnlen(p, size_t(f_.tagWidth))));
    }
    qint32 total(int i) const { return qFromLittleEndian<qint32>(at(i) + f_.sizeOffset); }
    const char* payload(int i) const { return at(i) + f_.dataOffset; }

    // The records of a stream that starts at `first` with `head` bytes before
    // its data of `total` bytes; nullopt unless they are all in the file,
    // each a chunk of the same tag and total.
    std::optional<int> streamRecords(int first, qint64 head) const {
        const qint32 total = this->total(first);
        if (total < 0 || total > kLargestTotal) return std::nullopt;
        const qint64 records = std::max<qint64>(1, (head + total + kChunkPayloadBytes - 1) / kChunkPayloadBytes);
        if (records > count() - first) return std::nullopt;
        const QByteArray tag = this->tag(first);
        for (int i = first + 1; i < first + records; ++i)
            if (kind(i) != f_.chunkKind || this->tag(i) != tag || this->total(i) != total) return std::nullopt;
        return int(records);
    }

    // The data bytes of a stream, skipping `head` bytes of its first piece.
    QByteArray data(int first, int records, int head) const {
        QByteArray out;
        qint64 left = total(first);
        out.reserve(left);
        for (int i = first; i < first + records && left > 0; ++i) {
            const int skip = i == first ? head : 0;
            const auto n = int(std::min<qint64>(left, kChunkPayloadBytes - skip));
            out.append(payload(i) + skip, n);
            left -= n;
        }
        return out;
    }

private:
    const ChunkFormat& f_;
    const QByteArray& file_;
};

}  // namespace

QByteArray pictureChunks(const ChunkFormat& format, const QByteArray& picture) {
    QByteArray out;
    appendStream(format, kChunkTagPicture, {}, picture, out);
    return out;
}

std::optional<QByteArray> layoutChunks(const ChunkFormat& format, const QString& name, const QByteArray& bytes) {
    const QByteArray encoded = cp932::encode(name);
    if (!isPlainFileName(name) || encoded.size() > kLongestName || cp932::decode(encoded) != name)
        return std::nullopt;
    QByteArray out;
    if (bytes.isEmpty()) return out;
    appendStream(format, kChunkTagLayout, char(encoded.size()) + encoded, bytes, out);
    return out;
}

std::optional<ChunkStream> readPicture(const ChunkFormat& format, const QByteArray& file, int first) {
    const Records r(format, file);
    if (first < 0 || first >= r.count()) return std::nullopt;
    const auto n = r.streamRecords(first, 0);
    if (!n) return std::nullopt;
    return ChunkStream{r.data(first, *n, 0), *n};
}

EmbeddedLayouts embeddedFiles(const ChunkFormat& format, const QByteArray& file) {
    const Records r(format, file);
    EmbeddedLayouts out;
    // The stream being walked: the bytes still to come and its total, which
    // every one of its records repeats, and whether it is kept. Records of
    // other kinds and tags may stand between its records; only "rep"
    // records continue it. A stream whose name cannot be stored is walked to
    // its end without being kept; one that breaks off is taken back.
    qint64 left = 0;
    qint32 total = 0;
    bool keep = false;
    auto takeBack = [&] {
        out.skipped.push_back(out.files.back().name);
        out.files.pop_back();
    };
    for (int i = 0; i < r.count(); ++i) {
        if (r.kind(i) != format.chunkKind || r.tag(i) != kChunkTagLayout) continue;
        if (left > 0) {
            if (r.total(i) == total) {
                const auto n = int(std::min<qint64>(left, kChunkPayloadBytes));
                if (keep) out.files.back().bytes.append(r.payload(i), n);
                left -= n;
                continue;
            }
            // Another total: the stream broke off, and this record begins
            // the next one.
            if (keep) takeBack();
            left = 0;
        }
        total = r.total(i);
        const int length = quint8(r.payload(i)[0]);
        bool ok = length > 0;
        const QString name = length > 0 ? cp932::decode(r.payload(i) + 1, length, &ok) : QString();
        if (total < 0 || total > kLargestTotal) {
            // No length to go by: the records of its total that follow are
            // its own, up to one of another total.
            out.skipped.push_back(name);
            keep = false;
            left = std::numeric_limits<qint64>::max();
            continue;
        }
        keep = ok && isPlainFileName(name);
        // The bytes grow record by record, so a hostile total never
        // reserves more than the file holds.
        const int room = kChunkPayloadBytes - 1 - length;
        const auto n = int(std::min<qint64>(total, room));
        if (keep) out.files.push_back(EmbeddedFile{name, QByteArray(r.payload(i) + 1 + length, n)});
        else out.skipped.push_back(name);
        left = qint64(total) - n;
    }
    if (left > 0 && keep) takeBack();  // the file ends inside the stream
    return out;
}

bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0xA5) || c == QLatin1Char(':') ||
            c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return false;
    return true;
}

}  // namespace nm
