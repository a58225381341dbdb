// Estimate files as sequences of fixed-size records: reading a whole file
// into memory and walking its records, and writing records into a file that
// replaces the target only once it is complete.
#pragma once

#include "estimatefile/records/record_buffer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include <sys/types.h>
#include <sys/uio.h>

class QTemporaryFile;

namespace nm {

class SpareCopy;

// The whole content of a record file, read at once (a later change of the
// file on disk cannot reach a read in progress).
class RecordFileReader {
public:
    // Reads the file; raises Error with the open error when it cannot be read
    // or is no regular file (a FIFO, device or socket is never opened).
    RecordFileReader(const QString& fileName, int recordSize);

    const QString& fileName() const { return fileName_; }
    qint64 byteSize() const { return data_.size(); }
    // True when the size is a whole multiple of the record size (an empty
    // file included).
    bool wholeRecords() const { return data_.size() % recordSize_ == 0; }
    int recordCount() const { return static_cast<int>(data_.size() / recordSize_); }
    // The whole file.
    const QByteArray& bytes() const { return data_; }
    // Record i, sharing the file's bytes. Raises RecordRangeError past the end.
    RecordBuffer record(int i) const;

private:
    QString fileName_;
    int recordSize_;
    QByteArray data_;
};

// Writes records into a temporary file beside the target. commit() renames
// it over the target; when the writer is destroyed without commit() (a failure
// half-way), the temporary file is removed and the target is untouched.
class RecordFileWriter {
public:
    enum class Sync { Durable, NoSync };

    // Raises Error when the file cannot be created.
    explicit RecordFileWriter(const QString& fileName);
    // Writes through a spare copy (see spare_copy.h): the records stay in
    // memory until commit() hands them to it, which writes what changed.
    RecordFileWriter(const QString& fileName, SpareCopy& spare);
    ~RecordFileWriter();
    RecordFileWriter(const RecordFileWriter&) = delete;
    RecordFileWriter& operator=(const RecordFileWriter&) = delete;

    const QString& fileName() const { return fileName_; }
    void append(const RecordBuffer& record);
    // `count` whole records one after the other.
    void append(const QByteArray& records, int count);
    // The same for an array that stays as it is while the file is written
    // (kept encoded records): its bytes are shared, not copied. A later
    // change of the caller's array detaches it and does not reach the file.
    void appendShared(const QByteArray& records, int count);
    qint64 recordsWritten() const { return count_; }
    // Puts `record` in place of record `index` (counted from 0), written
    // already. Raises Error when it cannot be written.
    void rewrite(qint64 index, const RecordBuffer& record);
    // Writes out, (Durable: forces the data to disk,) and replaces the
    // target. Raises Error on failure, the target then unchanged.
    void commit(Sync sync = Sync::Durable);

private:
    void queueBuffer();
    void flushBuffer();

    QString fileName_;
    SpareCopy* spare_ = nullptr;
    std::unique_ptr<QTemporaryFile> temp_;
    // The bytes not yet written, in order: arrays shared with the callers
    // and the records copied into buffer_ since the last shared one. They
    // go to the file in one gathered write per chunk.
    std::vector<QByteArray> pending_;
    qsizetype pendingBytes_ = 0;
    QByteArray buffer_;
    qint64 count_ = 0;
};

// Writes the pieces in order, at `offset` (pwritev) or, for -1, at the
// file's position (writev), resuming after a partial write or a signal;
// `beforeEach` runs before each call (tests stop the process there). False
// when a write fails. The pieces are consumed.
bool writeGathered(int fd, std::vector<iovec>& pieces, off_t offset = -1,
                   const std::function<void()>& beforeEach = {});

// Messages of file errors, shown by the callers' exception handler.
QString cannotOpenMessage(const QString& fileName);
QString cannotCreateMessage(const QString& fileName);

}  // namespace nm
