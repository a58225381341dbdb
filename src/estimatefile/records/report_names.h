// The report-layout name of each print slot of an estimate (M10RepName.DB):
// one row per named slot, (fMisNo, fGyoNo) -> fName. The readers and writers
// of the older and foreign estimate formats and the migration tool set and
// get the names through these two routines.
#pragma once

#include "platform/db/table.h"

#include <QString>

#include <map>

namespace nm {

// How a file's slot names meet the rows the estimate has.
struct RepNameRules {
    // A name that would leave the layout folder is not stored.
    bool plainFileNamesOnly = false;
    // A slot that has a row keeps its name.
    bool keepExisting = false;
};

// Stores each slot's name of `names` (an empty one too) for estimate
// `misNo` in the open table `rep`, appending a row for a slot without one.
// Raises the table's errors.
void PutRepNames(db::Table& rep, const QString& misNo, const std::map<int, QString>& names,
                 RepNameRules rules = {});

// Sets slot `slot` of estimate `misNo` to `name` in the open table `rep`; an
// empty name removes the slot's row (nothing when there is none). Raises the
// table's errors.
void LoadRepName(db::Table& rep, const QString& misNo, qint16 slot, const QString& name);

// The name of the slot, or "" when it has no row.
QString GetRepName(db::Table& rep, const QString& misNo, quint16 slot);

}  // namespace nm
