// The estimate work tables of the settings database (NMRAINI8): header,
// construction items, detail lines, memo pages, grid columns, save history,
// print lines, layout slots, the three copy buffers and the work copy of the
// expense map. They are scratch: emptied at every start and rebuilt by the
// work-folder repair through CreateData0.
#pragma once

#include "platform/db/table_def.h"

#include <vector>

namespace nm::db {
class Database;
}

namespace nm::schema {

// The work tables in the order CreateData0 creates them: header and its copy
// buffer, lines and theirs, items and theirs, then memo pages, grid columns,
// save history, print lines, layout slots and the expense-map work copy.
const std::vector<db::TableDef>& WorkTables();

// Creates every work table in the given (settings) database, replacing
// tables of the same names. A failure raises the table layer's error and
// leaves the later tables uncreated.
void CreateData0(db::Database& work);

}  // namespace nm::schema
