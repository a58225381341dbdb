// The work-file sequence of Save and Save As over file paths.
#include "editor/save_estimate.h"

#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/shell_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

// Creates the work file as a new regular file of this process. A leftover
// entry of that name (an earlier failed save, or a link planted there) is
// unlinked first, which never follows a link.
bool createWorkFile(const QString& work) {
    const QByteArray native = QFile::encodeName(work);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0644);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        if (errno != EEXIST || ::unlink(native.constData()) != 0) return false;
    }
    return false;
}

struct Texts {
    QString emptyWork;
    QString oldExists;
    QString renameOld;
    QString stillThere;
    QString renameWork;
};

Texts textsFor(SaveCommand command) {
    if (command == SaveCommand::Overwrite)
        return {QStringLiteral("ファイルの上書きに失敗しました。ワークファイルを作成できませんでした。"),
                QStringLiteral("修正前ファイルのファイル名の変更に失敗しました。同じ名前のファイルが存在します。\r\n"),
                QStringLiteral("修正前ファイルのファイル名の変更に失敗しました。"),
                QStringLiteral("古いファイルを削除できませんでした。上書き保存を中止します。"),
                QStringLiteral("修正前ファイルのファイル名の変更に失敗しました。")};
    return {QStringLiteral("ファイルの保存に失敗しました。ワークファイルを作成できませんでした。"),
            QStringLiteral("上書前ファイルのファイル名の変更に失敗しました。同じ名前のファイルが存在します。\r\n"),
            QStringLiteral("上書前ファイルのファイル名の変更に失敗しました。"),
            QStringLiteral("古いファイルを削除できませんでした。名前を付けて保存を中止します。"),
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
    // Until the old file is out of the way a failure takes the work file back.
    bool removeWork = true;
    struct Cleanup {
        const QString& work;
        bool& active;
        ~Cleanup() {
            if (active) QFile::remove(work);
        }
    } cleanup{work, removeWork};

    writer(work);
    if (QFileInfo(work).size() == 0) refuse(texts.emptyWork);

    const bool mustMoveOld = command == SaveCommand::Overwrite || pathExists(target);
    if (mustMoveOld) {
        if (pathExists(old)) refuse(texts.oldExists + old);
        if (!SHRenameFile(target, old)) refuse(texts.renameOld);
        // From here the old version lies under the old-file name and the new
        // one in the work file: both stay whatever happens.
        removeWork = false;
        if (!SHDeleteFile(old)) refuse(QStringLiteral("古いファイルを削除できませんでした。"));
    }
    if (pathExists(target)) refuse(texts.stillThere);
    removeWork = false;
    if (!SHRenameFile(work, target)) refuse(texts.renameWork);
}

}  // namespace nm
