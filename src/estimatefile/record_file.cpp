// Whole-file reading and all-or-nothing writing of record files.
#include "estimatefile/record_file.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace nm {

namespace {
// Appends collect in memory and go to the temporary file once 1 MiB has gathered, so a large
// estimate is never held whole.
constexpr qsizetype kWriteChunk = 1 << 20;
}

QString cannotOpenMessage(const QString& fileName) {
    return QStringLiteral("\nファイル %1 を開けません。").arg(fileName);
}

QString cannotCreateMessage(const QString& fileName) {
    return QStringLiteral("\nファイル %1 を作成できません。").arg(fileName);
}

// The whole file is read at construction; a failed open and a failed read give the same message.
RecordFileReader::RecordFileReader(const QString& fileName, int recordSize)
    : fileName_(fileName), recordSize_(recordSize) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw Error(cannotOpenMessage(fileName));
    data_ = file.readAll();
    if (file.error() != QFileDevice::NoError) throw Error(cannotOpenMessage(fileName));
}

// An index outside 0 to recordCount() - 1 raises RecordRangeError.
RecordBuffer RecordFileReader::record(int i) const {
    if (i < 0 || i >= recordCount()) throw RecordRangeError();
    return RecordBuffer::fromBytes(
        QByteArray::fromRawData(data_.constData() + static_cast<qsizetype>(i) * recordSize_, recordSize_));
}

// The temporary file sits beside the target, so the final rename stays within one folder. A path
// without a file name is refused before any write.
RecordFileWriter::RecordFileWriter(const QString& fileName) : fileName_(fileName) {
    const QFileInfo target(fileName);
    temp_ = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.~") +
                                             target.fileName() + QStringLiteral(".XXXXXX"));
    if (target.fileName().isEmpty() || !temp_->open()) throw Error(cannotCreateMessage(fileName));
    buffer_.reserve(kWriteChunk);
}

RecordFileWriter::~RecordFileWriter() = default;  // QTemporaryFile removes an uncommitted file

// count_ counts records, whether or not they have reached the disk.
void RecordFileWriter::append(const RecordBuffer& record) {
    buffer_.append(record.bytes());
    ++count_;
    if (buffer_.size() >= kWriteChunk) flushBuffer();
}

// The caller states how many records the bytes hold, because they are not split here.
void RecordFileWriter::append(const QByteArray& records, int count) {
    buffer_.append(records);
    count_ += count;
    if (buffer_.size() >= kWriteChunk) flushBuffer();
}

void RecordFileWriter::flushBuffer() {
    if (buffer_.isEmpty()) return;
    if (temp_->write(buffer_) != buffer_.size()) throw Error(cannotCreateMessage(fileName_));
    buffer_.resize(0);  // keeps the allocation for the next chunk
}

// The buffer is written, flushed and, for Sync::Durable, forced to disk before the rename. A throw
// at any step leaves the target untouched and the temporary file to the destructor.
void RecordFileWriter::commit(Sync sync) {
    flushBuffer();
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
    // The rename replaces the target in one step, so readers see either the old file or the
    // complete new one.
    if (std::rename(from.constData(), to.constData()) != 0) throw Error(cannotCreateMessage(fileName_));
    // Auto-removal is turned off only after a successful rename, so an earlier failure still
    // deletes the temporary file.
    temp_->setAutoRemove(false);
    temp_->close();
}

}  // namespace nm
