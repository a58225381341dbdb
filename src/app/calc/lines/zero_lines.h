// Deleting the detail lines of a construction item, and of the items its
// call lines reach, whose estimate quantity or unit price is 0 (the editor's
// command 数量0の明細行を削除), keeping the ranges of subtotal and tax lines
// right and the lines numbered 1, 2, 3 ... without gaps.
//
// Only ordinary lines (code 1000 and above, or no code) of kinds 0-3, 7 and
// 11 are deleted; call lines, subtotal, tax, remark and heading lines stay.
// A subtotal or tax line whose range loses all its lines is deleted too.
#pragma once

#include "app/calc/estimate_context.h"
#include "platform/db/table.h"

#include <QString>
#include <functional>

namespace nm {

class TFrmDbm;

// Shown when a call line cannot be found again after the item it calls was
// processed; the deletion is then undone.
extern const QString kMsgDeleteLinesFailed;

// DeleteZeroSuMod: deletes in item kouNo of estimate misNo and, through its
// call lines, in every item below it, the lines whose estimate quantity fMSu
// is 0 (delSu) or whose unit price fMTan is 0 (delTan); an empty quantity or
// price counts as 0. Runs as one transaction of the settings database: a
// failure leaves every line as it was. `lines` as for RunFullRecalc (the
// window's line cursor, its post handlers detached meanwhile, or nullptr).
// Raises KouTreeDamaged when an item calls itself or an item above it.
void DeleteZeroSuMod(TFrmDbm& dbm, const QString& misNo, int kouNo, bool delSu, bool delTan,
                     db::Table* lines = nullptr);

// The command's work after its dialog: when item kouNo has lines, the
// deletion above and then the full recalculation with the header's tax
// processing, both in one transaction. Returns false (nothing done) when the
// item has no lines. `beforeChange`, when given, runs first once there is
// something to do (the caller's undo snapshot).
bool DeleteZeroLinesAndRecalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo,
                              bool delSu, bool delTan, db::Table* lines = nullptr,
                              const std::function<void()>& beforeChange = {});

}  // namespace nm
