// "品名ｺｰﾄﾞ変更": the items of a range of codes move to new codes, shifted
// by the distance from the start to the new code or, with "ｺｰﾄﾞを振り直す",
// numbered consecutively from the new code; set rows naming a moved item as
// set or component follow. The whole change is checked before anything is
// written and runs as one transaction with its undo files.
#pragma once

#include "app/masters/bulk/range_check.h"

namespace nm {

class TFrmDbm;

// Checks and performs the change of a range that passed CheckCodeRange.
// A refusal changes nothing. `lastCode` receives the new code of the last
// row moved.
std::optional<RangeRefusal> ChangeItemCodes(TFrmDbm& dbm, const QString& workFolder, CodeRange range,
                                            const QString& newCode, bool renumber, int* lastCode = nullptr);

}  // namespace nm
