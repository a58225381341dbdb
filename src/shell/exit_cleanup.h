// File clean-up at the end of a run: undo snapshots, old backup copies of
// estimates and the answer tables that queries leave beside the program; and
// the saved grid layouts that the standard layout command removes.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace nm {

// Deletes "temp001.dat" and "temp002.dat" in the settings folder, and the
// item editor's undo file beside them.
void deleteUndoSnapshots(const QString& settingsFolder);

// True when a backup created at `created` is past its keeping period on
// `today`: today's midnight is strictly later than creation + days.
bool backupExpired(const QDateTime& created, int keepDays, const QDate& today);

// The keeping period in days: the settings value, or 10 when it is 0.
int backupKeepDays(int fBkDay);

// When a file was created (its birth time where the file system keeps one,
// else its last change).
QDateTime fileCreationTime(const QString& path);

// DeleteOldBackup: deletes every "~=*.nm8" directly in the backup folder
// whose keeping period is over, and the hidden spares of copies no longer
// there. Does nothing for an empty folder name. Returns the number of
// copies deleted.
int deleteOldBackups(const QString& backupFolder, int fBkDay, const QDate& today,
                     const std::function<QDateTime(const QString&)>& createdAt = fileCreationTime);

// Deletes the saved column layouts of the material summary grids,
// "M8zaicol1.dat" to "M8zaicol5.dat", in the settings folder ("標準に戻す").
void deleteMaterialSummaryLayouts(const QString& settingsFolder);

// Deletes every "_QSQ*.DB" in the folder; returns the number deleted.
int deleteQueryAnswerTables(const QString& folder);

}  // namespace nm
