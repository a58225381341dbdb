// The settings tables of the settings database (NMRAINI8): the one-row
// settings table M10drv.DB, the registry of item-master folders M9hink.DB,
// the expense map of the other product's imports M10GtoN.DB and the
// price-book unit codes TaniTbl.db.
#pragma once

#include "platform/db/table_def.h"

#include <vector>

namespace nm::schema {

const std::vector<db::TableDef>& SettingsTables();

// Column runs of the settings row that the program reaches by position from
// their first column: nine line kinds (1 to 8 and 11) of text colour,
// background colour and bold flag, and the expense code ranges stored as
// consecutive start/end pairs fBunS1, fBunE1, fBunS2, ... fBunS14, fBunE14.
inline constexpr int kLineKindColourCount = 9;
inline constexpr int kExpenseRangeCount = 14;

}  // namespace nm::schema
