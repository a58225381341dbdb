// The import tables of the settings database (NMRAINI8) that the readers of
// the other product's estimate files fill and the import converts into the
// work tables: header P3KENMEI.DB, lines P3MEISAI.DB, construction items
// P2KBN.DB, layout names P2RepName.DB and memo pages P3Memo.DB.
#pragma once

#include "platform/db/table_def.h"

#include <vector>

namespace nm::schema {

const std::vector<db::TableDef>& ImportTables();

}  // namespace nm::schema
