// Item master folders without widgets: the registry's field rules, checks of
// a folder typed or chosen for an item master, and the files of one item
// master: finding, creating, emptying, deleting and copying them.
//
// An item master folder holds the tables M9HINMEI.DB (items), M9HIMST.DB
// (classes) and M9HINSET.DB (set rows) with their companion files, the grid
// layout M9hincol.dat and the import settings hinload*.*. Only these files
// belong to the item master: a deletion takes them into the desktop trash
// and nothing else of the folder.
#pragma once

#include "app/masters/field_rules.h"

#include <QString>
#include <QStringList>

namespace nm {

namespace db {
class Database;
}

inline const QString kItemTableFile = QStringLiteral("M9HINMEI.DB");
inline const QString kClassTableFile = QStringLiteral("M9HIMST.DB");
inline const QString kSetTableFile = QStringLiteral("M9HINSET.DB");
inline const QString kItemColumnsFile = QStringLiteral("M9hincol.dat");

// The rules of the registry's fields (fCD, fMei, fPath) with their hints.
const FieldRules& FolderFieldRules();

// The folder as a canonical path with a trailing "/" (symbolic links and
// "." / ".." resolved; a folder that does not exist yet is made absolute and
// cleaned), so that two spellings of one folder compare equal.
QString CanonicalFolder(const QString& folder);
bool SameFolder(const QString& a, const QString& b);

// The message for a folder path that cannot be kept in the registry: over
// 255 CP932 bytes, or holding a character CP932 lacks; empty when it can.
QString FolderPathProblem(const QString& path);

// True when the folder has the file (name compared without regard to case).
bool FolderHasFile(const QString& folder, const QString& fileName);

// The warning for a folder that cannot become the current item master (it
// lacks the item or the class table); empty when both are there. `folder`
// ends with a delimiter.
QString MissingTablesWarning(const QString& folder);

// The files of the item master in a folder: the three tables with their
// companions (the same name with another extension, the journal), the grid
// layout and the import settings. Full paths.
QStringList ItemMasterFiles(const QString& folder);

// Moves the item master's files of the folder into the desktop trash;
// false when one could not be moved.
bool TrashItemMasterFiles(const QString& folder);

// Creates the three tables of an item master in the database's folder, with
// their indexes, replacing tables of the same names.
void CreateItemMasterTables(db::Database& folder);

// Gives the tables of an item master in the database's folder the indexes of
// the schema catalogue (the set table only when present).
void EnsureItemMasterIndexes(db::Database& folder);

// Copies the item master of `source` into `destination`. The copies are
// made and given the catalogue's indexes in a scratch folder first; only
// when every one is ready are the destination's own item master files moved
// into the trash and the copies put in their place. The grid layout of the
// destination goes with its old files; the source's is not brought.
// Returns an empty string on success, else the message that says why
// nothing was done. The same folder
// as source and destination is refused before anything is touched.
QString CopyItemMaster(const QString& source, const QString& destination);

}  // namespace nm
