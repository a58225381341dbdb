// Code-page detection; see code_page.h.
#include "app/exchange/code_page.h"

#include "platform/errors.h"

#include <QFile>

namespace nm {

int gCodePage = 0;

namespace {

bool in(unsigned char b, int lo, int hi) { return b >= lo && b <= hi; }

// The first non-ASCII character is a three-byte UTF-8 sequence.
bool looksLikeUtf8(const unsigned char* p, qsizetype n) {
    // The scan stops four bytes short of the end, so the three bytes read after it stay inside the
    // buffer.
    qsizetype i = 0;
    while (i < n - 4 && p[i] < 0x80) ++i;
    if (i >= n - 4) return false;
    const unsigned char a = p[i], b = p[i + 1], c = p[i + 2];
    if (a == 0xE0) return in(b, 0xA0, 0xBF) && in(c, 0x80, 0xBF);
    if (in(a, 0xE1, 0xEF)) return in(b, 0x80, 0xBF) && in(c, 0x80, 0xBF);
    return false;
}

}  // namespace

int DetectCodePage(const char* bytes, qsizetype n) {
    if (n <= 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    gCodePage = 1252;
    // A byte-order mark decides at once and skips the byte scan.
    if (n > 2 && p[0] == 0xFF && p[1] == 0xFE) return gCodePage = 1200;
    if (n > 2 && p[0] == 0xFE && p[1] == 0xFF) return gCodePage = 1201;
    if (n > 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return gCodePage = 65001;

    // r stays 1252 while only single-byte text is seen; 2 means the pairs so far fit Shift-JIS and
    // EUC-JP alike.
    int r = 1252;
    qsizetype i = 0;
    // The scan goes on only while undecided (1252 or 2), so the first pair that sets 932, 20932,
    // 50220 or 0 ends it. Example: in 41 42 83 41 42 43 the first two bytes step by one, and 83
    // sets 932, which stops the loop. Stopping two bytes before the end keeps p[i + 2] in range.
    while ((r == 1252 || r == 2) && i < n - 2) {
        const unsigned char a = p[i];
        const unsigned char b = p[i + 1];
        if (a == 0x1B) {
            if (b == 0x24 && (p[i + 2] == 0x42 || p[i + 2] == 0x40)) r = 50220;
            // An escape followed by 0x24 is passed over as three bytes, any other escape as two.
            i += b == 0x24 ? 3 : 2;
        } else if (a <= 0x07 || a == 0xFF) {
            // These bytes make the buffer not text, and the scan ends.
            r = 0;
            ++i;
        } else if (a <= 0x7F || a == 0x80 || a == 0xA0) {
            ++i;
        } else if (in(a, 0x81, 0x8D) || in(a, 0x8F, 0x9F)) {
            r = 932;
            ++i;
        } else if (in(a, 0xF0, 0xFE)) {
            r = 20932;
            ++i;
        } else if (a == 0x8E) {
            // After lead byte 0x8E the byte that follows decides; if it falls in none of the
            // ranges, r is unchanged. Both bytes are passed over.
            if (in(b, 0x40, 0x7E) || in(b, 0x80, 0xA0) || in(b, 0xE0, 0xFC))
                r = 932;
            else if (in(b, 0xA1, 0xDF))
                r = 2;
            i += 2;
        } else if (in(a, 0xA1, 0xDF)) {
            if (in(b, 0xE0, 0xFE))
                r = 20932;
            else if (in(b, 0xA1, 0xDF))
                r = 2;
            else if (b <= 0x9F)
                r = 932;
            i += 2;
        } else {  // E0..EF
            if (in(b, 0x40, 0x7E) || in(b, 0x80, 0xA0))
                r = 932;
            else if (in(b, 0xFD, 0xFE))
                r = 20932;
            else if (in(b, 0xA1, 0xFC))
                r = 2;
            i += 2;
        }
    }
    // Only a multi-byte or undecided result is rechecked: if its first non-ASCII bytes form a
    // three-byte UTF-8 sequence, it becomes UTF-8 without a mark. 1252 and 0 are kept as they are.
    if ((r == 2 || r == 932 || r == 20932) && looksLikeUtf8(p, n)) r = 65002;
    return gCodePage = r;
}

int DetectFileCodePage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("\r\nファイル %1 を開けません。").arg(path));
    const QByteArray head = file.read(512);
    // An empty file returns 0 without calling DetectCodePage, so gCodePage keeps its earlier
    // value.
    if (head.isEmpty()) return 0;
    return DetectCodePage(head.constData(), head.size());
}

QString CodePageName(int codePage) {
    switch (codePage) {
    case 932: return QStringLiteral("Shift-JIS");
    case 1200: return QStringLiteral("UTF-16 LE");
    case 1201: return QStringLiteral("UTF-16 BE");
    case 1252: return QStringLiteral("ANSI");
    case 20932: return QStringLiteral("EUC-JP");
    case 50220: return QStringLiteral("JIS");
    case 65001: return QStringLiteral("UTF-8 BOM付き");
    case 65002: return QStringLiteral("UTF-8N");
    default: return QStringLiteral("Unknown");
    }
}

}  // namespace nm
