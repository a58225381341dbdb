// The picture of a layout.
#include "layoutobjects/image_ex.h"

#include <QImageReader>

namespace nm {

TNMImageEx::TNMImageEx(QWidget* owner) : TNMLayoutControl(owner) {
    resize(105, 105);
}

void TNMImageEx::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

bool TNMImageEx::LoadPicture(const QByteArray& bytes) {
    QImage image;
    const bool ok = !bytes.isEmpty() && image.loadFromData(bytes);
    SetPicture(ok ? image : QImage());
    return ok;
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
