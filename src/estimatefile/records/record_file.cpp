// Whole-file reading and all-or-nothing writing of record files.
#include "estimatefile/records/record_file.h"

#include "estimatefile/records/spare_copy.h"
#include "platform/errors.h"
#include "platform/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <system_error>
#include <thread>

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

namespace nm {

namespace {
constexpr qsizetype kWriteChunk = 1 << 20;
// Pieces gathered into one write (the system's limit is IOV_MAX, 1024).
constexpr size_t kWritePieces = 1024;

// The file's bytes in one buffer. A large estimate file is tens of
// megabytes: the buffer is asked for in huge pages where the system gives
// them, since touching fresh memory page by page costs more than reading
// the file.
QByteArray readWhole(QFile& file) {
    const qint64 size = file.size();
    if (size <= 0) return file.readAll();
    QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
#ifdef MADV_HUGEPAGE
    constexpr quintptr kHuge = quintptr(2) << 20;
    const auto first = (reinterpret_cast<quintptr>(data.data()) + kHuge - 1) & ~(kHuge - 1);
    const auto last = (reinterpret_cast<quintptr>(data.data()) + static_cast<quintptr>(size)) & ~(kHuge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(data.data() + got, size - got);
        if (n <= 0) break;
        got += n;
    }
    data.truncate(static_cast<qsizetype>(got));
    // A file that grew while it was read is read to its end.
    if (got == size) data += file.readAll();
    return data;
}

// The second name a replaced file keeps while the new one is renamed over
// it: "<folder>/.~<name>.replaced".
QByteArray keptName(const QFileInfo& target) {
    return QFile::encodeName(target.absolutePath() + QStringLiteral("/.~") + target.fileName() +
                             QStringLiteral(".replaced"));
}

// Removes the kept name on a thread of its own: dropping the last name of a
// large file frees its pages and blocks (about 5 ms for a 17 MB backup
// copy), which the caller need not wait for.
void removeLater(const QByteArray& path) {
    try {
        std::thread([path] { ::unlink(path.constData()); }).detach();
    } catch (const std::system_error&) {
        ::unlink(path.constData());
    }
}

}  // namespace

bool writeGathered(int fd, std::vector<iovec>& pieces, off_t offset, const std::function<void()>& beforeEach) {
    size_t first = 0;
    while (first < pieces.size()) {
        if (beforeEach) beforeEach();
        const int n = static_cast<int>(std::min(pieces.size() - first, kWritePieces));
        const ssize_t written = offset < 0 ? ::writev(fd, pieces.data() + first, n)
                                           : ::pwritev(fd, pieces.data() + first, n, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        if (offset >= 0) offset += written;
        size_t left = static_cast<size_t>(written);
        while (first < pieces.size() && left >= pieces[first].iov_len) left -= pieces[first++].iov_len;
        if (left > 0) {
            pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    return true;
}

QString cannotOpenMessage(const QString& fileName) {
    return QStringLiteral("\nファイル %1 を開けません。").arg(fileName);
}

QString cannotCreateMessage(const QString& fileName) {
    return QStringLiteral("\nファイル %1 を作成できません。").arg(fileName);
}

RecordFileReader::RecordFileReader(const QString& fileName, int recordSize)
    : fileName_(fileName), recordSize_(recordSize) {
    QFile file;
    if (!OpenRegularFile(file, fileName)) throw Error(cannotOpenMessage(fileName));
    data_ = readWhole(file);
    if (file.error() != QFileDevice::NoError) throw Error(cannotOpenMessage(fileName));
}

RecordBuffer RecordFileReader::record(int i) const {
    if (i < 0 || i >= recordCount()) throw RecordRangeError();
    return RecordBuffer::fromBytes(
        QByteArray::fromRawData(data_.constData() + static_cast<qsizetype>(i) * recordSize_, recordSize_));
}

RecordFileWriter::RecordFileWriter(const QString& fileName) : fileName_(fileName) {
    const QFileInfo target(fileName);
    temp_ = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.~") +
                                             target.fileName() + QStringLiteral(".XXXXXX"));
    if (target.fileName().isEmpty() || !temp_->open()) throw Error(cannotCreateMessage(fileName));
    buffer_.reserve(kWriteChunk);
    pending_.reserve(kWritePieces);
}

RecordFileWriter::RecordFileWriter(const QString& fileName, SpareCopy& spare) : fileName_(fileName), spare_(&spare) {
    buffer_.reserve(kWriteChunk);
}

RecordFileWriter::~RecordFileWriter() = default;  // QTemporaryFile removes an uncommitted file

void RecordFileWriter::append(const RecordBuffer& record) {
    buffer_.append(record.bytes());
    ++count_;
    if (pendingBytes_ + buffer_.size() >= kWriteChunk) flushBuffer();
}

void RecordFileWriter::append(const QByteArray& records, int count) {
    buffer_.append(records);
    count_ += count;
    if (pendingBytes_ + buffer_.size() >= kWriteChunk) flushBuffer();
}

void RecordFileWriter::appendShared(const QByteArray& records, int count) {
    queueBuffer();
    pendingBytes_ += records.size();
    pending_.push_back(records);
    count_ += count;
    if (pendingBytes_ >= kWriteChunk || pending_.size() >= kWritePieces) flushBuffer();
}

// Moves the records copied so far behind the pieces, keeping buffer_'s
// allocation for the next ones.
void RecordFileWriter::queueBuffer() {
    if (buffer_.isEmpty()) return;
    pendingBytes_ += buffer_.size();
    pending_.emplace_back(buffer_.constData(), buffer_.size());
    buffer_.resize(0);
}

void RecordFileWriter::flushBuffer() {
    if (spare_) {
        queueBuffer();
        return;
    }
    std::vector<iovec> pieces;
    pieces.reserve(pending_.size() + 1);
    const auto add = [&pieces](const QByteArray& p) {
        if (!p.isEmpty()) pieces.push_back({const_cast<char*>(p.constData()), static_cast<size_t>(p.size())});
    };
    for (const QByteArray& p : pending_) add(p);
    add(buffer_);
    if (!writeGathered(temp_->handle(), pieces)) throw Error(cannotCreateMessage(fileName_));
    pending_.clear();
    pendingBytes_ = 0;
    buffer_.resize(0);  // keeps the allocation for the next chunk
}

void RecordFileWriter::rewrite(qint64 index, const RecordBuffer& record) {
    if (index < 0 || index >= count_) throw RecordRangeError();
    flushBuffer();
    const QByteArray& bytes = record.bytes();
    if (spare_) {
        // Records never straddle two pieces: the one holding the record is
        // changed (a piece shared with a caller is copied first).
        qint64 at = index * bytes.size();
        for (QByteArray& piece : pending_) {
            if (at < piece.size()) {
                if (at + bytes.size() > piece.size()) throw RecordRangeError();
                std::memcpy(piece.data() + at, bytes.constData(), static_cast<size_t>(bytes.size()));
                return;
            }
            at -= piece.size();
        }
        throw RecordRangeError();
    }
    const off_t at = static_cast<off_t>(index) * bytes.size();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(temp_->handle(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                                   at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(cannotCreateMessage(fileName_));
        done += n;
    }
}

void RecordFileWriter::commit(Sync sync) {
    flushBuffer();
    if (spare_) {
        std::vector<QByteArray> pieces = std::move(pending_);
        pending_.clear();
        pendingBytes_ = 0;
        spare_->commit(fileName_, std::move(pieces));
        return;
    }
    if (!temp_->flush()) throw Error(cannotCreateMessage(fileName_));
    if (sync == Sync::Durable && ::fdatasync(temp_->handle()) != 0)
        throw Error(cannotCreateMessage(fileName_));
    // Keep the permissions of the file being replaced; a new file gets the
    // usual rw-r--r-- instead of the temporary file's owner-only mode.
    const QFileInfo target(fileName_);
    temp_->setPermissions(target.exists() ? QFile::permissions(fileName_)
                                          : QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther);
    const QByteArray from = QFile::encodeName(temp_->fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // A copy rewritten often (NoSync: the backup copy on every post) keeps
    // the replaced file under a second name through the rename, so the
    // rename does not free it; that name goes afterwards, off this thread. A
    // kept name left by an interrupted commit goes first. Where the file
    // system has no hard links the rename frees the old file itself.
    const QByteArray kept = keptName(target);
    bool keptOld = false;
    if (sync == Sync::NoSync) {
        ::unlink(kept.constData());
        keptOld = ::link(to.constData(), kept.constData()) == 0;
    }
    if (std::rename(from.constData(), to.constData()) != 0) {
        if (keptOld) ::unlink(kept.constData());
        throw Error(cannotCreateMessage(fileName_));
    }
    temp_->setAutoRemove(false);
    temp_->close();
    if (keptOld) removeLater(kept);
}

}  // namespace nm
