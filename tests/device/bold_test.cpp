// Bold text on every device: a face with a bold of its own is drawn in it;
// a face without one (the IPA faces that draw "ＭＳ ゴシック" and "ＭＳ 明朝")
// is thickened evenly on every side alike on the screen, on the preview's
// zoomed page, on the printer's PDF and on a recorded page played to the
// printer, and a PDF holds its text once.
#include "device/device_fonts.h"
#include "support/device_pictures.h"
#include "support/ink.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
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

// A face of Latin letters only draws a line of its own letters.
QString LineOf(const QString& face) {
    return face.startsWith(QStringLiteral("ＭＳ")) ? kLine : kLatinLine;
}

// How far below the regular line the bold one is drawn, in device pixels:
// two lines at least, and whole pixels on the preview's pictures at 0.62
// and 1.5 of the page, so that the two lines fall alike on their pixels.
int PairShift(int height) {
    return 50 * ((2 * height + 49) / 50);
}

QSize PairArea(int height) {
    return {15 * height, 2 * PairShift(height)};
}

// The regular line in the upper half of the area, the same line in bold in
// the lower half, both with their characters spaced a pixel apart (each
// character then drawn on its own, its outline too).
void DrawPair(DrawingDevice& device, const QString& face, int height) {
    const int top = (PairShift(height) - height) / 2;
    device.SetBrush(Qt::NoBrush);
    device.SetCharacterExtra(1);
    device.SetFont(FontOf(face, height, false));
    device.TextOut(height, top, LineOf(face));
    device.SetFont(FontOf(face, height, true));
    device.TextOut(height, top + PairShift(height), LineOf(face));
}

// The weight field of the nth font record of a recorded page.
int RecordedWeight(const QByteArray& emf, int nth) {
    qsizetype at = qFromLittleEndian<uint32_t>(emf.constData() + 4);
    while (at + 8 <= emf.size()) {
        const uint32_t type = qFromLittleEndian<uint32_t>(emf.constData() + at);
        if (type == 82 && nth-- == 0) return qFromLittleEndian<int32_t>(emf.constData() + at + 28);
        at += qFromLittleEndian<uint32_t>(emf.constData() + at + 4);
    }
    return -1;
}

test::DevicePicture OnScreen(const QString& face, int height) {
    return test::OnScreen(PairArea(height), [&](DrawingDevice& d) { DrawPair(d, face, height); });
}

test::DevicePicture InPreview(const QString& face, int height, double zoom) {
    test::DevicePicture picture =
        test::InPreview(PairArea(height), zoom, [&](DrawingDevice& d) { DrawPair(d, face, height); });
    EXPECT_EQ(RecordedWeight(picture.metafile, 0), 400);
    EXPECT_EQ(RecordedWeight(picture.metafile, 1), 700);
    return picture;
}

test::DevicePicture OnPaper(const QString& face, int height, int dpi, bool recorded) {
    return test::OnPaper(PairArea(height), dpi, recorded, [&](DrawingDevice& d) { DrawPair(d, face, height); });
}

}  // namespace

TEST(BoldText, IsHeavierThanRegularOnEveryDevice) {
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Path {
        const char* name;
        int height;  // device pixels
        std::function<test::DevicePicture(const QString& face, int height)> draw;
    };
    // Texts of 64 pixels and more are drawn by Qt as outlines rather than
    // cached glyphs, on the screen as on a zoomed page. On paper at 600
    // pixels per inch and more the thin strokes of a mincho face are
    // narrower than the thickening.
    const Path paths[] = {
        {"screen, 12 pt", 16, OnScreen},
        {"screen, 60 pt", 80, OnScreen},
        {"preview fitted, 12 pt", 16, [](const QString& f, int h) { return InPreview(f, h, 0.62); }},
        {"preview 100 %, 12 pt", 16, [](const QString& f, int h) { return InPreview(f, h, 1.0); }},
        {"preview enlarged, 12 pt", 16, [](const QString& f, int h) { return InPreview(f, h, 1.5); }},
        {"preview fitted, 48 pt", 64, [](const QString& f, int h) { return InPreview(f, h, 0.62); }},
        {"preview enlarged, 48 pt", 64, [](const QString& f, int h) { return InPreview(f, h, 1.5); }},
        {"PDF at 600 dpi, 12 pt", 100, [](const QString& f, int h) { return OnPaper(f, h, 600, false); }},
        {"PDF at 1,200 dpi, 12 pt", 200, [](const QString& f, int h) { return OnPaper(f, h, 1200, false); }},
        {"recorded page on the printer at 600 dpi, 12 pt", 100,
         [](const QString& f, int h) { return OnPaper(f, h, 600, true); }},
    };
    QStringList faces = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")};
    if (QFontDatabase::hasFamily("DejaVu Sans")) faces << "DejaVu Sans";  // a face with its own bold
    for (const QString& face : faces) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(path.name) + ", " + face.toStdString());
            const test::DevicePicture picture = path.draw(face, path.height);
            ASSERT_FALSE(picture.image.isNull());
            const int split = qRound(PairShift(path.height) * picture.scale);
            const QRect upper(0, 0, picture.image.width(), split), lower = upper.translated(0, split);
            const int regular = test::DarkPixels(picture.image, upper), bold = test::DarkPixels(picture.image, lower);
            EXPECT_GT(regular, 0);
            EXPECT_GT(bold, regular * 5 / 4) << "regular " << regular << ", bold " << bold;
            if (!picture.text.isNull()) {
                // The PDF holds each line's text once, as a reader copies it.
                EXPECT_EQ(picture.text.count(LineOf(face).section(' ', 0, 0)), 2) << picture.text.toStdString();
            }
            const double stroke = ResolveDeviceFace(FontOf(face, path.height, true)).boldStroke * picture.scale;
            if (stroke == 0) continue;
            // A thickened bold reaches half the thickening further than the
            // regular line on every side (its outline stroked where the
            // glyphs lie; within a pixel and a half, as Qt sets cached
            // glyphs on whole pixels and the outline where it falls), and
            // its ink covers the regular ink widened by that much but a
            // pixel: no white inside a stroke.
            const QRect inner = test::InkBounds(picture.image, upper);
            const QRect outer = test::InkBounds(picture.image, lower).translated(0, -split);
            EXPECT_NEAR(inner.left() - outer.left(), stroke / 2, 1.5);
            EXPECT_NEAR(outer.right() - inner.right(), stroke / 2, 1.5);
            EXPECT_NEAR(inner.top() - outer.top(), stroke / 2, 1.5);
            EXPECT_NEAR(outer.bottom() - inner.bottom(), stroke / 2, 1.5);
            const int radius = std::max(0, int(stroke / 2 - 1));
            EXPECT_EQ(test::ShortOfWidened(picture.image, upper, {0, split}, picture.image, radius), 0)
                << "widened by " << radius;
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
        // A face without a bold: its regular face, its outline stroked by
        // a pen 1/20 em wide, at least one pixel.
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
        EXPECT_DOUBLE_EQ(face.boldStroke, c.offset);
        EXPECT_EQ(face.font.pixelSize(), c.height);
    }
    // The thickened bold measures as its regular face, so a text takes the
    // same room on every device whatever its weight.
    const QFontMetrics regular(ToQFont(FontOf(QStringLiteral("ＭＳ 明朝"), 40, false)));
    const QFontMetrics bold(ToQFont(FontOf(QStringLiteral("ＭＳ 明朝"), 40, true)));
    EXPECT_EQ(bold.horizontalAdvance(kLine), regular.horizontalAdvance(kLine));
    EXPECT_EQ(bold.height(), regular.height());
}
