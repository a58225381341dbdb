// The picture files that older layouts name beside themselves, found and
// read by one rule for the print engine's readers and the designer's: a
// bare name looked up among the regular files of the layout's folder
// without regard to case, never through a symbolic link, so that no file
// outside the folder reaches a layout on the screen or on paper.
#pragma once

#include <QByteArray>
#include <QString>

namespace nm {

// `name` taken as a bare file name and found among the regular files of
// `folder` without regard to case; empty when there is none, the name has a
// folder part or the entry is a symbolic link (it never leads outside).
QString PictureFileBeside(const QString& folder, const QString& name);

struct PictureBeside {
    QString path;      // the named file found beside the layout; empty: none
    QByteArray bytes;  // the picture file's bytes; empty: none
};

// The file `name` beside the layout, read without following a link.
PictureBeside ReadPictureBeside(const QString& folder, const QString& name);

// The picture that a 225-byte layout older than version 800 names: `path`
// the named file; the picture is that file when its extension is ".bmp",
// else the ".jpg" file of its base name beside it.
PictureBeside ReadOlderLayoutPicture(const QString& folder, const QString& name);

}  // namespace nm
