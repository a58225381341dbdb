// The picture of a layout.
#include "layoutobjects/image_ex.h"

#include <QBuffer>
#include <QImageReader>

namespace nm {

TNMImageEx::TNMImageEx(QWidget* owner) : TNMLayoutControl(owner) {
    resize(105, 105);
}

void TNMImageEx::SetPicture(const QImage& picture) {
    picture_ = picture;
    data_.clear();
    update();
}

namespace {

// Pictures arrive with layouts from other offices: one whose pixels would
// take more memory than this (a 4096 x 4096 picture) is refused before it
// is decoded, whatever its header claims.
constexpr qint64 kLargestPictureBytes = qint64(64) << 20;

}  // namespace

bool TNMImageEx::LoadPicture(const QByteArray& bytes) {
    QImage image;
    if (!bytes.isEmpty()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        const bool fits = !size.isValid() || qint64(size.width()) * size.height() * 4 <= kLargestPictureBytes;
        if (fits) image = reader.read();
    }
    SetPicture(image);
    if (!image.isNull()) data_ = bytes;
    return !image.isNull();
}

void TNMImageEx::PaintOn(DrawingDevice& device) {
    if (picture_.isNull()) return;
    if (Stretch) {
        device.StretchDraw({0, 0, width(), height()}, picture_);
        return;
    }
    const int x = Center ? (width() - picture_.width()) / 2 : 0;
    const int y = Center ? (height() - picture_.height()) / 2 : 0;
    device.StretchDraw({x, y, x + picture_.width(), y + picture_.height()}, picture_);
}

}  // namespace nm
