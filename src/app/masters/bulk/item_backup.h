// "品名ﾊﾞｯｸｱｯﾌﾟ": the item master's files are copied into a new folder
// "h" + date and time under the backup folder.
#pragma once

#include <QDateTime>
#include <QString>

namespace nm {

// The folder of a backup made at `when`: backupFolder + "h" + yyyymmdd_hhnnss.
QString ItemBackupFolder(const QString& backupFolder, const QDateTime& when);

// Copies the files "hin*.*" and "m*h*.*" (any case) of the item master
// folder into `destination`; false when any copy failed.
bool CopyItemMasterFiles(const QString& itemFolder, const QString& destination);

inline const QString kBackupFolderMissing =
    QStringLiteral("退避先フォルダが見つかりません。初期設定の品名退避フォルダを確認してください。");
inline const QString kBackupQuestion = QStringLiteral("品名、分類、セット品番ファイルを退避フォルダにコピーします。");
QString BackupDoneMessage(const QString& destination);
QString BackupFailedMessage(const QString& destination);

}  // namespace nm
