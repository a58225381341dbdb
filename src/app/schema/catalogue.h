// The schema catalogue: the definition of every table of the three
// databases in one place, looked up by file name without regard to case, and
// the creation of the tables (and default rows) that a data folder lacks.
#pragma once

#include "platform/db/table_def.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace nm::db {
class Database;
class Table;
}

namespace nm::schema {

enum class DatabaseKind {
    WorkAndSettings,  // NMRAINI8: work tables, settings tables, import tables
    Masters,          // NMRATBL8: the masters and the era table
    ItemMaster,       // NMRAHIN8: the current item master
};

// "NMRAINI8", "NMRATBL8", "NMRAHIN8".
QString DatabaseName(DatabaseKind kind);

// Every table of one database, in a fixed order (for the settings database:
// the work tables as CreateData0 makes them, then the settings tables, then
// the import tables).
std::vector<const db::TableDef*> TablesOf(DatabaseKind kind);

// The definition of the table stored in the given file ("M10kenmei.DB",
// "M10KENMEI.DB" and "m10kenmei.db" name the same table); nullptr for a file
// that is no table of the system. A path is not accepted: only a file name.
const db::TableDef* FindTableDef(const QString& fileName);

// The database that holds the given table file; empty for an unknown file.
std::optional<DatabaseKind> DatabaseOf(const QString& fileName);

// Fills a table made by CreateMissingTables beyond its default rows (the era
// table from the system's eras), by file name.
using TableFiller = std::function<void(db::Table& table)>;
using TableFillers = std::vector<std::pair<QString, TableFiller>>;

// Creates the tables of the given database that its folder lacks, leaving
// existing tables and their rows alone, and fills each table created here
// with its default rows and its filler. A table with rows appears under its
// name only complete: built aside and linked into place, so that a start
// interrupted at any moment leaves no table without its rows (the next call
// creates the missing one). itemMasterFolder is the folder recorded in the
// default row of the item-master folder registry.
void CreateMissingTables(db::Database& database, DatabaseKind kind,
                         const QString& itemMasterFolder = {}, const TableFillers& fillers = {});

// The points of building a table with rows, for tests that stop a start at
// each of them.
enum class CreationStep { Staged, Filled, Placed };
void SetCreationStepHookForTesting(std::function<void(const QString& fileName, CreationStep step)> hook);

}  // namespace nm::schema
