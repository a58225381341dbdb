// The work-file sequence that replaces a file whole (see replace_file.h).
#include "platform/replace_file.h"

#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/shell_files.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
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

[[noreturn]] void refuse(const QString& message, bool show = true) {
    if (show) showError(message);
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

}  // namespace

// The prefix before the target's file name; where the folder could not hold
// a name that long, the prefix before a digest of the file name, the same
// for the same target, so that a leftover is still found.
QString scratchName(const QString& target, const QString& prefix) {
    const QString name = QFileInfo(target).fileName();
    if (QFile::encodeName(prefix + name).size() <= NAME_MAX) return folderOf(target) + prefix + name;
    return folderOf(target) + prefix +
           QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString workFileName(const QString& target) { return scratchName(target, QStringLiteral("~=")); }

QString oldFileName(const QString& target) { return scratchName(target, QStringLiteral("~=変更前_")); }

void replaceFileWhole(const QString& target, const ReplaceFileOptions& options, const ReplaceFileTexts& texts,
                      const FileWriter& writer) {
    const QString work = workFileName(target);
    const QString old = oldFileName(target);

    if (!createWorkFile(work)) refuse(texts.workFile, options.showMessages);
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
    if (QFileInfo(work).size() == 0 || !syncFile(work)) refuse(texts.workFile, options.showMessages);

    // The old version keeps a name of its own until the new one is in place.
    if (options.oldVersionToTrash && !putAside(old)) refuse(texts.renameOld, options.showMessages);
    const bool keepsOld = options.oldVersionToTrash && (options.targetMustExist || pathExists(target));
    if (keepsOld) {
        if (!keepOldVersion(target, old)) refuse(texts.renameOld, options.showMessages);
        reached(SaveStep::OldVersionKept);
    } else if (options.targetMustExist && !pathExists(target)) {
        refuse(texts.renameOld, options.showMessages);
    }
    // One rename puts the new version in the old one's place: the name holds
    // the one or the other at every instant.
    if (::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0)
        refuse(texts.renameWork, options.showMessages);
    removeWork = false;
    reached(SaveStep::Renamed);
    syncFolder(folderOf(target));
    reached(SaveStep::FolderSynced);
    // The old version goes to the trash; the save is done whatever happens to it.
    if (keepsOld && !MoveToTrash(old)) showError(QStringLiteral("古いファイルを削除できませんでした。"));
}

bool isReadOnlyTarget(const QString& target) {
    const QFileInfo info(target);
    if (!info.exists()) return false;
    return !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

MoveOutcome renameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return MoveOutcome::Moved;
    if (errno == EEXIST) return MoveOutcome::NameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return MoveOutcome::Failed;
    // A file system without the flag: a link never replaces an entry either.
    if (::link(source.constData(), target.constData()) != 0)
        return errno == EEXIST ? MoveOutcome::NameTaken : MoveOutcome::Failed;
    ::unlink(source.constData());
    return MoveOutcome::Moved;
}

void SetSaveStepHookForTesting(std::function<void(SaveStep)> hook) { stepHook() = std::move(hook); }

bool refuseReadOnlyTarget(const QString& target) {
    if (!isReadOnlyTarget(target)) return false;
    showError(kReadOnlyTargetMessage);
    return true;
}

bool replaceFileWithBytes(const QString& target, const QByteArray& bytes, const QString& message) {
    try {
        replaceFileWhole(target, {.targetMustExist = false, .oldVersionToTrash = false}, {message, message, message},
                         [&](const QString& work) {
                             QFile out(work);
                             if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
                                 showError(message);
                                 throw Abort();
                             }
                         });
    } catch (const Abort&) {
        return false;
    }
    return true;
}

}  // namespace nm
