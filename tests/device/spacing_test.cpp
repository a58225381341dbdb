// Text with extra character spacing on every device: drawn exactly as wide
// as the device measures it, the extra counted in the device's own pixels
// (a label's spacing of screen pixels times the device's resolution over
// the screen's) on the screen, the preview's zoomed page, the printer's PDF
// and a recorded page played to the printer; a character of several
// UTF-16 units stays whole when spaced.
#include "support/device_pictures.h"
#include "support/ink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace nm;

namespace {

// Ending in a character of heavy strokes: the thin strokes of a small digit
// on the fitted preview stay lighter than ink.
const QString kText = QStringLiteral("御見積金額 12,345円");

// The extra of a spacing of `space` screen pixels on a device, as the print
// drawing scales it.
int ExtraOf(const DrawingDevice& device, int space) {
    return int(std::lround(device.LogPixelsX() * space / 96.0));
}

// Rows of twice the height of a 10-point text at `dpi`, a text high margin
// on the left, and room for the text with the spacing.
int TextHeight(int dpi) { return int(std::lround(10.0 * dpi / 72)); }
QSize Area(int dpi, int space) {
    const int h = TextHeight(dpi), extra = int(std::lround(dpi * space / 96.0));
    return {(h + extra) * int(kText.size() + 2), 6 * h};
}

// Three rows: the spaced text; its last character alone where the device's
// measure puts it (the text's width less the character's); the text
// without spacing.
void DrawRows(DrawingDevice& device, int space) {
    DeviceFont font;
    font.name = QStringLiteral("ＭＳ ゴシック");
    device.SetFont(font);
    device.SetFontSize(10);
    device.SetBrush(Qt::NoBrush);
    const int h = device.Font().height, left = h;
    device.SetCharacterExtra(ExtraOf(device, space));
    device.TextOut(left, h / 2, kText);
    const QString last = kText.right(1);
    device.TextOut(left + device.TextWidth(kText) - device.TextWidth(last), 2 * h + h / 2, last);
    device.SetCharacterExtra(0);
    device.TextOut(left, 4 * h + h / 2, kText);
}

}  // namespace

TEST(SpacedText, IsDrawnAsWideAsTheDeviceMeasuresIt) {
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Path {
        const char* name;
        int dpi;  // of the device drawn on
        std::function<test::DevicePicture(QSize, const test::DeviceDrawing&)> draw;
    };
    const Path paths[] = {
        {"screen", 96, test::OnScreen},
        {"preview fitted", 96, [](QSize a, const test::DeviceDrawing& d) { return test::InPreview(a, 0.62, d); }},
        {"preview 100 %", 96, [](QSize a, const test::DeviceDrawing& d) { return test::InPreview(a, 1.0, d); }},
        {"preview enlarged", 96, [](QSize a, const test::DeviceDrawing& d) { return test::InPreview(a, 1.5, d); }},
        {"preview 200 %", 96, [](QSize a, const test::DeviceDrawing& d) { return test::InPreview(a, 2.0, d); }},
        {"PDF at 600 dpi", 600, [](QSize a, const test::DeviceDrawing& d) { return test::OnPaper(a, 600, false, d); }},
        {"PDF at 1,200 dpi", 1200,
         [](QSize a, const test::DeviceDrawing& d) { return test::OnPaper(a, 1200, false, d); }},
        {"recorded page on the printer at 600 dpi", 600,
         [](QSize a, const test::DeviceDrawing& d) { return test::OnPaper(a, 600, true, d); }},
    };
    const int chars = int(kText.size());
    for (const Path& path : paths) {
        for (const int space : {1, 4, 10}) {
            SCOPED_TRACE(std::string(path.name) + ", spacing " + std::to_string(space));
            const test::DevicePicture picture =
                path.draw(Area(path.dpi, space), [space](DrawingDevice& d) { DrawRows(d, space); });
            ASSERT_FALSE(picture.image.isNull());
            const double row = 2 * TextHeight(path.dpi) * picture.scale;
            const auto band = [&](int i) {
                return QRect(0, qRound(i * row), picture.image.width(), qRound(row));
            };
            const QRect spaced = test::InkBounds(picture.image, band(0));
            const QRect measured = test::InkBounds(picture.image, band(1));
            const QRect plain = test::InkBounds(picture.image, band(2));
            ASSERT_FALSE(spaced.isEmpty() || measured.isEmpty() || plain.isEmpty());
            // One device pixel a character, and a pixel of the picture's
            // smoothing.
            const double tolerance = chars * picture.scale + 1;
            EXPECT_NEAR(spaced.right(), measured.right(), tolerance) << "drawn against measured";
            EXPECT_EQ(spaced.left(), plain.left());
            // The extra stands after every character but the last inked one.
            const double extra = std::lround(path.dpi * space / 96.0) * picture.scale;
            EXPECT_NEAR(spaced.right() - plain.right(), extra * (chars - 1), tolerance) << "extra " << extra;
        }
    }
}

namespace {

// A text of one character drawn with the spacing of `space` screen pixels,
// a text high margin around it.
test::DevicePicture DrawnAlone(const QString& text, int space, bool preview) {
    const auto draw = [&](DrawingDevice& device) {
        DeviceFont font;
        font.name = QStringLiteral("ＭＳ ゴシック");
        device.SetFont(font);
        device.SetFontSize(20);
        device.SetBrush(Qt::NoBrush);
        device.SetCharacterExtra(ExtraOf(device, space));
        const int h = device.Font().height;
        device.TextOut(h, h, text);
    };
    const QSize area(8 * TextHeight(96), 4 * TextHeight(96));
    return preview ? test::InPreview(area, 1.0, draw) : test::OnScreen(area, draw);
}

}  // namespace

// A character of two UTF-16 units (a surrogate pair, a base with its
// combining mark) stays whole when spaced: the spacing goes after it, never
// between its parts, so it looks as it does unspaced.
TEST(SpacedText, KeepsACharacterOfSeveralUnitsWhole) {
    const struct {
        const char* what;
        QString spaced, unspaced;
    } cases[] = {
        {"base and combining sound mark", QStringLiteral("か\u3099"), QStringLiteral("が")},
        {"surrogate pair", QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F600")},
    };
    for (const auto& c : cases) {
        for (const bool preview : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (preview ? ", preview" : ", screen"));
            const QImage unspaced = DrawnAlone(c.unspaced, 0, preview).image;
            const QRect reference = test::InkBounds(unspaced);
            if (reference.isEmpty()) GTEST_SKIP() << "no installed face draws " << c.what;
            const QImage spaced = DrawnAlone(c.spaced, 10, preview).image;
            const QRect ink = test::InkBounds(spaced);
            EXPECT_NEAR(ink.left(), reference.left(), 1);
            EXPECT_NEAR(ink.right(), reference.right(), 1);
            const int dark = test::DarkPixels(unspaced);
            EXPECT_NEAR(test::DarkPixels(spaced), dark, dark / 10);
        }
    }
}
