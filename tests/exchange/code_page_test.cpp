// Code-page detection and reading a file by lines in the detected code page.
#include "app/exchange/code_page.h"
#include "app/exchange/text_lines.h"
#include "platform/errors.h"
#include "encoded_text.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm {
namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

TEST(DetectCodePage, ClassifiesTheFirstBytes) {
    const struct {
        QByteArray bytes;
        int codePage;
        const char* name;
    } cases[] = {
        {QByteArray(), 0, "Unknown"},
        {hex("41"), 1252, "ANSI"},
        {hex("8ea1"), 1252, "ANSI"},
        {hex("fffe"), 1252, "ANSI"},
        {hex("fffe4100"), 1200, "UTF-16 LE"},
        {hex("feff0041"), 1201, "UTF-16 BE"},
        {hex("efbbbf"), 2, "Unknown"},
        {hex("efbbbf41"), 65001, "UTF-8 BOM付き"},
        {hex("1b2442"), 50220, "JIS"},
        {hex("1b2440414141"), 50220, "JIS"},
        {hex("1b284a41"), 1252, "ANSI"},
        {hex("41004141"), 0, "Unknown"},
        {hex("414141" "00"), 1252, "ANSI"},  // the last two bytes are never scanned
        {hex("b14141"), 932, "Shift-JIS"},
        {hex("b1b241"), 2, "Unknown"},
        {hex("b1b2" "834141"), 932, "Shift-JIS"},  // a later decisive byte replaces the 2
        {hex("c3a941"), 2, "Unknown"},
        {hex("82a082a2"), 932, "Shift-JIS"},
        {hex("a4a2a4a4f0a14141"), 20932, "EUC-JP"},
        {hex("e38182e3818441"), 65002, "UTF-8N"},
        {hex("41e38182e3818441"), 65002, "UTF-8N"},
        {QByteArray(600, 'A') + hex("82a0"), 1252, "ANSI"},
    };
    for (const auto& c : cases) {
        gCodePage = -1;
        EXPECT_EQ(DetectCodePage(c.bytes.constData(), c.bytes.size()), c.codePage) << c.bytes.toHex().constData();
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(gCodePage, c.codePage);
        }
        EXPECT_EQ(CodePageName(c.codePage), QString::fromUtf8(c.name));
    }
    gCodePage = 932;
    DetectCodePage("", 0);
    EXPECT_EQ(gCodePage, 932) << "an empty buffer leaves the last result";
}

// The same three lines in every encoding the import accepts read back the
// same, their byte-order marks skipped.
TEST(TextFileLines, ReadsEveryDetectedEncoding) {
    const QStringList lines{QStringLiteral("1001,配管ﾊﾟｲﾌﾟ,2.5"), QStringLiteral("1002,継手「エルボ」,10"),
                            QStringLiteral("1003,バルブ①,1")};
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    test::ScratchDir scratch;
    for (const auto& f : test::encodedFiles(text)) {
        SCOPED_TRACE(f.name);
        const QString path = scratch.file(QString::fromLatin1(f.name));
        scratch.write(QString::fromLatin1(f.name), f.bytes);
        ASSERT_EQ(DetectFileCodePage(path), f.codePage);
        TextFileLines reader(path, f.codePage == 65002 ? 65001 : f.codePage);
        QStringList read;
        QString line;
        while (reader.next(line)) read << line;
        EXPECT_EQ(read, lines);
    }
}

TEST(TextFileLines, CutsLongLinesAndRefusesBytesTheCodePageLacks) {
    test::ScratchDir scratch;
    // A long line: the preview keeps its beginning, cut between characters.
    QByteArray longLine = test::encoded(QString(5000, QChar(0x3042)), "CP932");
    scratch.write("long.csv", longLine + "\r\nnext\r\n");
    TextFileLines reader(scratch.file("long.csv"), 932);
    QString line;
    ASSERT_TRUE(reader.next(line, 101));
    EXPECT_EQ(line, QString(50, QChar(0x3042)));
    ASSERT_TRUE(reader.next(line, 101));
    EXPECT_EQ(line, "next");
    EXPECT_EQ(reader.lineNumber(), 2);
    EXPECT_FALSE(reader.next(line));

    // Bytes invalid in the code page: the line is named.
    scratch.write("bad.csv", "ok\r\n\xE3\x81\r\n");
    TextFileLines utf8(scratch.file("bad.csv"), 65001);
    ASSERT_TRUE(utf8.next(line));
    try {
        utf8.next(line);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("2 行目")) << e.message().toStdString();
    }
    // A file detected as ANSI whose later lines are Shift-JIS reads them as such.
    scratch.write("ansi.csv", QByteArray(600, 'A') + "\r\n" + test::encoded(QStringLiteral("配管"), "CP932") + "\r\n");
    ASSERT_EQ(DetectFileCodePage(scratch.file("ansi.csv")), 1252);
    TextFileLines ansi(scratch.file("ansi.csv"), 1252);
    ASSERT_TRUE(ansi.next(line));
    ASSERT_TRUE(ansi.next(line));
    EXPECT_EQ(line, QStringLiteral("配管"));
    // A file without a last line end, and one of a single LF.
    scratch.write("end.csv", "a\nb");
    TextFileLines end(scratch.file("end.csv"), 932);
    QStringList read;
    while (end.next(line)) read << line;
    EXPECT_EQ(read, (QStringList{"a", "b"}));
}

}  // namespace
}  // namespace nm
