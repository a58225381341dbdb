// The table files that the maintenance commands delete, copy and rebuild,
// found by the commands' wildcard patterns inside one configured folder.
//
// A pattern only ever reaches the system's own table files (and the journal
// and scratch files the table layer keeps beside them), never another file
// that happens to match, and only in a folder that is set: an empty folder,
// a relative one or the root of the file system is refused, so that a
// missing setting can never turn "M*W*.*" into a pattern on "/".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace nm {

// The folder with a trailing "/" when it can be acted on: set, absolute,
// not the root, existing. Raises nm::Error otherwise.
QString requireTableFolder(const QString& folder);

// True when `fileName` is the table file `tableFile` or a file the table
// layer keeps beside it ("<table>-journal", "<table>-wal", "<table>-shm",
// "<table>.<...>.tmp" scratch copies); case is ignored.
bool belongsToTable(const QString& fileName, const QString& tableFile);

// Which table a file name belongs to; empty when to none of `tables`.
QString tableOfFile(const QString& fileName, const QStringList& tables);

// Full paths of the files of `folder` (not below it) that match one of the
// patterns and belong to one of `tables`, sorted by name. The folder is
// checked by requireTableFolder.
QStringList matchTableFiles(const QString& folder, const QStringList& patterns, const QStringList& tables);

// The table files of the settings database's work tables, of the masters
// and of the item master, as the catalogue names them.
QStringList workTableFiles();
QStringList masterTableFiles();
QStringList itemMasterTableFiles();

}  // namespace nm
