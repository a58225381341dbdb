// The page file of recorded pages (see page_file.h).
#include "print/page_file.h"

#include "platform/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nm {

namespace {

// Function-local static so that tests can set the path before any page file is made; it stays
// empty until SetPageFilePathForTesting gives it a value, and PageFilePath answers it whenever it
// is not empty.
QString& testPath() {
    static QString path;
    return path;
}

// The total size of an Enhanced Metafile, from its header record: type 1,
// the signature " EMF" at byte 40 and the file length at byte 48.
constexpr int kHeaderBytes = 88;

// Returns -1 when fewer than 52 bytes are given, since the length field ends there, or when the
// record type or signature does not match; otherwise the unsigned 32-bit little-endian length.
qint64 EmfLength(const QByteArray& header) {
    if (header.size() < 52) return -1;
    const auto* p = reinterpret_cast<const uchar*>(header.constData());
    if (qFromLittleEndian<quint32>(p) != 1 || qFromLittleEndian<quint32>(p + 40) != 0x464D4520)
        return -1;
    return qFromLittleEndian<quint32>(p + 48);
}

}  // namespace

QString PageFilePath() {
    if (!testPath().isEmpty()) return testPath();
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Nemoria";
    // The result is not checked: when the folder cannot be made, opening the file in
    // PageFileWriter fails and reports the path.
    QDir().mkpath(dir);
    return dir + "/prv.dat";
}

void SetPageFilePathForTesting(const QString& path) { testPath() = path; }

PageFileWriter::PageFileWriter(const QString& path) : path_(path) {
    const QByteArray name = QFile::encodeName(path);
    // O_TRUNC drops the pages of the previous run. The mode 0600 only applies when the file is
    // created, so an existing file is narrowed by the fchmod below.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // An older file may have been created with other rights: it is private now.
    if (fd < 0 || ::fchmod(fd, 0600) != 0 ||
        !file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        // The descriptor is closed here only because QFile did not take it over. With
        // AutoCloseHandle, QFile closes it once it has been opened.
        if (fd >= 0) ::close(fd);
        throw Error(QStringLiteral("ページファイル %1 を作成できません。").arg(path));
    }
}

void PageFileWriter::AppendPage(const QByteArray& metafile) {
    // The offset is taken before writing, so entry i is where page i starts. The file is truncated
    // on opening, so the first entry is always "0".
    metaPos_ << QString::number(file_.pos());
    if (file_.write(metafile) != metafile.size())
        throw Error(QStringLiteral("ページファイル %1 に書き込めません。").arg(path_));
}

void PageFileWriter::Close() {
    if (!file_.isOpen()) return;
    // Flushing before close lets a failed write of buffered data be reported as an error. Errors
    // from close itself are not checked.
    const bool ok = file_.flush();
    file_.close();
    if (!ok) throw Error(QStringLiteral("ページファイル %1 に書き込めません。").arg(path_));
}

bool PageFileReader::Open(const QString& path) {
    // Closing first lets the same reader be opened again on another path.
    file_.close();
    file_.setFileName(path);
    return file_.open(QIODevice::ReadOnly);
}

QByteArray PageFileReader::PageAt(qint64 offset) {
    if (!file_.isOpen() || offset < 0 || !file_.seek(offset)) return {};
    // peek does not move the position, so the read below starts at the page's first byte.
    const QByteArray header = file_.peek(kHeaderBytes);
    const qint64 length = EmfLength(header);
    // Rejects the -1 from EmfLength, lengths shorter than a header, and pages running past the end
    // of the file, such as the last page of a truncated file.
    if (length < kHeaderBytes || offset + length > file_.size()) return {};
    QByteArray page = file_.read(length);
    return page.size() == length ? page : QByteArray();
}

bool CopyPageFile(const QString& pageFile, const QString& target, QString* error) {
    QFile source(pageFile);
    QSaveFile out(target);
    if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("ファイル %1 を作成できません。").arg(target);
        return false;
    }
    while (!source.atEnd()) {
        // Reads 1 MiB chunks, so only one chunk is held at a time. An empty chunk before atEnd
        // means a read error.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            // Discards the temporary file, so the target keeps its previous contents.
            out.cancelWriting();
            *error = QStringLiteral("ファイル %1 に書き込めません。").arg(target);
            return false;
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("ファイル %1 に書き込めません。").arg(target);
        return false;
    }
    return true;
}

}  // namespace nm
