// The master tables of the masters database (NMRATBL8): customers and their
// groups, persons in charge, remarks and detail remarks, units, construction
// item names, composite price formulas, item kinds, calculation formulas,
// condition names, detail print headers, order destinations, own company and
// the era table.
#pragma once

#include "platform/db/table_def.h"

#include <vector>

namespace nm::schema {

const std::vector<db::TableDef>& MasterTables();

}  // namespace nm::schema
