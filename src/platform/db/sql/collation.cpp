// CP932 collations for SQLite (see collation.h).
#include "platform/db/sql/collation.h"

#include "platform/cp932.h"

#include <sqlite3.h>

#include <QString>
#include <array>
#include <cstring>
#include <memory>

namespace nm::db::detail {

namespace {

// CP932 code of every BMP character: one byte as 0x00XX, two bytes as
// lead << 8 | trail, 0 for a character CP932 lacks (U+0000 is never looked
// up). Built once from the codec, so the order follows exactly the bytes that
// the codec writes.
class Cp932Table {
public:
    Cp932Table() : codes_(std::make_unique<std::array<quint16, 0x10000>>()) {
        codes_->fill(0);
        for (int b = 0x01; b <= 0xFF; ++b) {
            if (cp932::isLeadByte(static_cast<unsigned char>(b))) continue;
            const char byte = static_cast<char>(b);
            addDecoded(&byte, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!cp932::isLeadByte(static_cast<unsigned char>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                addDecoded(bytes, 2);
            }
        }
    }
    quint16 code(char32_t c) const { return c < 0x10000 ? (*codes_)[c] : 0; }

private:
    // Several codes may decode to one character; the code the encoder writes
    // for it is the one that counts.
    void addDecoded(const char* bytes, int length) {
        bool ok = false;
        QString text = cp932::decode(bytes, length, &ok);
        if (!ok || text.size() != 1) return;
        const char16_t c = text.at(0).unicode();
        if (c == 0 || (*codes_)[c] != 0) return;
        QByteArray enc = cp932::encode(text);
        if (enc.size() == 1 && enc[0] == '?' && c != u'?') return;
        quint16 code = enc.size() == 1
                           ? static_cast<unsigned char>(enc[0])
                           : static_cast<quint16>(static_cast<unsigned char>(enc[0]) << 8 |
                                                  static_cast<unsigned char>(enc[1]));
        (*codes_)[c] = code;
    }

    std::unique_ptr<std::array<quint16, 0x10000>> codes_;
};

const Cp932Table& table() {
    static const Cp932Table t;
    return t;
}

// Yields the CP932 bytes of a UTF-8 text one at a time.
class ByteStream {
public:
    ByteStream(const unsigned char* p, int n, bool noCase) : p_(p), n_(n), noCase_(noCase) {}

    // Next byte, or -1 at the end.
    int next() {
        if (trail_ >= 0) {
            int t = trail_;
            trail_ = -1;
            return t;
        }
        if (i_ >= n_) return -1;
        unsigned char c = p_[i_];
        if (c < 0x80) {
            ++i_;
            if (noCase_ && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
            return c;
        }
        quint16 code = table().code(decodeUtf8());
        if (code == 0) return '?';
        if (code > 0xFF) {
            trail_ = code & 0xFF;
            return code >> 8;
        }
        return code;
    }

private:
    char32_t decodeUtf8() {
        unsigned char c = p_[i_];
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
        ++i_;
        if (extra == 0) return 0xFFFD;
        for (int k = 0; k < extra; ++k) {
            if (i_ >= n_ || (p_[i_] & 0xC0) != 0x80) return 0xFFFD;
            cp = (cp << 6) | (p_[i_] & 0x3F);
            ++i_;
        }
        return cp;
    }

    const unsigned char* p_;
    int n_;
    bool noCase_;
    int i_ = 0;
    int trail_ = -1;
};

int collate(void* noCase, int aLength, const void* a, int bLength, const void* b) {
    return compareCp932(static_cast<const char*>(a), aLength, static_cast<const char*>(b),
                        bLength, noCase != nullptr);
}

}  // namespace

int compareCp932(const char* a, int aLength, const char* b, int bLength, bool noCase) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // Identical UTF-8 bytes are identical characters: skip them, back to the
    // start of the character in which the texts part.
    int i = 0;
    const int common = aLength < bLength ? aLength : bLength;
    while (i < common && pa[i] == pb[i]) ++i;
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (i > 0 && ((i < aLength && continuation(pa[i])) || (i < bLength && continuation(pb[i])))) --i;
    // ASCII: the CP932 byte is the character itself.
    while (i < common && pa[i] < 0x80 && pb[i] < 0x80) {
        int ca = pa[i], cb = pb[i];
        if (noCase) {
            if (ca >= 'a' && ca <= 'z') ca -= 'a' - 'A';
            if (cb >= 'a' && cb <= 'z') cb -= 'a' - 'A';
        }
        if (ca != cb) return ca - cb;
        ++i;
    }
    if (i == common && (i == aLength || i == bLength)) {
        if (aLength != bLength) return aLength < bLength ? -1 : 1;
        return 0;
    }
    ByteStream sa(pa + i, aLength - i, noCase), sb(pb + i, bLength - i, noCase);
    for (;;) {
        int ca = sa.next(), cb = sb.next();
        if (ca != cb) return ca < cb ? -1 : 1;  // -1 (the end) sorts first
        if (ca < 0) break;
    }
    if (noCase) return 0;
    // Same CP932 bytes, different characters: keep the order total.
    int r = std::memcmp(pa + i, pb + i, static_cast<size_t>(common - i));
    if (r != 0) return r;
    return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

void registerCollations(sqlite3* db) {
    static int noCaseTag = 1;
    sqlite3_create_collation(db, kCollation, SQLITE_UTF8, nullptr, collate);
    sqlite3_create_collation(db, kCollationNoCase, SQLITE_UTF8, &noCaseTag, collate);
}

}  // namespace nm::db::detail
