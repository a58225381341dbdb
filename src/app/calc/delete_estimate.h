// Removing what an estimate left in the shared work tables: when its window
// closes, when a list print has used a temporary estimate, and (the print
// lines alone) before a print or a material summary builds them again.
#pragma once

#include <QString>

namespace nm {

class TFrmDbm;

// Deletes every row of estimate misNo from the header, line, item, memo,
// grid-column, save-history and layout-slot tables, and its print lines
// under misNo and misNo + "z" (the material summary's). Rows of other
// estimates stay. The tables are left closed.
void DeleteMitsumoriFile(TFrmDbm& dbm, const QString& misNo);

// Deletes the print lines (M10PrtMei.DB) whose fMisNo is exactly `key`;
// leaves the table closed on its primary index.
void DeletePrtMeiFile(TFrmDbm& dbm, const QString& key);

}  // namespace nm
