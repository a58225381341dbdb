// The report-layout name of each print slot of an estimate (M10RepName.DB):
// one row per named slot, (fMisNo, fGyoNo) -> fName. The readers and writers
// of the older and foreign estimate formats and the migration tool set and
// get the names through these two routines.
#pragma once

#include "platform/db/table.h"

#include <QString>

namespace nm {

// Sets slot `slot` of estimate `misNo` to `name` in the open table `rep`; an
// empty name removes the slot's row (nothing when there is none). Raises the
// table's errors.
void LoadRepName(db::Table& rep, const QString& misNo, qint16 slot, const QString& name);

// The name of the slot, or "" when it has no row.
QString GetRepName(db::Table& rep, const QString& misNo, quint16 slot);

}  // namespace nm
