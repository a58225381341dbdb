// Half-width forms; see half_width.h.
#include "app/exchange/pricebooks/half_width.h"

#include "platform/cp932.h"

namespace nm {

namespace {

// Katakana U+30A1 (ァ) to U+30F6 (ヶ), one entry each: the half-width form,
// "" where there is none.
const char* const kKatakana[] = {
    "ｧ", "ｱ", "ｨ", "ｲ", "ｩ", "ｳ", "ｪ", "ｴ", "ｫ", "ｵ",                                         // ァ..オ
    "ｶ", "ｶﾞ", "ｷ", "ｷﾞ", "ｸ", "ｸﾞ", "ｹ", "ｹﾞ", "ｺ", "ｺﾞ",                                   // カ..ゴ
    "ｻ", "ｻﾞ", "ｼ", "ｼﾞ", "ｽ", "ｽﾞ", "ｾ", "ｾﾞ", "ｿ", "ｿﾞ",                                   // サ..ゾ
    "ﾀ", "ﾀﾞ", "ﾁ", "ﾁﾞ", "ｯ", "ﾂ", "ﾂﾞ", "ﾃ", "ﾃﾞ", "ﾄ", "ﾄﾞ",                              // タ..ド
    "ﾅ", "ﾆ", "ﾇ", "ﾈ", "ﾉ",                                                                   // ナ..ノ
    "ﾊ", "ﾊﾞ", "ﾊﾟ", "ﾋ", "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ", "ﾍ", "ﾍﾞ", "ﾍﾟ", "ﾎ", "ﾎﾞ", "ﾎﾟ",  // ハ..ポ
    "ﾏ", "ﾐ", "ﾑ", "ﾒ", "ﾓ",                                                                   // マ..モ
    "ｬ", "ﾔ", "ｭ", "ﾕ", "ｮ", "ﾖ",                                                              // ャ..ヨ
    "ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ",                                                                   // ラ..ロ
    "", "ﾜ", "", "", "ｦ", "ﾝ", "ｳﾞ", "", "",                                                  // ヮ..ヶ
};
// Exactly one entry per code point from U+30A1 to U+30F6, so the index c - 0x30A1 in halfWidthOf
// stays inside the table; adding or dropping an entry stops the build.
static_assert(sizeof(kKatakana) / sizeof(kKatakana[0]) == 0x30F6 - 0x30A1 + 1);

QString halfWidthOf(char16_t c) {
    // Full-width ASCII lies at a fixed offset from ASCII: U+FF21 (Ａ) gives 0xFF21 - 0xFF01 + 0x21
    // = 0x41, 'A'.
    if (c >= 0xFF01 && c <= 0xFF5E) return QString(QChar(char16_t(c - 0xFF01 + 0x21)));
    // Voiced katakana give two characters: ガ is U+30AC, index 11, and gives "ｶﾞ"; an empty entry
    // such as the one for ヮ counts as no half-width form.
    if (c >= 0x30A1 && c <= 0x30F6) return QString::fromUtf8(kKatakana[c - 0x30A1]);
    switch (c) {
    case 0x3000: return QStringLiteral(" ");
    case 0x3001: return QStringLiteral("､");
    case 0x3002: return QStringLiteral("｡");
    case 0x300C: return QStringLiteral("｢");
    case 0x300D: return QStringLiteral("｣");
    case 0x309B: return QStringLiteral("ﾞ");
    case 0x309C: return QStringLiteral("ﾟ");
    case 0x30FB: return QStringLiteral("･");
    case 0x30FC: return QStringLiteral("ｰ");
    default: return {};
    }
}

}  // namespace

QString ToHankaku(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Walks UTF-16 code units, so a surrogate half falls in no mapped range and is copied
    // unchanged; the result may be longer than the input because voiced katakana take two
    // characters.
    for (QChar c : text) {
        const QString half = halfWidthOf(c.unicode());
        if (half.isEmpty())
            out += c;
        else
            out += half;
    }
    return out;
}

QString ConvertHinmei(const QString& name, int option, int width) {
    if (option == 2) return name;
    // The width is measured on the unconverted name: 41 full-width characters need 82 bytes, more
    // than 80, and are converted, while 40 need exactly 80 and stay; any option other than 1 or 2
    // converts.
    if (option == 1 && cp932::byteLength(name) <= width) return name;
    return ToHankaku(name);
}

}  // namespace nm
