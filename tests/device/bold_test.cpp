// Bold text on every device: a face with a bold of its own is drawn in it;
// a face without one (the IPA faces that draw "ＭＳ ゴシック" and "ＭＳ 明朝")
// is thickened alike on the screen, on the preview's zoomed page, on the
// printer's PDF and on a recorded page played to the printer.
#include "device/device_fonts.h"
#include "device/emf_player.h"
#include "device/emf_recorder.h"
#include "device/painter_device.h"
#include "device/printer_device.h"
#include "support/ink.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace nm;

namespace {

const QString kLine = QStringLiteral("御見積書 合計金額 12,345");
const QString kLatinLine = QStringLiteral("Estimate total 12,345");

DeviceFont FontOf(const QString& face, int height, bool bold) {
    DeviceFont font;
    font.name = face;
    font.height = height;
    font.bold = bold;
    return font;
}

// The regular line in the upper half of a 20 x 6 em area, the same line in
// bold in the lower half.
void DrawPair(DrawingDevice& device, const QString& face, int height) {
    // A face of Latin letters only draws a line of its own letters.
    const QString line = face.startsWith(QStringLiteral("ＭＳ")) ? kLine : kLatinLine;
    device.SetBrush(Qt::NoBrush);
    device.SetFont(FontOf(face, height, false));
    device.TextOut(height, height, line);
    device.SetFont(FontOf(face, height, true));
    device.TextOut(height, height * 4, line);
}

struct Ink {
    int regular = 0;
    int bold = 0;
};

// The ink of the two halves of the area DrawPair drew, on a picture of it
// at `scale` picture pixels per device pixel.
Ink InkOf(const QImage& picture, double scale, int height) {
    const int w = qRound(20 * height * scale), half = qRound(3 * height * scale);
    return {test::DarkPixels(picture, QRect(0, 0, w, half)), test::DarkPixels(picture, QRect(0, half, w, half))};
}

// The weight field of the first font record of a recorded page.
int RecordedWeight(const QByteArray& emf, int nth) {
    qsizetype at = qFromLittleEndian<uint32_t>(emf.constData() + 4);
    while (at + 8 <= emf.size()) {
        const uint32_t type = qFromLittleEndian<uint32_t>(emf.constData() + at);
        if (type == 82 && nth-- == 0) return qFromLittleEndian<int32_t>(emf.constData() + at + 28);
        at += qFromLittleEndian<uint32_t>(emf.constData() + at + 4);
    }
    return -1;
}

// A page drawn on a device over a picture at 96 pixels per inch, as the
// designer's surface draws.
Ink OnScreen(const QString& face, int height) {
    QImage picture(20 * height, 6 * height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    PainterDevice device(&painter, DeviceCaps{});
    DrawPair(device, face, height);
    painter.end();
    return InkOf(picture, 1, height);
}

// A page recorded at 96 pixels per inch, played back through a painter
// scaled to the zoom, as the preview shows it.
Ink InPreview(const QString& face, int height, double zoom) {
    const double mm = 25.4 / 96;
    EmfRecorder recorder(QSizeF(20 * height * mm, 6 * height * mm), 96);
    DrawPair(recorder, face, height);
    const QByteArray page = recorder.Finish();
    EXPECT_EQ(RecordedWeight(page, 0), 400);
    EXPECT_EQ(RecordedWeight(page, 1), 700);
    QImage picture(qRound(20 * height * zoom), qRound(6 * height * zoom), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);
    PainterDevice device(&painter, DeviceCaps{});
    QString error;
    EXPECT_TRUE(PlayEmf(page, device, &error)) << error.toStdString();
    painter.end();
    return InkOf(picture, zoom, height);
}

// A page printed to PDF at 600 pixels per inch, drawn directly or recorded
// first and played to the printer (the copies of a run), read back at
// 150 pixels per inch.
Ink OnPaper(const QString& face, int height, bool recorded) {
    test::ScratchDir dir;
    PrintJobSetup setup;
    setup.pdfFile = dir.file("bold.pdf");
    QString error;
    auto printer = PrinterDevice::Begin(setup, &error);
    EXPECT_TRUE(printer) << error.toStdString();
    if (!printer) return {};
    if (recorded) {
        EmfRecorder recorder(QSizeF(210, 297), 600);
        DrawPair(recorder, face, height);
        EXPECT_TRUE(PlayEmf(recorder.Finish(), *printer, &error)) << error.toStdString();
    } else {
        DrawPair(*printer, face, height);
    }
    EXPECT_TRUE(printer->End());
    return InkOf(test::PdfPageImage(setup.pdfFile, 1, 150), 150.0 / 600, height);
}

}  // namespace

TEST(BoldText, IsHeavierThanRegularOnEveryDevice) {
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Path {
        const char* name;
        std::function<Ink(const QString& face)> draw;
    };
    // Texts of 64 pixels and more are drawn by Qt as outlines rather than
    // cached glyphs, on the screen as on a zoomed page.
    const Path paths[] = {
        {"screen, 12 pt", [](const QString& f) { return OnScreen(f, 16); }},
        {"screen, 60 pt", [](const QString& f) { return OnScreen(f, 80); }},
        {"preview fitted, 12 pt", [](const QString& f) { return InPreview(f, 16, 0.62); }},
        {"preview 100 %, 12 pt", [](const QString& f) { return InPreview(f, 16, 1.0); }},
        {"preview enlarged, 12 pt", [](const QString& f) { return InPreview(f, 16, 1.5); }},
        {"preview fitted, 48 pt", [](const QString& f) { return InPreview(f, 64, 0.62); }},
        {"PDF, 12 pt", [](const QString& f) { return OnPaper(f, 100, false); }},
        {"PDF, 36 pt", [](const QString& f) { return OnPaper(f, 300, false); }},
        {"recorded page on the printer, 12 pt", [](const QString& f) { return OnPaper(f, 100, true); }},
    };
    QStringList faces = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")};
    if (QFontDatabase::hasFamily("DejaVu Sans")) faces << "DejaVu Sans";  // a face with its own bold
    for (const QString& face : faces) {
        for (const Path& path : paths) {
            const Ink ink = path.draw(face);
            EXPECT_GT(ink.regular, 0) << path.name << " " << face.toStdString();
            EXPECT_GT(ink.bold, ink.regular * 5 / 4)
                << path.name << " " << face.toStdString() << ": regular " << ink.regular << ", bold " << ink.bold;
        }
    }
}

TEST(DeviceFonts, BoldIsTheFacesOwnOrItsRegularFaceThickened) {
    for (const char* family : {"Noto Serif CJK JP", "Noto Sans Mono CJK JP", "Noto Sans CJK JP"})
        if (QFontDatabase::hasFamily(family)) GTEST_SKIP() << family << " draws the bold of the Japanese faces";
    struct Case {
        QString face;
        int height;
        bool bold;
        QString family;
        bool qtBold;
        double offset;
    };
    std::vector<Case> cases = {
        {QStringLiteral("ＭＳ 明朝"), 100, false, "IPAMincho", false, 0},
        // A face without a bold: its regular face, drawn again 1/20 em to
        // the right, at least one pixel.
        {QStringLiteral("ＭＳ 明朝"), 100, true, "IPAMincho", false, 5},
        {QStringLiteral("ＭＳ ゴシック"), 13, true, "IPAGothic", false, 1},
        {QStringLiteral("IPAPGothic"), 40, true, "IPAPGothic", false, 2},
    };
    if (QFontDatabase::hasFamily("DejaVu Sans")) cases.push_back({"DejaVu Sans", 40, true, "DejaVu Sans", true, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face.toStdString() + (c.bold ? " bold" : ""));
        const DeviceFace face = ResolveDeviceFace(FontOf(c.face, c.height, c.bold));
        EXPECT_EQ(face.font.family(), c.family);
        EXPECT_EQ(face.font.bold(), c.qtBold);
        EXPECT_DOUBLE_EQ(face.boldOffset, c.offset);
        EXPECT_EQ(face.font.pixelSize(), c.height);
    }
    // The thickened bold measures as its regular face, so a text takes the
    // same room on every device whatever its weight.
    const QFontMetrics regular(ToQFont(FontOf(QStringLiteral("ＭＳ 明朝"), 40, false)));
    const QFontMetrics bold(ToQFont(FontOf(QStringLiteral("ＭＳ 明朝"), 40, true)));
    EXPECT_EQ(bold.horizontalAdvance(kLine), regular.horizontalAdvance(kLine));
    EXPECT_EQ(bold.height(), regular.height());
}
