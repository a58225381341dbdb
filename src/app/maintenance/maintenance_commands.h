// The maintenance commands of the Tools menu, without widgets: the repair of
// the work folder, the rebuilding of the masters' indexes and the copy of all
// master files into dated backup folders. Each runs the whole command with
// its questions and messages (through nm::messages()); the main window only
// tells whether estimate windows are open and how to close itself.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace nm {

class TFrmDbm;

// Wildcard patterns deleted in the settings folder by the work-folder repair,
// in three batches.
const std::vector<QStringList>& workFolderRepairBatches();

// "作業フォルダ修復(&S)": refused while estimate windows are open; after the
// user's Yes, closes the work and settings tables, deletes the work tables'
// files in the settings folder (never M10drv.DB, never another file),
// creates every work table anew and reopens the settings table TblDrv. The
// work tables stay closed until the program is started again. True when the
// repair ran.
bool WorkFolderRepair(TFrmDbm& dbm, bool estimateWindowsOpen);

// The deletion and re-creation of the work-folder repair, without questions.
void RepairWorkTables(TFrmDbm& dbm);

// "マスタインデックスファイル修復(&I)": refused while estimate windows are
// open; after the user's Yes, closes the master tables and rebuilds the
// indexes of every master table in turn, then, whatever happened, tells the
// user and calls closeMainWindow. The first error of the rebuilding is raised
// after that, for the application's exception handler. True when the repair
// ran.
bool MasterIndexRepair(TFrmDbm& dbm, bool estimateWindowsOpen, const std::function<void()>& closeMainWindow);

// The masters whose indexes the repair rebuilds, in its order.
QStringList indexRepairTables();

// Rebuilds one master table with the keys and indexes of the catalogue,
// keeping its fields and rows. The rows are copied into a new file in
// `scratchFolder` first; the table file is replaced only when every row went
// in, so a table whose rows break a unique key stays as it was (the key
// violation is raised).
void RebuildTableIndexes(TFrmDbm& dbm, const QString& tableFile, const QString& scratchFolder);

// "全マスタファイルのコピー(&C)": copies the item master's and the masters'
// table files into two new folders "h" and "m" + "yyyyMMdd_HHmmss" inside
// the master backup folder (ini "HbkDir", else the program's folder), after
// the user's OK. The item kind table is closed meanwhile and left as it was.
// `now` gives the time stamps (each folder takes it anew).
void MasterCopy(TFrmDbm& dbm, const std::function<QDateTime()>& now = &QDateTime::currentDateTime);

// The backup copies of estimates in `backupDir` (names beginning with "~="),
// sorted by name; empty when the folder is not set or missing.
QStringList backupCopies(const QString& backupDir);

}  // namespace nm
