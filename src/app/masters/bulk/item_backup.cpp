// The item master backup; see item_backup.h.
#include "app/masters/bulk/item_backup.h"

#include "platform/shell_files.h"

namespace nm {

// Builds the timestamped backup folder name, copies the item master files into it through
// SHCopyFile, and words the result messages.
QString ItemBackupFolder(const QString& backupFolder, const QDateTime& when) {
    QString folder = backupFolder;
    // A separator is added only when the folder is non-empty and lacks one; an empty backupFolder
    // gives a bare relative name starting with h.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QLatin1Char('h') + when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

bool CopyItemMasterFiles(const QString& itemFolder, const QString& destination) {
    QString from = itemFolder;
    while (from.endsWith(QLatin1Char('/'))) from.chop(1);
    // Trailing slashes are dropped so each pattern gets exactly one separator, and the two
    // patterns are joined by a zero character into one string for SHCopyFile.
    const QString names = from + QStringLiteral("/hin*.*") + QChar(0) + from + QStringLiteral("/m*h*.*");
    return SHCopyFile(names, destination);
}

QString BackupDoneMessage(const QString& destination) {
    return QStringLiteral("ファイルのコピーが終了しました。コピー先\r\n") + destination;
}

QString BackupFailedMessage(const QString& destination) {
    return QStringLiteral("ファイルのコピーに失敗しました。コピー先\r\n") + destination;
}

}  // namespace nm
