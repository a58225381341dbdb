// A lock on a data folder that one running program holds at a time.
//
// The lock is an advisory flock() on a file in the folder. The kernel drops
// it when the holding process ends, however it ends, so a lock left by a
// crashed program never blocks a start; what the file holds does not matter
// for the lock. The holder writes a line about itself into the file, which a
// refused start shows to say who uses the folder. A directory of the file's
// name (not made by this program) is locked the same way.
#pragma once

#include <QString>

namespace nm {

class FolderLock {
public:
    explicit FolderLock(QString path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result {
        Taken,   // this object holds the lock now
        Held,    // another live holder has it; holder() says who
        Failed,  // the lock file could not be made or opened
    };

    // Takes the lock without waiting; `about` is written into the file as the
    // description of the holder.
    Result tryTake(const QString& about);
    // Gives the lock up (also done by the destructor).
    void release();

    bool isHeld() const { return fd_ >= 0; }
    QString path() const { return path_; }
    // After Held: the holder's own description, empty when it left none.
    QString holder() const { return holder_; }

private:
    QString path_;
    QString holder_;
    int fd_ = -1;
};

}  // namespace nm
