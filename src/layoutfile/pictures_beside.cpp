// The picture files beside older layouts; see pictures_beside.h.
#include "layoutfile/pictures_beside.h"

#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nm {

namespace {

// The bytes of a file found beside the layout. The name is opened without
// following a link: an entry replaced by one since the look is not read.
QByteArray ReadFound(const QString& path) {
    QFile f;
    if (path.isEmpty() || !OpenRegularFile(f, path, LinkRule::Refuse)) return {};
    return f.readAll();
}

}  // namespace

QString PictureFileBeside(const QString& folder, const QString& name) {
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..") return QString();
    // Regular files of the folder only: a symbolic link may lead anywhere.
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::NoSymLinks))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

PictureBeside ReadPictureBeside(const QString& folder, const QString& name) {
    PictureBeside picture;
    picture.path = PictureFileBeside(folder, name);
    picture.bytes = ReadFound(picture.path);
    return picture;
}

PictureBeside ReadOlderLayoutPicture(const QString& folder, const QString& name) {
    PictureBeside picture;
    picture.path = PictureFileBeside(folder, name);
    if (picture.path.isEmpty()) return picture;
    const bool bitmap = picture.path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    picture.bytes = ReadFound(bitmap ? picture.path
                                     : PictureFileBeside(folder, QFileInfo(picture.path).completeBaseName() + ".jpg"));
    return picture;
}

}  // namespace nm
