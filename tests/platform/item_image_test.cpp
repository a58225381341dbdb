// JPEG pictures of lines and items: a picture survives encoding and
// decoding; damaged, truncated, empty and oversized pictures become an error
// message instead of ending the program.
#include "platform/jpeg_image.h"

#include "platform/errors.h"

#include <QColor>

#include <gtest/gtest.h>

namespace nm {
namespace {

QImage testPicture() {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, QColor(x * 4, y * 5, 128));
    return image;
}

TEST(ItemImage, EncodedPictureDecodesToTheSameImage) {
    const QByteArray jpeg = EncodeJpeg(testPicture(), 95);
    ASSERT_GE(jpeg.size(), 4);
    // A JPEG begins with the start-of-image marker FF D8 and ends with the end-of-image marker FF
    // D9; the size check above keeps the two slices apart.
    EXPECT_EQ(jpeg.left(2), QByteArray("\xFF\xD8"));
    EXPECT_EQ(jpeg.right(2), QByteArray("\xFF\xD9"));
    const QImage back = DecodeJpeg(jpeg);
    ASSERT_EQ(back.size(), QSize(64, 48));
    // JPEG is lossy, so only the corners and the centre are compared, each channel within 8 of the
    // original.
    for (const QPoint p : {QPoint(0, 0), QPoint(32, 24), QPoint(63, 47)}) {
        // testPicture() builds a fresh copy each time, so the expected colour comes from the same
        // 64x48 gradient: at (63,47) red is 63*4=252 and green 47*5=235, both inside 0..255.
        const QColor want = testPicture().pixelColor(p), got = back.pixelColor(p);
        EXPECT_NEAR(got.red(), want.red(), 8);
        EXPECT_NEAR(got.green(), want.green(), 8);
        EXPECT_NEAR(got.blue(), want.blue(), 8);
    }
    // A grey picture decodes as RGB too.
    const QImage grey = DecodeJpeg(EncodeJpeg(testPicture().convertToFormat(QImage::Format_Grayscale8)));
    EXPECT_EQ(grey.size(), QSize(64, 48));
}

// The picture with its frame header (SOF0) claiming another size.
QByteArray withFrameSize(QByteArray jpeg, int width, int height) {
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    // After the two marker bytes come two length bytes and one precision byte, so the height sits
    // at offsets 5 and 6 and the width at 7 and 8, high byte first.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

TEST(ItemImage, DamagedPictureGivesAMessage) {
    const QByteArray good = EncodeJpeg(testPicture());
    // Cut just before the start-of-scan marker FF DA, so all headers are present but no image data
    // follows.
    QByteArray noScan = good.left(good.indexOf(QByteArray("\xFF\xDA", 2)));
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a picture", QByteArray("GIF89a this is no jpeg at all")},
        {"truncated", good.left(good.size() / 2)},
        {"header only", noScan},
        {"oversized", withFrameSize(good, 65000, 65000)},
        {"zero width", withFrameSize(good, 0, 48)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Reaching the next line means DecodeJpeg returned instead of throwing; a throw must
            // be an Error whose text carries the damaged-picture message.
            DecodeJpeg(c.data);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(kMsgDamagedPicture)) << e.what();
        }
    }
}

TEST(ItemImage, NullImageIsNotEncoded) {
    EXPECT_THROW(EncodeJpeg(QImage()), Error);
}

}  // namespace
}  // namespace nm
