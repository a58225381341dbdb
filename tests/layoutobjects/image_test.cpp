// Pictures of layouts come from outside: a picture is taken when it decodes
// within the memory a layout picture may take, and any other bytes leave
// the object without a picture.
#include "layoutobjects/image_ex.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace nm;

namespace {

// A picture of one colour as PNG: small bytes for many pixels.
QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 24-bit bitmap whose header claims the size, with a few bytes of pixels.
QByteArray bmpClaiming(qint32 width, qint32 height) {
    QByteArray b(54 + 16, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(b.size()), b.data() + 2);
    qToLittleEndian<quint32>(54, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(width, b.data() + 18);
    qToLittleEndian<qint32>(height, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(24, b.data() + 28);
    return b;
}

}  // namespace

TEST(ImageEx, TakesOnlyPicturesThatFitTheirMemory) {
    const QSize none(0, 0);
    struct Case { const char* what; QByteArray bytes; QSize taken; };
    const Case cases[] = {
        {"a picture", pngOf(40, 30), QSize(40, 30)},
        {"a picture of 4096 x 4096", pngOf(4096, 4096), QSize(4096, 4096)},
        {"a picture of 4097 x 4096", pngOf(4097, 4096), none},
        // A damaged layout's picture: six million pixels wide.
        {"a header claiming 6094855 x 5", bmpClaiming(6094855, 5), none},
        {"no picture", QByteArray("not a picture"), none},
        {"nothing", QByteArray(), none},
    };
    for (const Case& c : cases) {
        TNMImageEx image;
        image.SetPicture(QImage(8, 8, QImage::Format_RGB32));  // replaced in every case
        EXPECT_EQ(image.LoadPicture(c.bytes), c.taken != none) << c.what;
        EXPECT_EQ(image.Picture().size(), c.taken) << c.what;
    }
}
