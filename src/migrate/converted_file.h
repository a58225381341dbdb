// The tool's .nm8 writer: the estimate "FrmMis_cpy" of the tool's tables
// written by the .nm8 part routines, records 0 to 8 and never a save
// history. Record 0 carries the tree shown (0), the display pattern and the
// memo tab titles the reader left on the tool; memo records are written for
// a ".nm8" name; the layouts of the slots switched on are searched only in
// the run's scratch folder of extracted layouts.
#pragma once

#include "migrate/conv_tables.h"
#include "migrate/tool_readers.h"

#include <QString>

namespace nm::migrate {

// Writes the estimate whose header row is the current row of TblKen into
// `fileName`, whole and synced, or not at all. Raises Error on failure.
void WriteConvertedFile(const QString& fileName, ConvTables& tables, const ToolState& state,
                        const QString& layoutFolder);

}  // namespace nm::migrate
