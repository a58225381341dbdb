// Undo snapshots and backup copies of the estimate being edited, in the
// .nm8 record format.
//
// Snapshots "temp001.dat" and "temp002.dat" in the settings folder hold the
// header totals (records 1, 2), the lines with their images and long texts,
// and the construction items; restoring one brings back the lines, the items
// and the header totals. A backup copy "~=" + BackUpFName + ".nm8" in the
// backup folder holds the estimate as a .nm8 file (no report names, layouts
// or save history) and is rewritten after every posted change.
//
// Every file is replaced only when complete, and a restore checks the whole
// snapshot before it changes anything, then replaces the estimate's rows in
// one transaction: a truncated or damaged snapshot leaves the estimate as it
// was.
#pragma once

#include "estimatefile/nm8/nm8_window.h"
#include "estimatefile/records/spare_copy.h"
#include "platform/db/table.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace nm::nm8 {

class ItemRecordCache;
class LineRecordCache;

// settingsFolder + "temp00" + n + ".dat" (n is 1 or 2).
QString undoFileName(const QString& settingsFolder, int n);

// Writes snapshot n of the estimate whose header row is current in `header`.
// The callers' cursors keep their positions. Raises Error when the file
// cannot be written (the old snapshot then stays). With a cache, only the
// lines written since its last use are encoded again.
void SaveUndoFile(int n, const QString& settingsFolder, db::Table& header, db::Table& lines,
                  db::Table& items, LineRecordCache* cache = nullptr);

// The same, for the estimate `key` in the data module's tables (opened when
// closed and closed again afterwards).
void SaveUndoFileDbm(int n, const QString& settingsFolder, const QString& key, db::Table& header,
                     db::Table& lines, db::Table& items);

// Restores the estimate `key` from snapshot 1: its lines and items are
// replaced by the snapshot's and its header totals set from it. Raises Error
// when the snapshot cannot be read, Nm8DamagedError when it is damaged,
// lacks its header records (empty, or cut before them) or holds other than
// the records its header counts (cut after them, or grown; the estimate then
// unchanged), and Abort when the estimate has no header row.
// Tables that were closed are opened for the restore and closed afterwards.
void LoadUndoFile(const QString& settingsFolder, const QString& key, db::Table& header,
                  db::Table& lines, db::Table& items);

// The window's backup name: its caption, a blank and the time as
// "mmdd_hhnnss" (month, day, hours, minutes, seconds).
QString makeBackUpFName(const QString& caption, const QDateTime& when);

// backupFolder + "~=" + backUpFName + ".nm8".
QString backupFileName(const QString& backupFolder, const QString& backUpFName);

// What a backup copy takes from the estimate window besides the tables.
struct BackupWindow {
    QString backUpFName;                   // the window's BackUpFName
    WindowState state;                     // record 0's window bytes
    std::vector<GridColumnState> columns;  // the detail grid's columns in display order
    LineRecordCache* lines = nullptr;      // the window's encoded lines, kept between copies
    ItemRecordCache* items = nullptr;      // the window's items, kept between copies
    // The window's spare of the copy: a copy then writes only the blocks
    // that changed since the version the spare holds.
    SpareCopy* spare = nullptr;
};

// Writes the backup copy of the estimate `key` from the data module's
// tables. Does nothing when the window shows a backup copy itself (its
// BackUpFName begins with "~=") or when there is no backup folder; leaves an
// empty file when the estimate has no header row.
void SaveBackupFile(const QString& key, const QString& backupFolder, const BackupWindow& window,
                    db::Table& header, db::Table& lines, db::Table& items, db::Table& memo);

// Encodes the estimate's lines into a window's cache ahead of its first
// backup copy (right after the estimate opens), so that the copy after the
// first post costs no more than later ones.
// Does nothing where SaveBackupFile would write nothing.
void PrimeBackupLines(const QString& key, const QString& backupFolder, const QString& backUpFName,
                      LineRecordCache& cache, db::Table& lines);

}  // namespace nm::nm8
