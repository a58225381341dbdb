// One running NM101 per user session.
//
// The guard is a lock file named after the instance name ("nmra8.0") in the
// user's runtime folder. The lock records the holder's process id, so a lock
// left behind by a process that crashed is recognised as stale and taken over
// by the next start instead of blocking it.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace nm {

inline constexpr char kInstanceName[] = "nmra8.0";

class SingleInstance {
public:
    // folder: where the lock lies; empty for the user's runtime folder.
    explicit SingleInstance(const QString& name = QString::fromLatin1(kInstanceName),
                            const QString& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock when no other live process holds it; false when one does.
    bool tryAcquire();
    bool isHeld() const { return held_; }
    // Gives the lock up (also done by the destructor).
    void release();

    QString lockFilePath() const { return path_; }

    // The user's runtime folder (XDG_RUNTIME_DIR, else a private temp folder).
    static QString defaultFolder();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

}  // namespace nm
