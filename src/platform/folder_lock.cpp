// flock() on a file in the data folder; see folder_lock.h.
#include "platform/folder_lock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nm {

namespace {

// Opens the lock file for locking: read-write (made when missing, writable
// by the other users of a shared folder), else read-only (a file another
// user made), else the directory of that name.
int openLockFile(const QByteArray& path, bool& writable) {
    writable = true;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        ::fchmod(fd, 0666);  // the umask may have taken the others' write right
        return fd;
    }
    writable = false;
    if (errno == EACCES || errno == EROFS) return ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (errno == EISDIR) return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return -1;
}

// The first line the holder wrote, at most a few hundred bytes of it.
QString readHolder(const QByteArray& path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.read(512);
    QString text = QString::fromUtf8(bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n')));
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text.trimmed();
}

}  // namespace

FolderLock::FolderLock(QString path) : path_(std::move(path)) {}

FolderLock::~FolderLock() { release(); }

FolderLock::Result FolderLock::tryTake(const QString& about) {
    if (fd_ >= 0) return Result::Taken;
    holder_.clear();
    const QByteArray native = QFile::encodeName(path_);
    bool writable = false;
    const int fd = openLockFile(native, writable);
    if (fd < 0) return Result::Failed;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held) return Result::Failed;
        holder_ = readHolder(native);
        return Result::Held;
    }
    fd_ = fd;
    if (writable) {
        // Whatever an earlier holder left goes; the description is only
        // information, so a failed write does not matter.
        const QByteArray line = about.toUtf8() + '\n';
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.constData(), line.size(), 0);
        }
    }
    return Result::Taken;
}

void FolderLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace nm
