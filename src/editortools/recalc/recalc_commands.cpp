// The recalculation and zero-line commands; see recalc_commands.h.
#include "editortools/recalc/recalc_commands.h"

#include "app/calc/totals/full_recalc.h"
#include "app/calc/lines/zero_lines.h"
#include "editortools/recalc/delete_lines_dialog.h"
#include "editortools/recalc/recalc_dialog.h"
#include "editortools/common/wait_cursor.h"

namespace nm {

// Only the Menu sender asks for options; every other sender recalculates straight away with
// composite choice 0.
bool RunRecalcCommand(QWidget* owner, TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                      RecalcSender sender, db::Table* lines) {
    int fukuChoice = 0;
    if (sender == RecalcSender::Menu) {
        const std::optional<int> choice = AskRecalcOptions(owner);
        // Cancel leaves before the snapshot, so nothing is written or changed.
        if (!choice) return false;
        fukuChoice = *choice;
    }
    // The header's tax processing is read for every sender, but RecalcOptionsFor uses it only for
    // Menu.
    const RecalcOptions options =
        RecalcOptionsFor(sender, HeaderTaxProcessing(dbm, misNo), fukuChoice);
    // Held until return, so the snapshot and the recalculation both run under the wait cursor.
    WaitCursor wait;
    RecalcWithUndo(dbm, ctx, misNo, options, lines);
    return true;
}

bool RunDeleteZeroLinesCommand(QWidget* owner, TFrmDbm& dbm, EstimateContext& ctx,
                               const QString& misNo, int kouNo, db::Table* lines) {
    // Cancel returns false before any snapshot is taken.
    const std::optional<DeleteConditions> chosen = AskDeleteConditions(owner);
    if (!chosen) return false;
    // Named lines may go: the snapshot lets Undo bring them back.
    return DeleteZeroLinesAndRecalc(dbm, ctx, misNo, kouNo, chosen->zeroQuantity, chosen->zeroPrice,
                                    lines, [&] { TakeRecalcUndoSnapshot(dbm, misNo); });
}

}  // namespace nm
