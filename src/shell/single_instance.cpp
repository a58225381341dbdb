// Lock file of the single-instance guard.
#include "shell/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace nm {

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : path_((folder.isEmpty() ? defaultFolder() : folder) + "/" + name + ".lock"),
      lock_(std::make_unique<QLockFile>(path_)) {
    // Age alone never makes the lock stale: only a holder that is no longer
    // running does, whatever the time it has been running.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::tryAcquire() {
    if (held_) return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    held_ = lock_->tryLock(0);
    return held_;
}

void SingleInstance::release() {
    if (!held_) return;
    lock_->unlock();
    held_ = false;
}

QString SingleInstance::defaultFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir;
}

}  // namespace nm
