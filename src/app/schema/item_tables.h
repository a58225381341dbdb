// The tables of an item-master folder (database NMRAHIN8): items
// M9HINMEI.DB, classes M9HIMST.DB and set rows M9HINSET.DB. An item code is
// class x 1000 + n.
#pragma once

#include "platform/db/table_def.h"

#include <vector>

namespace nm::schema {

const std::vector<db::TableDef>& ItemTables();

}  // namespace nm::schema
