// Pages recorded as Enhanced Metafiles: the file is a valid EMF, the player
// draws back what was recorded, damaged files are refused.
#include "device/emf_player.h"
#include "device/emf_recorder.h"
#include "support/primitive_log.h"
#include "support/scratch.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace nm;

namespace {

// Reads a little-endian 32-bit field at a byte offset, the form every EMF field takes; at plus
// four must lie within the array.
uint32_t U32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<uint32_t>(b.constData() + at);
}

// A page with every primitive the print routines use.
void DrawScene(DrawingDevice& d) {
    // The 3 by 2 red picture is stretched over a 300 by 200 area at the end of the scene.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    DeviceFont font;
    font.name = QStringLiteral("ＭＳ 明朝");
    font.height = 40;
    font.color = QColor("#102030");
    d.SetFont(font);
    d.SetPen(QPen(Qt::black, 6));
    d.DrawLine(10, 20, 300, 20);
    d.SetPen(QPen(Qt::blue, 1, Qt::DotLine));
    d.DrawLine(10, 30, 10, 200);
    d.SetBrush(QBrush(QColor("#eeeeee")));
    d.FillRect({50, 60, 150, 160});
    d.SetPen(QPen(Qt::black, 2));
    d.SetBrush(Qt::NoBrush);
    d.Ellipse({200, 60, 260, 100});
    d.TextOut(20, 300, QStringLiteral("見積書 \\1,234"));
    // Character extra and a yellow brush are set before the bold underlined text, and the extra is
    // reset afterwards, so both states are recorded and played back.
    d.SetCharacterExtra(5);
    d.SetBrush(QBrush(Qt::yellow));
    font.bold = true;
    font.underline = true;
    d.SetFont(font);
    d.TextOut(20, 400, QStringLiteral("合計金額"));
    d.SetCharacterExtra(0);
    DeviceRect box{20, 500, 220, 700};
    d.SetBrush(Qt::NoBrush);
    // Word break, right alignment and no prefix, together with a CRLF break, exercise the
    // formatted-text path.
    d.DrawFormattedText(box, kTextWordBreak | kTextRight | kTextNoPrefix,
                        QStringLiteral("工事名称は長い名前で折り返す\r\n二行目"));
    d.StretchDraw({400, 400, 700, 600}, picture);
}

// Records DrawScene on a 182 by 257 mm page. The default of 254 dpi makes one pixel a tenth of a
// millimetre.
QByteArray RecordedScene(int dpi = 254) {
    EmfRecorder recorder(QSizeF(182, 257), dpi);
    DrawScene(recorder);
    return recorder.Finish();
}

}  // namespace

TEST(EmfRecorder, WritesAValidMetafile) {
    const QByteArray emf = RecordedScene();
    // At least enough bytes for every header field read below.
    ASSERT_GE(emf.size(), 128);
    EXPECT_EQ(U32(emf, 0), 1u);                       // header record
    EXPECT_EQ(U32(emf, 40), 0x464D4520u);             // " EMF"
    EXPECT_EQ(U32(emf, 48), uint32_t(emf.size()));    // file size
    // The page is the reference device: B5 at 254 dpi, 1820 x 2570 pixels.
    EXPECT_EQ(U32(emf, 72), 1820u);
    EXPECT_EQ(U32(emf, 76), 2570u);
    // The same page in millimetres.
    EXPECT_EQ(U32(emf, 80), 182u);
    EXPECT_EQ(U32(emf, 84), 257u);
    // Every record lies inside the file, sizes are multiples of 4, the count
    // matches and the last record is the end record.
    uint32_t offset = 0, records = 0, lastType = 0;
    // Walks the records by their size fields (type at offset 0, size at offset 4). A size under 8,
    // or one that is not a multiple of 4, would stall or misalign the walk.
    while (offset < uint32_t(emf.size())) {
        const uint32_t size = U32(emf, offset + 4);
        ASSERT_GE(size, 8u);
        ASSERT_EQ(size % 4, 0u);
        ASSERT_LE(offset + size, uint32_t(emf.size()));
        lastType = U32(emf, offset);
        offset += size;
        ++records;
    }
    // Offset 52 holds the header's record count, and type 14 is the end record. The file's last 4
    // bytes are the end record's repeated size, which is 20 here.
    EXPECT_EQ(records, U32(emf, 52));
    EXPECT_EQ(lastType, 14u);
    EXPECT_EQ(U32(emf, emf.size() - 4), 20u);
}

TEST(EmfRecorder, TextKeepsTheYenSignAsYen) {
    EmfRecorder recorder(QSizeF(100, 100), 96);
    recorder.TextOut(0, 0, QStringLiteral("\\100"));
    const QByteArray emf = recorder.Finish();
    // The UTF-16LE bytes of the yen sign U+00A5 followed by 1. A backslash written as itself would
    // appear as 0x5C followed by 1.
    const QByteArray yen("\xA5\x00" "1\x00", 4);
    const QByteArray backslash("\\\x00" "1\x00", 4);
    EXPECT_TRUE(emf.contains(yen));
    EXPECT_FALSE(emf.contains(backslash));
}

TEST(EmfPlayer, DrawsBackWhatWasRecorded) {
    // At three resolutions, the primitives logged when the scene is drawn directly must equal,
    // line for line, those logged when its recording is played.
    for (int dpi : {96, 254, 600}) {
        test::PrimitiveLog direct(dpi), played(dpi);
        DrawScene(direct);
        EmfRecorder recorder(QSizeF(182, 257), dpi);
        DrawScene(recorder);
        QString error;
        ASSERT_TRUE(PlayEmf(recorder.Finish(), played, &error)) << error.toStdString();
        EXPECT_EQ(played.lines, direct.lines) << "dpi " << dpi;
    }
}

TEST(EmfPlayer, RefusesDamagedMetafiles) {
    const QByteArray good = RecordedScene();
    auto withU32 = [&](qsizetype at, uint32_t value) {
        QByteArray b = good;
        qToLittleEndian(value, b.data() + at);
        return b;
    };
    // The first record after the header: its size field.
    const qsizetype first = 108;
    struct Case { const char* what; QByteArray bytes; };
    // Sixty bytes stop inside the header, a size of 0 would never advance, 0x7FFFFFF0 runs past
    // the file, and dropping the last 20 bytes removes the end record whose size the first test
    // checks.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"header cut", good.left(60)},
        {"not a metafile", QByteArray(200, 'x')},
        {"wrong signature", withU32(40, 0x12345678)},
        {"record of size 0", withU32(first + 4, 0)},
        {"record past the end", withU32(first + 4, 0x7FFFFFF0)},
        {"no end record", good.left(good.size() - 20)},
    };
    for (const Case& c : cases) {
        test::PrimitiveLog log;
        QString error;
        // Each refusal must also fill in an error text.
        EXPECT_FALSE(PlayEmf(c.bytes, log, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(EmfPlayer, RefusesRecordsThatPointOutsideThemselves) {
    EmfRecorder text(QSizeF(50, 50), 96);
    text.TextOut(0, 0, QStringLiteral("abc"));
    QByteArray emf = text.Finish();
    const qsizetype at = emf.indexOf(QByteArray("\x54\x00\x00\x00", 4));  // ExtTextOutW
    ASSERT_GT(at, 0);
    // A character count this large makes the text reach far past the end of its record.
    qToLittleEndian<uint32_t>(0x40000000, emf.data() + at + 44);  // character count
    test::PrimitiveLog log;
    QString error;
    EXPECT_FALSE(PlayEmf(emf, log, &error));

    EmfRecorder picture(QSizeF(50, 50), 96);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    picture.StretchDraw({0, 0, 10, 10}, image);
    emf = picture.Finish();
    const qsizetype p = emf.indexOf(QByteArray("\x51\x00\x00\x00", 4));  // StretchDIBits
    ASSERT_GT(p, 0);
    // The fixed part of the StretchDIBits record is 80 bytes and the bitmap header follows it,
    // with the width 4 bytes in. A width of 100000 columns cannot fit in the record.
    qToLittleEndian<int32_t>(100000, emf.data() + p + 80 + 4);  // bitmap width
    test::PrimitiveLog log2;
    EXPECT_FALSE(PlayEmf(emf, log2, &error));
    // The record is refused before anything is drawn, so no picture line is logged.
    EXPECT_TRUE(log2.lines.filter("picture").isEmpty());
}

TEST(EmfRecorder, OutsideConverterReadsThePage) {
    QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty()) office = QStandardPaths::findExecutable("libreoffice");
    if (office.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    test::ScratchDir dir;
    // Recorded at 96 dpi, then converted by headless LibreOffice to a PNG in the same directory.
    // The wait allows two minutes.
    dir.write("page.emf", RecordedScene(96));
    QProcess convert;
    convert.start(office, {"--headless", "--convert-to", "png", "--outdir", dir.path(), dir.file("page.emf")});
    ASSERT_TRUE(convert.waitForFinished(120000));
    const QImage png(dir.file("page.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_GT(png.height(), png.width());  // portrait B5
}
