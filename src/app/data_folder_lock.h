// The lock of the settings folder that the estimate program and the
// migration tool take before they touch a work table: one program per data
// folder, whichever login or user started it, so that neither empties or
// rewrites the work tables under the other.
#pragma once

#include "platform/folder_lock.h"

#include <QString>

#include <memory>

namespace nm {

// The lock file of the settings folder ("nmra8.0").
inline constexpr char kFolderLockName[] = "nmra8.0";

struct DataFolderLock {
    std::unique_ptr<FolderLock> lock;  // held when result is Taken
    FolderLock::Result result = FolderLock::Result::Failed;
    QString refusal;                   // the message when it is not Taken
};

// Takes the lock of `settingsFolder` for `program` (its name as the holder
// shows it). A refusal names the folder, and the program that holds it.
DataFolderLock LockDataFolder(const QString& settingsFolder, const QString& program);

}  // namespace nm
