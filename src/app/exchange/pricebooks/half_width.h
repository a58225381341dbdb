// Full-width text in half-width forms, as the 積算資料 import stores names
// and units that are too long: full-width ASCII letters, digits and signs,
// the ideographic space, katakana (voiced ones as two characters with ﾞ or
// ﾟ) and the Japanese punctuation that has a half-width form. Everything
// else (hiragana, kanji, katakana without a half-width form) stays.
#pragma once

#include <QString>

namespace nm {

QString ToHankaku(const QString& text);

// The name as the import stores it by the option "品名の全角英数字を半角に
// 変換": 0 always converted, 1 converted only when it needs more than
// `width` CP932 bytes, 2 never.
QString ConvertHinmei(const QString& name, int option, int width = 80);

}  // namespace nm
