// Record filters as the system writes them ("fFLG = 1",
// "(fFLG = 1) and (fPrtFlg = 0)", "fHatCD = 12", "fMei = 'Pipe*'") turned into
// an SQL condition with bound values.
//
// The filter text often comes from settings or is built from values, so it
// is parsed, never pasted: field names are checked against the table, values
// become bound parameters of the field's type, and only comparisons (=, <>,
// <, >, <=, >=), AND, OR, NOT and parentheses are accepted. A text ending in
// "*" compared with "=" matches the texts that begin with it; "= NULL" and
// "<> NULL" test for blank fields.
#pragma once

#include "platform/db/sql/key_sql.h"
#include "platform/db/schema.h"

#include <QString>

namespace nm::db::detail {

// Raises nm::Error naming the table when the filter cannot be taken.
SqlText filterCondition(const QString& filter, const Schema& schema, const QString& tableName);

}  // namespace nm::db::detail
