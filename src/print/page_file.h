// The page file "prv.dat": the pages of a run as Enhanced Metafiles one
// after another, without header or separator. Each page's header gives its
// length, and the writer keeps every page's byte offset (MetaPos, decimal
// text, the first "0") so that a reader can go to any page without reading
// the others. Only one page is held in memory at a time on either side.
//
// The file lives in the user's own writable data folder, never beside the
// program, and is created readable by its owner only.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace nm {

// "prv.dat" in the user's data folder (created when missing).
QString PageFilePath();
// Makes PageFilePath() answer `path` (tests); empty restores the real one.
void SetPageFilePathForTesting(const QString& path);

class PageFileWriter {
public:
    // Creates or truncates the file with mode 0600; raises nm::Error with a
    // message for the user when it cannot be created.
    explicit PageFileWriter(const QString& path);

    // Appends one complete metafile and records its offset in MetaPos.
    void AppendPage(const QByteArray& metafile);
    // Flushes and closes; raises nm::Error when the file could not be written.
    void Close();

    const QStringList& MetaPos() const { return metaPos_; }
    const QString& Path() const { return path_; }

private:
    QString path_;
    QFile file_;
    QStringList metaPos_;
};

class PageFileReader {
public:
    // False when the file is missing or cannot be read.
    bool Open(const QString& path);
    bool IsOpen() const { return file_.isOpen(); }
    // The page at that byte offset; empty when no complete metafile is there.
    QByteArray PageAt(qint64 offset);

private:
    QFile file_;
};

// Copies the page file to `target` through a temporary file that replaces
// the target only when complete, so a failed copy leaves the previous file
// as it was. False with a message for the user on failure.
bool CopyPageFile(const QString& pageFile, const QString& target, QString* error);

}  // namespace nm
