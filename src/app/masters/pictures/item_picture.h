// A picture waiting to be stored in the blob field fImage of an item or a
// detail line: read from a chosen file or taken from the clipboard, shown
// before it is stored, and stored as JPEG data.
//
// A JPEG file (".jpg" in any case) is stored with its own bytes; a bitmap
// (a ".bmp" file or the clipboard's image) is compressed to JPEG at quality
// 90. A picture that cannot be read, or that is larger than a picture of
// an item may be (kMaxPicturePixels), raises nm::Error with a message for
// the user, and nothing is taken.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace nm {

namespace db {
class Field;
}

struct PendingPicture {
    int LoadSW = 0;       // 1 a JPEG file, 2 a bitmap (BMP file or clipboard); 0 none
    QByteArray fileData;  // the JPEG file's bytes (LoadSW 1)
    QImage image;         // the picture as shown
};

// The filter of the open dialog.
QString PictureFileFilter();

// Reads a chosen picture file (".jpg" or ".bmp", any case).
PendingPicture ReadPictureFile(const QString& path);

// A bitmap taken from the clipboard.
PendingPicture PictureFromBitmap(const QImage& image);

// The bytes that go into fImage.
QByteArray StoredPictureBytes(const PendingPicture& picture);

// Writes the pending picture into the field (its row in edit or insert).
void StorePicture(db::Field& field, const PendingPicture& picture);

// The stored picture of a blob field: a null image for an empty field;
// raises nm::Error for a picture that cannot be read.
QImage StoredPicture(const db::Field& field);

}  // namespace nm
