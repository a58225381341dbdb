// The estimate window's recalculation commands; see recalc_window_commands.h.
#include "editor/lines/recalc_window_commands.h"

#include "app/data_module.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_menus.h"
#include "editor/window/faces/line_host.h"
#include "editor/lines/grid_still.h"
#include "editor/window/main_window_port.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/recalc/recalc_commands.h"

#include <QLabel>
#include <QTreeWidgetItem>

namespace nm {

namespace {

// Exact, case-sensitive match on the sender's name; an empty or unknown name, such as a call from
// another command, gives RecalcSender::Other, which recalculates without a dialog.
RecalcSender senderKind(const QString& sender) {
    if (sender == QLatin1String("K11")) return RecalcSender::Menu;
    if (sender == QLatin1String("fZRitsu")) return RecalcSender::TaxRate;
    return RecalcSender::Other;
}

// A line being edited is posted first, so that the snapshot and the walk
// see it.
void postPendingLine(LineHost& w) {
    // The line is posted before the header table, and only when each is being edited, so a window
    // in browse state posts nothing.
    if (w.lineEditing()) w.DsrMei.Post();
    if (w.TblKen.State() != db::DataSetState::Browse) w.DsrKen.Post();
}

}  // namespace

void RecalcEstimate(LineHost& w, const QString& sender) {
    postPendingLine(w);
    const bool onDetail = w.activePage() == kPageDetail;
    const int line = onDetail && !w.TblMei.IsEmpty() ? w.TblMei.FieldByName("fGyoNo").AsInteger() : 0;
    EstimateContext ctx = estimateContextOf(w);
    bool done = false;
    {
        // The braces limit GridStill to the command run, so the grid is released before the tables
        // are read again below.
        GridStill still(w);
        done = RunRecalcCommand(w.hostWidget(), *FrmDbm, ctx, w.Name(), senderKind(sender), &w.TblMei);
    }
    // A cancelled or failed run leaves the undo flag, the context values, the tables and the save
    // flag as they were.
    if (!done) return;
    mainWindowPort().setUndoFlg(true);
    // The run may change the rounding and unit settings in ctx, so they are copied back into the
    // window's state.
    w.state().mKinha = ctx.kinHa;
    w.state().mTaniPer = ctx.taniPer;
    w.TblKen.Refresh();
    w.TblKbn.Refresh();
    w.DsrKen.Resync();
    // The lines are reloaded only when the detail page is active or an item label is shown;
    // otherwise no item's lines are on screen.
    if (onDetail || !w.LKouNo->text().isEmpty()) {
        w.SetMeisai(w.ShownItem());
        if (line > 0) {
            w.TblMei.Locate(QStringLiteral("fMisNo;fKouNo;fGyoNo"), {w.Name(), w.ShownItem(), line});
            w.DsrMei.Resync();
        }
    }
    w.SetLabel();
    w.state().SaveFlg = true;
}

void DeleteZeroLines(LineHost& w) {
    postPendingLine(w);
    // The item is read before the run so that the tree node and the lines are rebuilt for that
    // same item.
    const int kouNo = w.ShownItem();
    EstimateContext ctx = estimateContextOf(w);
    bool done = false;
    {
        GridStill still(w);
        done = RunDeleteZeroLinesCommand(w.hostWidget(), *FrmDbm, ctx, w.Name(), kouNo, &w.TblMei);
    }
    if (!done) return;
    mainWindowPort().setUndoFlg(true);
    w.state().mKinha = ctx.kinHa;
    w.state().mTaniPer = ctx.taniPer;
    w.TblKen.Refresh();
    w.TblKbn.Refresh();
    w.DsrKen.Resync();
    // When no tree node is selected, the tree step is skipped, but the lines are still reloaded
    // for kouNo.
    if (QTreeWidgetItem* node = w.selectedNode()) {
        w.SetChildViewMod(node, kouNo);
        node->setExpanded(true);
    }
    w.SetMeisai(kouNo);
    w.SetLabel();
    w.state().SaveFlg = true;
}

void registerRecalcWindowCommands() {
    estimateCommands().addOn<LineHost>(QStringLiteral("K11Click"),
                           [](LineHost& w, const QString& sender) { RecalcEstimate(w, sender); });
    estimateCommands().addOn<LineHost>(QStringLiteral("M1Click"), [](LineHost& w, const QString&) { DeleteZeroLines(w); });
}

}  // namespace nm
