// Reading a text file by lines; see text_lines.h.
#include "app/exchange/text_lines.h"

#include "platform/cp932.h"
#include "platform/errors.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace nm {

// Decodes one line's bytes; false when they are not valid in the code page.
class LineDecoder {
public:
    // The destructor is virtual because TextFileLines owns its decoder through a LineDecoder
    // pointer.
    virtual ~LineDecoder() = default;
    // `cut`: the bytes were cut short, an incomplete last character is dropped.
    virtual bool decode(const QByteArray& bytes, bool cut, QString& out) = 0;
};

namespace {

// The file is read in chunks of 64 KiB.
constexpr qsizetype kChunk = 1 << 16;

class Cp932Decoder : public LineDecoder {
public:
    bool decode(const QByteArray& bytes, bool cut, QString& out) override {
        qsizetype size = bytes.size();
        // The scan starts at the first byte because lead and trail bytes can only be told apart
        // from the start. If the third of three bytes is a lead byte, i reaches 4, and size drops
        // to 2.
        if (cut) {
            // Drop a lead byte whose second byte was cut off.
            qsizetype i = 0;
            while (i < size) i += cp932::isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
            if (i > size) --size;
        }
        bool ok = true;
        out = cp932::decode(bytes.constData(), size, &ok);
        return ok;
    }
};

class IconvDecoder : public LineDecoder {
public:
    // The target is UTF-16LE so that every two output bytes become one QChar.
    explicit IconvDecoder(const char* charset) : cd_(iconv_open("UTF-16LE", charset)) {
        // iconv_open fails for a charset the library does not support, and an Error is thrown.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw Error(QStringLiteral("文字コード %1 を読めません。").arg(QString::fromLatin1(charset)));
    }
    ~IconvDecoder() override { iconv_close(cd_); }

    bool decode(const QByteArray& bytes, bool cut, QString& out) override {
        // This resets any shift state left by the previous line, for example an escape state in
        // ISO-2022-JP, and also after a failed line.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // every line starts in the initial state
        // The buffer allows four output bytes per input byte, the size of a surrogate pair, plus
        // some slack.
        QByteArray result(bytes.size() * 4 + 16, Qt::Uninitialized);
        char* in = const_cast<char*>(bytes.constData());
        size_t inLeft = static_cast<size_t>(bytes.size());
        char* outPtr = result.data();
        size_t outLeft = static_cast<size_t>(result.size());
        bool ok = true;
        if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            ok = errno == EINVAL && cut;  // an incomplete character where the line was cut
        result.truncate(result.size() - static_cast<qsizetype>(outLeft));
        out = QString(reinterpret_cast<const QChar*>(result.constData()), result.size() / 2);
        return ok;
    }

private:
    iconv_t cd_;
};

// Lines detected as 1252: CP932 where valid, else Windows-1252.
class AnsiDecoder : public LineDecoder {
public:
    bool decode(const QByteArray& bytes, bool cut, QString& out) override {
        // On failure the whole line is decoded again as Windows-1252, so a line is never part
        // CP932 and part 1252.
        if (cp932_.decode(bytes, cut, out)) return true;
        return latin_.decode(bytes, cut, out);
    }

private:
    Cp932Decoder cp932_;
    // Every AnsiDecoder opens its own CP1252 converter, and construction throws if the charset
    // cannot be opened.
    IconvDecoder latin_{"CP1252"};
};

}  // namespace

TextFileLines::TextFileLines(const QString& path, int codePage) : file_(path), path_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("\r\nファイル %1 を開けません。").arg(path));
    QByteArray bom;
    // The numbers are Windows code pages. Any page not listed, 932 among them, is read as CP932.
    switch (codePage) {
    case 1200:
        decoder_ = std::make_unique<IconvDecoder>("UTF-16LE");
        // With unit 2, readLineBytes looks for the line feed as a whole two-byte unit in the
        // file's byte order.
        unit_ = 2;
        bom = "\xFF\xFE";
        break;
    case 1201:
        decoder_ = std::make_unique<IconvDecoder>("UTF-16BE");
        unit_ = 2;
        bigEndian_ = true;
        bom = "\xFE\xFF";
        break;
    case 65001:
    case 65002:
        decoder_ = std::make_unique<IconvDecoder>("UTF-8");
        bom = "\xEF\xBB\xBF";
        break;
    case 20932: decoder_ = std::make_unique<IconvDecoder>("EUC-JP-MS"); break;
    case 50220: decoder_ = std::make_unique<IconvDecoder>("ISO-2022-JP-3"); break;
    case 1252: decoder_ = std::make_unique<AnsiDecoder>(); break;
    default: decoder_ = std::make_unique<Cp932Decoder>(); break;
    }
    fill();
    // The BOM is skipped only when the file really starts with the one for its code page, so the
    // first line begins after it.
    if (!bom.isEmpty() && buffer_.startsWith(bom)) pos_ = bom.size();
}

TextFileLines::~TextFileLines() = default;

// Bytes already consumed are dropped before the append, so the buffer holds only unread bytes.
// Once the file is exhausted, every later call returns false.
bool TextFileLines::fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    const QByteArray more = file_.read(kChunk);
    if (more.isEmpty()) {
        eof_ = true;
        return false;
    }
    buffer_ += more;
    return true;
}

// The bytes of the next line (its line end removed), at most keepBytes of
// them kept; false at the end of the file.
bool TextFileLines::readLineBytes(QByteArray* into, qsizetype keepBytes) {
    if (into) into->clear();
    qsizetype length = 0;
    bool any = false;
    for (;;) {
        // Fewer bytes than one code unit are left and nothing more can be read. The remainder,
        // such as an odd byte in UTF-16, becomes the last line.
        if (pos_ + unit_ > buffer_.size() && !fill()) {
            // The end of the file: what is left is the last line.
            const qsizetype rest = buffer_.size() - pos_;
            if (rest > 0) {
                // length counts every byte even past keepBytes, so next() can tell through
                // lastLength_ that the line was cut.
                if (into && (keepBytes < 0 || length < keepBytes)) into->append(buffer_.constData() + pos_, rest);
                length += rest;
                pos_ = buffer_.size();
                any = true;
            }
            break;
        }
        // Look for the line feed code unit in what is buffered.
        qsizetype end = -1;
        if (unit_ == 1) {
            const void* hit = std::memchr(buffer_.constData() + pos_, '\n', size_t(buffer_.size() - pos_));
            if (hit) end = static_cast<const char*>(hit) - buffer_.constData();
        } else {
            for (qsizetype i = pos_; i + 1 < buffer_.size(); i += 2) {
                const char lo = bigEndian_ ? buffer_[i + 1] : buffer_[i];
                const char hi = bigEndian_ ? buffer_[i] : buffer_[i + 1];
                if (lo == '\n' && hi == 0) {
                    end = i;
                    break;
                }
            }
        }
        // Without a line feed, only whole units are taken. In UTF-16 with pos 0 and 5 bytes
        // buffered, stop is 4, and the odd byte waits for the next fill.
        const qsizetype stop = end >= 0 ? end : (buffer_.size() - pos_) / unit_ * unit_ + pos_;
        const qsizetype piece = stop - pos_;
        if (into && (keepBytes < 0 || length < keepBytes)) into->append(buffer_.constData() + pos_, piece);
        length += piece;
        any = true;
        // The length limit applies only when the whole line is kept, so skip() and cut reads pass
        // over long lines. The line number adds 1 because lineNumber_ has not yet been
        // incremented.
        if (into && keepBytes < 0 && length > kMaxLineBytes)
            throw Error(QStringLiteral("\r\nファイル %1 の %2 行目が長すぎます。").arg(path_).arg(lineNumber_ + 1));
        pos_ = stop;
        if (end >= 0) {
            // The line feed unit is stepped over but not included in the line.
            pos_ += unit_;
            break;
        }
        if (!fill() && pos_ >= buffer_.size()) break;
    }
    // A file ending in a line feed gives no extra empty line at the end. Empty lines inside the
    // file still count, because a found line feed sets any.
    if (!any) return false;
    lastLength_ = length;
    // Rounding down to whole units means a keepBytes of 5 in UTF-16 keeps 4 bytes.
    if (into && keepBytes >= 0 && into->size() > keepBytes) into->truncate(keepBytes / unit_ * unit_);
    ++lineNumber_;
    return true;
}

bool TextFileLines::next(QString& line, qsizetype keepBytes) {
    QByteArray bytes;
    if (!readLineBytes(&bytes, keepBytes)) return false;
    // The line counts as cut only when it was longer than keepBytes, and then the decoder may drop
    // an incomplete last character instead of failing.
    const bool cut = keepBytes >= 0 && lastLength_ > keepBytes;
    if (!decoder_->decode(bytes, cut, line))
        throw Error(QStringLiteral("\r\nファイル %1 の %2 行目に、文字コードに合わない文字があります。")
                        .arg(path_)
                        .arg(lineNumber_));
    // The reader strips only the line feed. The carriage return of a CRLF line is removed here,
    // after decoding, so it works for UTF-16 too.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return true;
}

// The line is counted but neither kept nor decoded, so neither bad bytes nor the length limit
// raise an error.
bool TextFileLines::skip() { return readLineBytes(nullptr, -1); }

}  // namespace nm
