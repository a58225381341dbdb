// What the recalculation and zero-line commands of the estimate window do
// between their dialogs and the calculations: the options a recalculation
// runs with for each way it is started, the undo snapshot taken before it,
// and the choices of the two option dialogs.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "platform/db/table.h"

#include <QString>

namespace nm {

namespace nm8 {
class LineRecordCache;
}
class TFrmDbm;

// Who starts a recalculation.
enum class RecalcSender {
    Menu,     // the command 再計算 (menu item K11 or its tool button): asks its options
    TaxRate,  // the header's tax rate changed: tax lines are renamed with the new rate
    Other,    // opening, carry-over, import, the calculation settings, the tax processing
};

// The options for a sender: from the menu, the header's tax processing and
// the composite choice of the options dialog; otherwise tax processing 1 and
// composite prices left as they are, with the tax lines renamed after a
// change of the tax rate.
RecalcOptions RecalcOptionsFor(RecalcSender sender, int headerZSyori, int fukuChoice);

// The composite choice of the options dialog (myFukuSW): 0 when its box is
// off, else the chosen radio button 1-3.
int FukuChoice(bool recompute, int radioButton);

// The zero-line dialog may be confirmed only with at least one condition.
inline bool CanDeleteLines(bool zeroQuantity, bool zeroPrice) { return zeroQuantity || zeroPrice; }

// Writes undo snapshot 1 ("temp001.dat" in the settings folder) of estimate
// misNo and copies it to "temp002.dat", so that Undo returns to the state
// before a bulk change. Raises nm::Error when a file cannot be written
// (nothing has changed then). A cache kept between snapshots of the same
// estimate spares encoding its unchanged lines again.
void TakeRecalcUndoSnapshot(TFrmDbm& dbm, const QString& misNo, nm8::LineRecordCache* cache = nullptr);

// The undo snapshot, then the full recalculation (RunFullRecalc; `lines` as
// there). The caller marks the snapshot valid (gUndoFlg) on return.
void RecalcWithUndo(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                    const RecalcOptions& options, db::Table* lines = nullptr);

}  // namespace nm
