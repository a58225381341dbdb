// JPEG pictures of item and detail lines (the blob field fImage) decoded and
// encoded with libjpeg.
//
// A damaged or hostile picture never ends the program: libjpeg's fatal
// errors come back through the error manager as a message, and DecodeJpeg
// raises nm::Error with it. A truncated picture (libjpeg's warnings of
// corrupt data) counts as damaged too, and so does one whose size exceeds
// what a picture of an item can sensibly have.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace nm {

// The first line of the message of a picture that cannot be read.
extern const QString kMsgDamagedPicture;

// The largest picture accepted, in pixels (width x height).
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// The picture in `data` as an RGB image (grey and CMYK pictures converted).
// Raises nm::Error(kMsgDamagedPicture + the decoder's reason) for data that
// is not a readable JPEG picture.
QImage DecodeJpeg(const QByteArray& data);

// The image as a baseline JPEG file of the given quality (1-100). Raises
// nm::Error for a null image.
QByteArray EncodeJpeg(const QImage& image, int quality = 90);

}  // namespace nm
