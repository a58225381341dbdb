// The files removed at exit.
#include "shell/exit_cleanup.h"

#include "app/masters/bulk/hin_files.h"
#include "estimatefile/records/spare_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

namespace nm {

namespace {

// Removes the plain files of `folder` (no subfolders) that match the pattern,
// without regard to case as the file names were written on Windows, and that
// `wanted` accepts.
int deleteMatching(const QString& folder, const QString& pattern,
                   const std::function<bool(const QString&)>& wanted) {
    // An empty folder name or a folder that does not exist returns 0 without touching anything.
    if (folder.isEmpty()) return 0;
    QDir dir(folder);
    if (!dir.exists()) return 0;
    int deleted = 0;
    // QDir::Files keeps subfolders out, and Hidden and System let such files match as well.
    const auto names = dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // `wanted` is asked first, so a rejected file is never touched; a file that QFile::remove
        // fails on is left and not counted.
        if (wanted(path) && QFile::remove(path)) ++deleted;
    }
    return deleted;
}

}  // namespace

void deleteUndoSnapshots(const QString& settingsFolder) {
    if (settingsFolder.isEmpty()) return;
    QDir dir(settingsFolder);
    // Results are ignored: a file that is already gone is simply skipped.
    QFile::remove(dir.filePath(QStringLiteral("temp001.dat")));
    QFile::remove(dir.filePath(QStringLiteral("temp002.dat")));
    QFile::remove(dir.filePath(kHinUndoFile));
}

void deleteMaterialSummaryLayouts(const QString& settingsFolder) {
    if (settingsFolder.isEmpty()) return;
    QDir dir(settingsFolder);
    // Each of the five numbers is tried in turn; missing ones are skipped.
    for (int n = 1; n <= 5; ++n) QFile::remove(dir.filePath(QStringLiteral("M8zaicol%1.dat").arg(n)));
}

bool backupExpired(const QDateTime& created, int keepDays, const QDate& today) {
    // Midnight is taken in the creation time's zone. Example: created 1 March 15:00 with 10 days
    // gives 11 March 15:00; on 11 March midnight is earlier, so the copy is kept; on 12 March it
    // is later, so it expires.
    const QDateTime midnight(today, QTime(0, 0), created.timeZone());
    return midnight > created.addDays(keepDays);
}

// Only 0 is replaced; any other value is used as given.
int backupKeepDays(int fBkDay) { return fBkDay == 0 ? 10 : fBkDay; }

QDateTime fileCreationTime(const QString& path) {
    const QFileInfo info(path);
    const QDateTime born = info.birthTime();
    // birthTime is invalid where the platform keeps no creation time; the last modification time
    // stands in then.
    return born.isValid() ? born : info.lastModified();
}

int deleteOldBackups(const QString& backupFolder, int fBkDay, const QDate& today,
                     const std::function<QDateTime(const QString&)>& createdAt) {
    const int days = backupKeepDays(fBkDay);
    // The period is worked out once; `createdAt` supplies each matching file's time.
    const int deleted = deleteMatching(backupFolder, QStringLiteral("~=*.nm8"), [&](const QString& path) {
        return backupExpired(createdAt(path), days, today);
    });
    // This runs after the deletions, so the spares of copies deleted in this pass are among those
    // without a file.
    removeSparesWithoutFile(backupFolder);
    return deleted;
}

int deleteQueryAnswerTables(const QString& folder) {
    // Every file matching the pattern is accepted.
    return deleteMatching(folder, QStringLiteral("_QSQ*.DB"), [](const QString&) { return true; });
}

}  // namespace nm
