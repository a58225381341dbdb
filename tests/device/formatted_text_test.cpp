// Formatted text output: line breaks, alignment, measuring, the yen sign.
#include "device/formatted_text.h"
#include "support/primitive_log.h"

#include <gtest/gtest.h>

using namespace nm;

namespace {

// Every character 10 pixels wide.
int TenEach(const QString& s) {
    // A fixed width lets the cases below be worked out by hand: a width of 40 holds four
    // characters.
    return 10 * static_cast<int>(s.size());
}

}  // namespace

TEST(FormattedText, BreaksLines) {
    struct Case { QString text; unsigned format; int width; QStringList lines; };
    // Four ideographs fill 40 pixels and the rest breaks to a new line. "one two" is exactly 70
    // and fits. A ten-letter word of 100 pixels is not split to fit 30. Single-line turns CRLF
    // into a space. Empty text still yields one empty line.
    const Case cases[] = {
        {"ab\r\ncd", kTextLeft, 100, {"ab", "cd"}},
        {"ab\r\ncd", kTextSingleLine, 100, {"ab cd"}},
        {"見積金額合計", kTextWordBreak, 40, {"見積金額", "合計"}},
        {"one two three", kTextWordBreak, 70, {"one two", "three"}},
        {"abcdefghij", kTextWordBreak, 30, {"abcdefghij"}},  // a long word stays whole
        {"工事 名称", kTextWordBreak, 30, {"工事", "名称"}},   // the space at the break is dropped
        {"", kTextWordBreak, 30, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakTextLines(c.text, c.format, c.width, TenEach), c.lines) << c.text.toStdString();
}

TEST(FormattedText, AlignsClipsAndMeasures) {
    test::PrimitiveLog log(96);
    DeviceFont font;
    font.name = "IPAGothic";
    font.height = 16;
    log.SetFont(font);
    log.SetBrush(Qt::NoBrush);
    const int w = log.TextWidth(QStringLiteral("二行目"));
    DeviceRect box{100, 50, 300, 400};
    const int height = log.DrawFormattedText(box, kTextRight, QStringLiteral("一行\r\n二行目"));
    const int line = log.TextHeight("x");
    EXPECT_EQ(height, 2 * line);
    // Four log lines: the clip to the box, one text line for each text line, and the clip's
    // removal.
    ASSERT_EQ(log.lines.size(), 4);
    EXPECT_EQ(log.lines[0], "clip 100,50,300,400");
    // Right alignment puts the second line at the right edge (300) less its width, one line height
    // below the top (50).
    EXPECT_TRUE(log.lines[2].startsWith(QString("text %1,%2 \"二行目\"").arg(300 - w).arg(50 + line)));
    EXPECT_EQ(log.lines[3], "noclip");

    DeviceRect measured{0, 0, 500, 0};
    log.lines.clear();
    // Measuring draws nothing; it sets the right edge to the text width and the bottom to one line
    // height.
    log.DrawFormattedText(measured, kTextSingleLine | kTextCalcRect, QStringLiteral("二行目"));
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(measured, (DeviceRect{0, 0, w, line}));
}

TEST(DrawingDevice, ShowsTheCodePagesYenSign) {
    test::PrimitiveLog log(96);
    log.SetFont(DeviceFont{"IPAGothic", 16});
    log.TextOut(0, 0, QStringLiteral("\\1,000"));
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("\"¥1,000\"")));
    // The yen sign also measures the same as the backslash it replaces.
    EXPECT_EQ(log.TextWidth("\\"), log.TextWidth(QStringLiteral("¥")));
}

TEST(DrawingDevice, FontSizeFollowsTheResolution) {
    struct Case { int dpi; int points; int height; };
    // Height is points times dpi over 72, rounded: 10 points at 96 dpi gives 13.3, so 13; at 600
    // dpi it gives 83.3, so 83; 9 points at 254 dpi gives 31.75, so 32. FontSize returns the
    // points.
    for (const Case& c : {Case{96, 10, 13}, Case{600, 10, 83}, Case{254, 9, 32}}) {
        test::PrimitiveLog log(c.dpi);
        log.SetFontSize(c.points);
        EXPECT_EQ(log.Font().height, c.height) << c.dpi;
        EXPECT_EQ(log.FontSize(), c.points) << c.dpi;
    }
}
