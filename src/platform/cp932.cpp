#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace nm::cp932 {

namespace {

// iconv descriptors are costly to open; each thread keeps one per direction.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert CP932");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; returns false on an invalid or incomplete
    // sequence, leaving `in` at the offending byte.
    bool run(char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    }

private:
    iconv_t cd_;
};

Converter& toUnicode() {
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

Converter& fromUnicode() {
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

}  // namespace

QByteArray encode(const QString& text) {
    QByteArray out;
    if (text.isEmpty()) return out;
    // ASCII is the same byte in CP932: no converter needed.
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return text.toLatin1();
    out.reserve(text.size() * 2);
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    char* in = const_cast<char*>(reinterpret_cast<const char*>(p));
    size_t inLeft = static_cast<size_t>(n) * 2;
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        size_t outLeft = sizeof buffer;
        bool done = fromUnicode().run(in, inLeft, o, outLeft);
        out.append(buffer, o - buffer);
        if (done) break;
        if (errno == E2BIG) continue;
        // A character CP932 lacks: write "?" and step over it (a surrogate
        // pair counts as one character).
        out.append('?');
        qsizetype at = reinterpret_cast<const char16_t*>(in) - p;
        qsizetype step = (QChar::isHighSurrogate(p[at]) && at + 1 < n &&
                          QChar::isLowSurrogate(p[at + 1])) ? 2 : 1;
        in += step * 2;
        inLeft -= static_cast<size_t>(step * 2);
    }
    return out;
}

QString decode(const char* bytes, qsizetype length, bool* ok) {
    if (ok) *ok = true;
    QString out;
    if (length <= 0) return out;
    out.reserve(length);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = static_cast<size_t>(length);
    char16_t buffer[256];
    while (inLeft > 0) {
        char* o = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        bool done = toUnicode().run(in, inLeft, o, outLeft);
        out.append(reinterpret_cast<const QChar*>(buffer),
                   (reinterpret_cast<char16_t*>(o) - buffer));
        if (done) break;
        if (errno == E2BIG) continue;
        // An invalid byte, or a lead byte cut off at the end.
        if (ok) *ok = false;
        out.append(QChar(0xFFFD));
        ++in;
        --inLeft;
    }
    return out;
}

QString decodeSlot(const char* bytes, qsizetype width, bool* ok) {
    qsizetype n = 0;
    while (n < width && bytes[n] != '\0') ++n;
    return decode(wholeCharacters(QByteArray::fromRawData(bytes, n)), ok);
}

qsizetype byteLength(const QString& text) { return encode(text).size(); }

QByteArray cutBytes(const QByteArray& bytes, qsizetype width) {
    if (width <= 0) return {};
    if (bytes.size() < width) width = bytes.size();
    // Walk character by character so that a trail byte that looks like a lead
    // byte is never mistaken for one.
    qsizetype i = 0;
    while (i < width) {
        qsizetype step = isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + step > width) break;
        i += step;
    }
    return bytes.left(i);
}

QString cutText(const QString& text, qsizetype width) {
    // A UTF-16 unit takes at most two CP932 bytes ("?" for one CP932 lacks):
    // a text of at most half the width fits without encoding it.
    if (text.size() * 2 <= width) return text;
    QByteArray bytes = encode(text);
    if (bytes.size() <= width) return text;
    return decode(cutBytes(bytes, width));
}

QString firstUnstorable(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return text.mid(i, 1);
        if (c < 0x80) continue;
        const qsizetype n = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                                    text.at(i + 1).isLowSurrogate()
                                ? 2
                                : 1;
        const QString one = text.mid(i, n);
        if (encode(one) == "?") return one;
        i += n - 1;
    }
    return {};
}

QByteArray encodeSlot(const QString& text, qsizetype width) {
    QByteArray bytes = cutBytes(encode(text), width);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

}  // namespace nm::cp932
