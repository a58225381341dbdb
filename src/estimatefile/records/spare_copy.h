// A file rewritten after every small change (the backup copy of an estimate
// after every post) without writing it whole each time.
//
// Beside the file lies a hidden spare, ".~" + name + ".spare", holding an
// earlier version whose bytes are still kept in memory. A new version is
// written into the spare (only the blocks that differ from what it holds,
// then its new length) and the spare and the file then trade names in one
// rename. The file's name therefore only ever holds a complete version: a
// kill at any instant leaves the previous version or the new one, never a
// half-patched file, and what lies at the name is byte for byte the new
// version. A spare whose inode, size or modification time is not what the
// last write left (another program touched it, or a write failed half-way)
// is made again from nothing, as is a spare on a file system that cannot
// trade names (there the rename drops the old version).
//
// The comparison, the writes and the rename run on a thread of their own,
// so that the caller (the post of a line) does not wait for the bytes an
// insertion near the top moves: megabytes in a large estimate. The next
// commit waits for that write first; a write that failed makes the next one
// run on the caller's thread and raise its error there.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace nm {

class SpareCopy {
public:
    SpareCopy() = default;
    // Waits for a write under way and removes the spare file: the version
    // it holds is of no further use.
    ~SpareCopy();
    SpareCopy(const SpareCopy&) = delete;
    SpareCopy& operator=(const SpareCopy&) = delete;

    // Puts the bytes of `pieces`, one after the other, at `fileName`, on the
    // writing thread; the arrays must not change afterwards (shared arrays
    // are detached by a change) and are kept for the next call. Raises Error
    // when the spare cannot be created, or when the write runs here after a
    // failed one and fails; the file at the name is then as it was.
    void commit(const QString& fileName, std::vector<QByteArray> pieces);

    // Waits until the last commit's write has ended. Raises Error, once,
    // when it failed (the file at the name then holds an earlier version).
    void wait();

    // The bytes the last write put into the spare (after wait()).
    qint64 bytesWritten() const { return bytesWritten_; }

    static QString spareFileName(const QString& fileName);

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modifiedSec = 0, modifiedNsec = 0;
        bool operator==(const Identity&) const = default;
    };
    // A version of the file: its pieces and the file that holds it.
    struct Version {
        std::vector<QByteArray> pieces;
        std::optional<Identity> file;
    };
    int openSpare(const QByteArray& spare, const QByteArray& target, bool& known);
    void writeSpare(int fd);
    static Identity identityOf(int fd);

    QString fileName_;
    // The version at the name and the one in the spare. While a write runs,
    // only the writing thread touches them and next_.
    Version live_, spare_;
    std::vector<QByteArray> next_;
    qint64 bytesWritten_ = 0;
    bool lastFailed_ = false;  // the last write failed: the next runs on the caller's thread
    std::thread writer_;
    std::exception_ptr failure_;
};

// Removes the spares in `folder` whose file is no longer there: a program
// that was killed leaves its spare behind, and it goes with its file.
void removeSparesWithoutFile(const QString& folder);

// Called before each write, truncation and rename of a commit (tests stop
// the process there).
void SetSpareCopyStepHookForTesting(std::function<void()> hook);

}  // namespace nm
