// Rewriting a file through a spare patched in place and traded by rename.
#include "estimatefile/records/spare_copy.h"

#include "estimatefile/records/record_file.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace nm {

namespace {

// Bytes compared and written together: a page of the file.
constexpr qint64 kBlock = 4096;
// Changed blocks closer than this are written in one call.
constexpr qint64 kJoinGap = 4 * kBlock;
// Bytes of two pieces compared first: pieces that differ mostly do so here.
constexpr qint64 kGlance = 64;

std::function<void()>& spareStepHook() {
    static std::function<void()> hook;
    return hook;
}

void spareStep() {
    if (spareStepHook()) spareStepHook()();
}

struct Range {
    qint64 begin, end;
};

void addRange(std::vector<Range>& ranges, qint64 begin, qint64 end) {
    if (!ranges.empty() && begin - ranges.back().end <= kJoinGap) ranges.back().end = end;
    else ranges.push_back({begin, end});
}

qint64 totalSize(const std::vector<QByteArray>& pieces) {
    qint64 size = 0;
    for (const QByteArray& p : pieces) size += p.size();
    return size;
}

// Walks the bytes of a list of pieces in order.
class PieceCursor {
public:
    explicit PieceCursor(const std::vector<QByteArray>& pieces) : pieces_(pieces) { skipEmpty(); }
    bool atEnd() const { return i_ >= pieces_.size(); }
    const char* data() const { return pieces_[i_].constData() + at_; }
    qint64 left() const { return pieces_[i_].size() - at_; }
    void advance(qint64 n) {
        at_ += n;
        skipEmpty();
    }

private:
    void skipEmpty() {
        while (i_ < pieces_.size() && at_ >= pieces_[i_].size()) {
            ++i_;
            at_ = 0;
        }
    }
    const std::vector<QByteArray>& pieces_;
    size_t i_ = 0;
    qint64 at_ = 0;
};

// The byte ranges of `now` that differ from `before`, in whole blocks of
// the file (those past the end of `before` included). Bytes of one shared
// array at the same offset are equal without a comparison.
std::vector<Range> changedRanges(const std::vector<QByteArray>& before, const std::vector<QByteArray>& now) {
    std::vector<Range> ranges;
    PieceCursor a(now), b(before);
    qint64 pos = 0;
    while (!a.atEnd()) {
        if (b.atEnd()) {
            addRange(ranges, pos, totalSize(now));
            break;
        }
        const qint64 len = std::min(a.left(), b.left());
        // A line moved by an insertion above it lies at another offset: its
        // first bytes differ from what is there already, and the rest need
        // no comparison.
        if (a.data() != b.data() && std::memcmp(a.data(), b.data(), static_cast<size_t>(std::min(len, kGlance))) != 0) {
            addRange(ranges, pos, pos + len);
        } else if (a.data() != b.data()) {
            for (qint64 k = 0; k < len;) {
                const qint64 n = std::min(len - k, kBlock - (pos + k) % kBlock);
                if (std::memcmp(a.data() + k, b.data() + k, static_cast<size_t>(n)) != 0)
                    addRange(ranges, pos + k, pos + k + n);
                k += n;
            }
        }
        a.advance(len);
        b.advance(len);
        pos += len;
    }
    return ranges;
}

// Writes the ranges of the pieces' bytes at their offsets.
void writeRanges(int fd, const std::vector<QByteArray>& pieces, const std::vector<Range>& ranges) {
    PieceCursor cursor(pieces);
    qint64 pos = 0;
    std::vector<iovec> iov;
    for (const Range& r : ranges) {
        while (pos < r.begin) {
            const qint64 n = std::min(cursor.left(), r.begin - pos);
            cursor.advance(n);
            pos += n;
        }
        iov.clear();
        while (pos < r.end) {
            const qint64 n = std::min(cursor.left(), r.end - pos);
            iov.push_back({const_cast<char*>(cursor.data()), static_cast<size_t>(n)});
            cursor.advance(n);
            pos += n;
        }
        if (!writeGathered(fd, iov, static_cast<off_t>(r.begin), spareStep)) throw Error(QString());
    }
}

class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() { ::close(fd_); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

}  // namespace

void SetSpareCopyStepHookForTesting(std::function<void()> hook) { spareStepHook() = std::move(hook); }

QString SpareCopy::spareFileName(const QString& fileName) {
    const QFileInfo target(fileName);
    return target.absolutePath() + QStringLiteral("/.~") + target.fileName() + QStringLiteral(".spare");
}

void removeSparesWithoutFile(const QString& folder) {
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    const QString prefix = QStringLiteral(".~"), suffix = QStringLiteral(".spare");
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (!file.isEmpty() && !QFileInfo::exists(dir.filePath(file))) QFile::remove(dir.filePath(name));
    }
}

SpareCopy::~SpareCopy() {
    try {
        wait();
    } catch (const Error&) {
        // Nothing left to tell: the window that wrote the file is gone.
    }
    if (!fileName_.isEmpty()) ::unlink(QFile::encodeName(spareFileName(fileName_)).constData());
}

SpareCopy::Identity SpareCopy::identityOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// Opens the spare for writing: the known one when it is still what the last
// write left (true), else a new empty file (false). -1 when neither opens.
int SpareCopy::openSpare(const QByteArray& spare, const QByteArray& target, bool& known) {
    known = false;
    if (spare_.file) {
        const int fd = ::open(spare.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && identityOf(fd) == *spare_.file) {
                known = true;
                return fd;
            }
            ::close(fd);
        }
    }
    ::unlink(spare.constData());
    const int fd = ::open(spare.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fd;
    // The spare becomes the file: it takes the permissions of the file it
    // replaces, or the usual rw-r--r-- for a new one.
    struct stat st {};
    ::fchmod(fd, ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    return fd;
}

void SpareCopy::wait() {
    if (writer_.joinable()) writer_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void SpareCopy::commit(const QString& fileName, std::vector<QByteArray> pieces) {
    try {
        wait();
    } catch (const Error&) {
        // Reported by this call's own write, which runs here.
    }
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    if (absolute != fileName_) {
        if (!fileName_.isEmpty()) ::unlink(QFile::encodeName(spareFileName(fileName_)).constData());
        fileName_ = absolute;
        live_ = {};
        spare_ = {};
    }
    bool known = false;
    const int fd = openSpare(QFile::encodeName(spareFileName(fileName_)), QFile::encodeName(fileName_), known);
    if (fd < 0) {
        spare_ = {};
        throw Error(cannotCreateMessage(fileName_));
    }
    if (!known) spare_ = {};
    // From here on the spare's content is in doubt until its write ends.
    spare_.file.reset();
    next_ = std::move(pieces);
    // After a failed write the next one runs here, so that its failure
    // reaches the caller; else on a thread of its own.
    if (!lastFailed_) {
        try {
            writer_ = std::thread([this, fd] {
                try {
                    writeSpare(fd);
                } catch (const Error&) {
                    failure_ = std::current_exception();
                }
            });
            return;
        } catch (const std::system_error&) {
        }
    }
    writeSpare(fd);
}

void SpareCopy::writeSpare(int fd) {
    lastFailed_ = true;
    const QByteArray target = QFile::encodeName(fileName_);
    const QByteArray spare = QFile::encodeName(spareFileName(fileName_));
    Identity written;
    try {
        FileCloser closer(fd);
        const std::vector<QByteArray>& before = spare_.pieces;
        const std::vector<Range> ranges = changedRanges(before, next_);
        writeRanges(fd, next_, ranges);
        const qint64 size = totalSize(next_);
        if (size != totalSize(before)) {
            spareStep();
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0) throw Error(QString());
        }
        written = identityOf(fd);
        bytesWritten_ = 0;
        for (const Range& r : ranges) bytesWritten_ += r.end - r.begin;
    } catch (const Error&) {
        spare_ = {};
        next_.clear();
        throw Error(cannotCreateMessage(fileName_));
    }
    spareStep();
    if (::renameat2(AT_FDCWD, spare.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        // The version at the name before is now the spare.
        spare_ = std::move(live_);
    } else {
        const int error = errno;
        // No file at the name yet, or a file system that cannot trade names:
        // the spare takes the name and the next write makes a new one.
        const bool renamed = (error == ENOENT || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
                              error == EXDEV) &&
                             std::rename(spare.constData(), target.constData()) == 0;
        spare_ = {};
        if (!renamed) {
            next_.clear();
            throw Error(cannotCreateMessage(fileName_));
        }
    }
    spareStep();
    live_ = {std::move(next_), written};
    next_.clear();
    lastFailed_ = false;
}

}  // namespace nm
