// Pictures waiting to be stored; see item_picture.h.
#include "app/masters/pictures/item_picture.h"

#include "platform/db/field.h"
#include "platform/errors.h"
#include "platform/jpeg_image.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace nm {

namespace {

void checkPictureSize(const QSize& size) {
    // The product is taken in qint64 so that large sides do not overflow int. For example, 50000 ×
    // 50000 is 2.5e9, which is above INT_MAX.
    if (qint64(size.width()) * size.height() > kMaxPicturePixels)
        throw Error(kMsgDamagedPicture + QStringLiteral("\r\n画像が大きすぎます。"));
}

}  // namespace

QString PictureFileFilter() { return QStringLiteral("画像ファイル (*.jpg *.bmp)"); }

PendingPicture ReadPictureFile(const QString& path) {
    // The suffix is lowercased, so "A.JPG" takes the JPEG path. A file with no suffix reaches the
    // final error.
    const QString suffix = QFileInfo(path).suffix().toLower();
    PendingPicture picture;
    if (suffix == QLatin1String("jpg")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("ファイル %1 を開けません。").arg(path));
        // The file's own bytes are kept for storage. The decoded image is only for display.
        picture.fileData = file.readAll();
        picture.image = DecodeJpeg(picture.fileData);
        picture.LoadSW = 1;
        return picture;
    }
    if (suffix == QLatin1String("bmp")) {
        QImageReader reader(path, "bmp");
        // The size comes from the reader before the pixels are read, so an oversized bitmap is
        // refused without being decoded.
        checkPictureSize(reader.size());
        picture.image = reader.read();
        if (picture.image.isNull()) throw Error(kMsgDamagedPicture + QStringLiteral("\r\n") + reader.errorString());
        picture.LoadSW = 2;
        return picture;
    }
    throw Error(QStringLiteral("画像ファイル (*.jpg;*.bmp) を選択してください。"));
}

PendingPicture PictureFromBitmap(const QImage& image) {
    if (image.isNull()) throw Error(kMsgDamagedPicture);
    checkPictureSize(image.size());
    PendingPicture picture;
    picture.image = image;
    picture.LoadSW = 2;
    return picture;
}

QByteArray StoredPictureBytes(const PendingPicture& picture) {
    // LoadSW 0 gives empty bytes, which StoredPicture later reads back as no picture.
    switch (picture.LoadSW) {
    case 1: return picture.fileData;
    case 2: return EncodeJpeg(picture.image, 90);
    default: return {};
    }
}

void StorePicture(db::Field& field, const PendingPicture& picture) {
    field.SetAsBytes(StoredPictureBytes(picture));
}

QImage StoredPicture(const db::Field& field) {
    // A null field and an empty blob both give a null image. Only non-empty data reaches the
    // decoder.
    if (field.IsNull()) return {};
    const QByteArray bytes = field.AsBytes();
    if (bytes.isEmpty()) return {};
    return DecodeJpeg(bytes);
}

}  // namespace nm
