/*
 * Checks the cp932 conversion: text to bytes and back, invalid bytes turned into U+FFFD with a
 * failure flag, unencodable characters turned into '?', byte-width cutting that keeps double-byte
 * characters whole, and fixed-width NUL-padded slots.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>

using namespace nm;

TEST(Cp932, MapsTheWindowsSpecificCharacters) {
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {QString::fromUtf8("～"), QByteArray("\x81\x60")},
        {QString::fromUtf8("－"), QByteArray("\x81\x7C")},
        {QString::fromUtf8("¥"), QByteArray("\x5C")},
        {QString::fromUtf8("\\"), QByteArray("\x5C")},
        {QString::fromUtf8("ｺｰﾄﾞ"), QByteArray("\xBA\xB0\xC4\xDE")},
        {QString::fromUtf8("見積"), QByteArray("\x8C\xA9\x90\xCF")},
        {QString::fromUtf8("①"), QByteArray("\x87\x40")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp932::encode(c.text), c.bytes) << c.text.toStdString();
    }
    EXPECT_EQ(cp932::decode(QByteArray("\x81\x60")), QString::fromUtf8("～"));
    EXPECT_EQ(cp932::decode(QByteArray("\x81\x7C")), QString::fromUtf8("－"));
    // The yen sign and the backslash both encode to the same single byte, so decoding that byte
    // can give only one of them, and the test expects the backslash.
    EXPECT_EQ(cp932::decode(QByteArray("\x5C")), QString("\\"));
}

TEST(Cp932, InvalidBytesDecodeToReplacementAndReportIt) {
    bool ok = true;
    // 0x81 followed by 0x20 is not a character; a lead byte at the end is cut off.
    QString s = cp932::decode(QByteArray("A\x81\x20" "B\x82"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(s.startsWith("A"));
    EXPECT_TRUE(s.contains(QChar(0xFFFD)));
    EXPECT_TRUE(s.contains("B"));
    // Set false first so the next call, on valid input, proves decode sets the flag to true rather
    // than leaving it as it was.
    ok = false;
    cp932::decode(QByteArray("abc"), &ok);
    EXPECT_TRUE(ok);
}

TEST(Cp932, UnmappableCharacterBecomesQuestionMark) {
    EXPECT_EQ(cp932::encode(QString::fromUtf8("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(cp932::encode(QString::fromUtf8("한")), QByteArray("?"));
}

TEST(Cp932, CuttingNeverSplitsADoubleByteCharacter) {
    const QString text = QString::fromUtf8("aあいう");  // 1 + 2 + 2 + 2 bytes
    struct Case { int width; QString expected; };
    // Width 2 gives only "a" because あ takes bytes 2 and 3; width 3 fits it, and width 7 or more
    // returns the whole text.
    const Case cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, QString::fromUtf8("aあ")},
        {4, QString::fromUtf8("aあ")}, {6, QString::fromUtf8("aあい")}, {7, text}, {20, text},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp932::cutText(text, c.width), c.expected) << c.width;
    }
    EXPECT_EQ(cp932::byteLength(text), 7);
    // A trail byte in the lead-byte range (0x95 0x81 = "表") is not taken for a lead byte.
    QByteArray hyo = cp932::encode(QString::fromUtf8("表表"));
    EXPECT_EQ(cp932::cutBytes(hyo, 3), hyo.left(2));
}

TEST(Cp932, SlotsArePaddedWithNulAndReadUpToTheFirstNul) {
    // The three characters take 6 bytes, so only あい (4 bytes) fit in 5. The fifth byte is NUL
    // padding, which decodeSlot stops at.
    QByteArray slot = cp932::encodeSlot(QString::fromUtf8("あいう"), 5);
    ASSERT_EQ(slot.size(), 5);
    EXPECT_EQ(slot.at(4), '\0');
    EXPECT_EQ(cp932::decodeSlot(slot.constData(), 5), QString::fromUtf8("あい"));
    // A slot without NUL is read to its width, no further.
    QByteArray full("ABCDEFGH");
    EXPECT_EQ(cp932::decodeSlot(full.constData(), 4), QString("ABCD"));
}
