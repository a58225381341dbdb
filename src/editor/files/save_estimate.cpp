// The work-file sequence of Save and Save As over file paths.
#include "editor/files/save_estimate.h"

#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/shell_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

namespace nm {
namespace {

QString folderOf(const QString& target) {
    const QString folder = QFileInfo(target).path();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool pathExists(const QString& path) {
    // A dangling symbolic link counts as present: nothing may be written
    // through it nor renamed over it.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

[[noreturn]] void refuse(const QString& message) {
    showError(message);
    throw Abort();
}

// A leftover of an interrupted save goes to the trash, where the user can
// still find it; it is never removed for good here.
bool putAside(const QString& path) {
    return !pathExists(path) || MoveToTrash(path);
}

std::function<void(SaveStep)>& stepHook() {
    static std::function<void(SaveStep)> hook;
    return hook;
}

void reached(SaveStep step) {
    if (stepHook()) stepHook()(step);
}

// Creates the work file as a new regular file of this process. A leftover
// entry of that name (a work file of an interrupted save, or a link planted
// there) goes to the trash first; a link is moved, never followed.
bool createWorkFile(const QString& work) {
    const QByteArray native = QFile::encodeName(work);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0644);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST || !putAside(work)) return false;
    }
    return false;
}

// Writes what the writer wrote through to the disk.
bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Makes the renames in the folder durable.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A second name for the target's present version, the old-file name, so that
// the old version can go to the trash after the new one took the name. A
// hard link where the file system has them, else a copy.
bool keepOldVersion(const QString& target, const QString& old) {
    const QByteArray from = QFile::encodeName(target);
    const QByteArray to = QFile::encodeName(old);
    if (::link(from.constData(), to.constData()) == 0) return true;
    if (errno == EEXIST || errno == ENOENT) return false;
    std::error_code ec;
    if (!std::filesystem::copy_file(from.constData(), to.constData(), std::filesystem::copy_options::none, ec) ||
        ec) {
        ::unlink(to.constData());
        return false;
    }
    return syncFile(old);
}

struct Texts {
    QString emptyWork;
    QString renameOld;
    QString renameWork;
};

Texts textsFor(SaveCommand command) {
    if (command == SaveCommand::Overwrite)
        return {QStringLiteral("ファイルの上書きに失敗しました。ワークファイルを作成できませんでした。"),
                QStringLiteral("修正前ファイルのファイル名の変更に失敗しました。"),
                QStringLiteral("修正前ファイルのファイル名の変更に失敗しました。")};
    return {QStringLiteral("ファイルの保存に失敗しました。ワークファイルを作成できませんでした。"),
            QStringLiteral("上書前ファイルのファイル名の変更に失敗しました。"),
            QStringLiteral("ファイル名の変更に失敗しました。")};
}

}  // namespace

QString workFileName(const QString& target) {
    return folderOf(target) + QStringLiteral("~=") + QFileInfo(target).fileName();
}

QString oldFileName(const QString& target) {
    return folderOf(target) + QStringLiteral("~=変更前_") + QFileInfo(target).fileName();
}

bool refuseReadOnlyTarget(const QString& target) {
    const QFileInfo info(target);
    if (!info.exists()) return false;
    // The owner's write bit plays the read-only attribute; a file this user
    // may not write counts the same.
    if (info.isWritable() && (info.permissions() & QFileDevice::WriteOwner)) return false;
    showError(kReadOnlyTargetMessage);
    return true;
}

void replaceEstimateFile(SaveCommand command, const QString& target,
                         const EstimateFileWriter& writer) {
    const Texts texts = textsFor(command);
    const QString work = workFileName(target);
    const QString old = oldFileName(target);

    if (!createWorkFile(work)) refuse(texts.emptyWork);
    // Until the work file took the target's name a failure takes it back.
    bool removeWork = true;
    struct Cleanup {
        const QString& work;
        bool& active;
        ~Cleanup() {
            if (active) QFile::remove(work);
        }
    } cleanup{work, removeWork};

    reached(SaveStep::WorkFileCreated);
    writer(work);
    reached(SaveStep::WorkFileWritten);
    if (QFileInfo(work).size() == 0 || !syncFile(work)) refuse(texts.emptyWork);

    // The old version keeps a name of its own until the new one is in place.
    if (!putAside(old)) refuse(texts.renameOld);
    const bool keepsOld = command == SaveCommand::Overwrite || pathExists(target);
    if (keepsOld) {
        if (!keepOldVersion(target, old)) refuse(texts.renameOld);
        reached(SaveStep::OldVersionKept);
    }
    // One rename puts the new version in the old one's place: the name holds
    // the one or the other at every instant.
    if (::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0)
        refuse(texts.renameWork);
    removeWork = false;
    reached(SaveStep::Renamed);
    syncFolder(folderOf(target));
    reached(SaveStep::FolderSynced);
    // The old version goes to the trash; the save is done whatever happens to it.
    if (keepsOld && !MoveToTrash(old)) showError(QStringLiteral("古いファイルを削除できませんでした。"));
}

void SetSaveStepHookForTesting(std::function<void(SaveStep)> hook) { stepHook() = std::move(hook); }

}  // namespace nm
