// Taking the settings folder's lock with a description of the holder.
#include "app/data_folder_lock.h"

#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>

namespace nm {

DataFolderLock LockDataFolder(const QString& settingsFolder, const QString& program) {
    DataFolderLock taken;
    // The lock file is the settings folder, with a trailing delimiter ensured, followed by
    // kFolderLockName.
    taken.lock = std::make_unique<FolderLock>(IncludeTrailingDelimiter(settingsFolder) +
                                              QString::fromLatin1(kFolderLockName));
    // USER is tried first and LOGNAME second; when both are empty, the user part of the
    // description is left blank.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
    const QString about = QStringLiteral("%1 (プロセス %2, ユーザー %3, コンピュータ %4, 開始 %5)")
                              .arg(program)
                              .arg(QCoreApplication::applicationPid())
                              .arg(user, QSysInfo::machineHostName(),
                                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm")));
    // The description goes to tryTake as the holder text; only the Taken branch keeps the lock
    // object.
    taken.result = taken.lock->tryTake(about);
    switch (taken.result) {
    case FolderLock::Result::Taken: break;
    case FolderLock::Result::Held:
        taken.refusal = QStringLiteral("このデータフォルダは他のネモリアが使用中です。\r\n") + settingsFolder +
                        QStringLiteral("\r\n使用中のプログラム: ") +
                        (taken.lock->holder().isEmpty() ? QStringLiteral("不明") : taken.lock->holder()) +
                        QStringLiteral("\r\n使用中のプログラムを終了してから起動してください。");
        // The lock object is dropped, so a refused result never carries a lock, as
        // DataFolderLock's field comment requires.
        taken.lock.reset();
        break;
    case FolderLock::Result::Failed:
        // The path is read into the message before reset destroys the object that holds it.
        taken.refusal = QStringLiteral("データフォルダのロックファイルを作成できません。\r\n") + taken.lock->path();
        taken.lock.reset();
        break;
    }
    return taken;
}

}  // namespace nm
