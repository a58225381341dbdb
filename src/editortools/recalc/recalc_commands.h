// The estimate window's commands 再計算 (K11Click) and 数量0の明細行を削除
// (M1Click) up to what the window does itself: the option dialogs, the undo
// snapshot, the deletion and the full recalculation. The window keeps its
// grid from following the line table meanwhile and shows its current item,
// line and tree node again afterwards.
#pragma once

#include "app/calc/estimate_context.h"
#include "editortools/recalc/recalc_choices.h"
#include "platform/db/table.h"

#include <QString>

class QWidget;

namespace nm {

class TFrmDbm;

// K11Click: from the menu the options dialog comes first (Cancel: false,
// nothing changed and no snapshot); then the undo snapshot and the full
// recalculation of estimate misNo under the hourglass cursor. `lines` is the
// window's line table (its post handlers detached during the walk), or
// nullptr. The window posts a line it is editing before, so that the
// snapshot holds it. On true the caller marks the undo snapshot valid
// (gUndoFlg) and takes the estimate's amount rounding and per-cent switch
// (mKinha, mTaniPer) from ctx.
bool RunRecalcCommand(QWidget* owner, TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                      RecalcSender sender, db::Table* lines = nullptr);

// M1Click: the conditions dialog; on 削除, when item kouNo (the item the
// window shows) has lines, the zero lines of it and the items below it are
// deleted and the estimate recalculated with its tax processing, as one
// transaction, after the undo snapshot of the estimate as it was. Returns
// false when cancelled or when the item has no lines (no snapshot then); on
// true the caller marks the snapshot valid (gUndoFlg) and rebuilds the
// item's tree node.
bool RunDeleteZeroLinesCommand(QWidget* owner, TFrmDbm& dbm, EstimateContext& ctx,
                               const QString& misNo, int kouNo, db::Table* lines = nullptr);

}  // namespace nm
