// The one Shift-JIS codec of the system: code page 932 as Windows writes it.
//
// Every file of the system holds its text in CP932; in memory text is a
// QString. Field widths (Alpha n, fixed record slots) count CP932 bytes, and a
// text cut to a width never ends in the first half of a double-byte
// character. The yen sign is byte 0x5C: it decodes to "\" (as Windows does)
// and both "\" and "¥" encode to 0x5C.
#pragma once

#include <QByteArray>
#include <QString>

namespace nm::cp932 {

// Unicode text to CP932 bytes. A character that CP932 cannot hold becomes "?"
// (as the Windows conversion does with its default character).
QByteArray encode(const QString& text);

// CP932 bytes to text. A byte sequence that is not valid CP932 becomes U+FFFD;
// `ok`, when given, tells whether every byte was valid.
QString decode(const char* bytes, qsizetype length, bool* ok = nullptr);
inline QString decode(const QByteArray& bytes, bool* ok = nullptr) {
    return decode(bytes.constData(), bytes.size(), ok);
}

// Bytes up to the first NUL (or all of them), decoded: the reading of a
// zero-padded fixed-width text slot. A text cut inside a double-byte
// character keeps its whole characters: the lead byte left alone at its end
// is dropped.
QString decodeSlot(const char* bytes, qsizetype width, bool* ok = nullptr);

// True when `b` can start a double-byte character.
inline bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The first character of the text that a CP932 text field cannot keep: a
// character CP932 lacks (an emoji, "𠮷"; a surrogate pair is returned whole)
// or a control character (below U+0020, U+007F, U+0080-U+009F). Empty when
// every character can be kept.
QString firstUnstorable(const QString& text);

// Length of the text in CP932 bytes.
qsizetype byteLength(const QString& text);

// The longest prefix of `bytes` of at most `width` bytes that does not end in
// the lead byte of a double-byte character.
QByteArray cutBytes(const QByteArray& bytes, qsizetype width);
// The bytes without a lead byte left alone at their end: a text another
// program cut inside a double-byte character, its whole characters kept.
inline QByteArray wholeCharacters(const QByteArray& bytes) { return cutBytes(bytes, bytes.size()); }

// The text cut to at most `width` CP932 bytes, never splitting a character.
QString cutText(const QString& text, qsizetype width);

// Encodes the text into a slot of `width` bytes: cut as cutBytes does and
// padded with NUL bytes to the full width.
QByteArray encodeSlot(const QString& text, qsizetype width);

}  // namespace nm::cp932
