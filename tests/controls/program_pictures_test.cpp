// The built-in pictures: the size by screen resolution, sharp drawing on
// whole pixels at 18 and 36, greyed when disabled, and a null icon (so the
// caller's fallback shows) when a picture is missing or unreadable.
#include "controls/program_pictures.h"
#include "support/scratch.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace nm {
namespace {

QImage render(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramPictures, SizeFollowsTheScreenResolution) {
    const struct {
        int dpi, size;
    } rows[] = {{72, 18}, {96, 18}, {120, 18}, {143, 18}, {144, 36}, {192, 36}};
    for (const auto& row : rows) EXPECT_EQ(toolPictureSize(row.dpi), row.size) << row.dpi;
    // In a widget's own pixels, where Qt multiplies by the device pixel
    // ratio: 144 dpi shown as 96 at 1.5 takes 36 screen pixels, 24 logical.
    const struct {
        qreal logicalDpi, ratio;
        int size;
    } scaled[] = {{96, 1, 18}, {96, 1.25, 14}, {96, 1.5, 24}, {96, 2, 18}, {144, 1, 36}, {120, 1, 18}, {96, 0, 18}};
    for (const auto& row : scaled)
        EXPECT_EQ(toolIconSize(row.logicalDpi, row.ratio), row.size) << row.logicalDpi << " x " << row.ratio;
}

// document-new has its left edge as a line one unit wide at x 3..4 of its 16
// grid, from y 2 to 14. With the tool inset the grid falls on whole screen
// pixels: the edge is fully opaque and its neighbours clear, with no blur at
// 18 or 36 (also when 36 screen pixels are 24 of a widget's at a ratio of
// 1.5), and the border of the square is left free.
TEST(ProgramPictures, ToolPicturesFallOnWholePixelsAtBothSizes) {
    const QIcon icon = programPicture(QStringLiteral("document-new"), kToolPictureInset);
    ASSERT_FALSE(icon.isNull());
    const struct {
        int logical;
        qreal ratio;
        int size, margin, scale;
    } rows[] = {{18, 1, 18, 1, 1}, {36, 1, 36, 2, 2}, {24, 1.5, 36, 2, 2}};
    for (const auto& row : rows) {
        const QImage img = icon.pixmap(QSize(row.logical, row.logical), row.ratio)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(row.size, row.size)) << row.logical;
        const int y = row.margin + 8 * row.scale;
        for (int dx = 0; dx < row.scale; ++dx)
            EXPECT_EQ(qAlpha(img.pixel(row.margin + 3 * row.scale + dx, y)), 255) << row.logical;
        EXPECT_EQ(qAlpha(img.pixel(row.margin + 3 * row.scale - 1, y)), 0) << row.logical;
        EXPECT_EQ(qAlpha(img.pixel(row.margin + 4 * row.scale, y)), 0) << row.logical;
        for (int i = 0; i < row.size; ++i)
            for (int m = 0; m < row.margin; ++m) {
                EXPECT_EQ(qAlpha(img.pixel(i, m)), 0) << row.logical << " top " << i;
                EXPECT_EQ(qAlpha(img.pixel(m, i)), 0) << row.logical << " left " << i;
                EXPECT_EQ(qAlpha(img.pixel(i, row.size - 1 - m)), 0) << row.logical << " bottom " << i;
                EXPECT_EQ(qAlpha(img.pixel(row.size - 1 - m, i)), 0) << row.logical << " right " << i;
            }
    }
}

// A tree picture fills its square; disabled, its colour turns grey.
TEST(ProgramPictures, DisabledPicturesAreGreyed) {
    const QIcon icon = programPicture(QStringLiteral("tree-item"));
    ASSERT_FALSE(icon.isNull());
    const QImage normal = render(icon, 16);
    const QImage disabled = render(icon, 16, QIcon::Disabled);
    const QRgb body = normal.pixel(8, 10);  // the blue body of the folder
    ASSERT_EQ(qAlpha(body), 255);
    EXPECT_GT(qBlue(body) - qRed(body), 100);
    const QRgb grey = disabled.pixel(8, 10);
    EXPECT_GT(qAlpha(grey), 0);
    EXPECT_LT(std::abs(qBlue(grey) - qRed(grey)), 20);
}

TEST(ProgramPictures, MissingOrUnreadablePicturesGiveNoIcon) {
    test::ScratchDir dir;
    dir.write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=");
    dir.write("words.svg", "not a picture");
    EXPECT_TRUE(programPicture(QString()).isNull());
    EXPECT_TRUE(programPicture(QStringLiteral("no-such-picture")).isNull());
    for (const QString& path : {dir.file("absent.svg"), dir.file("broken.svg"), dir.file("words.svg")})
        EXPECT_TRUE(svgPicture(path).isNull()) << path.toStdString();
}

}  // namespace
}  // namespace nm
