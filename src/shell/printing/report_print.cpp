// The cost breakdown and purchase order commands.
#include "shell/printing/report_print.h"

#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "shell/printing/estimate_list_print.h"
#include "shell/printing/estimate_print.h"
#include "shell/printing/master_list_print.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace nm {

namespace {

// Answers the main window's current MDI child when it is an estimate window; null when there is no
// main window, no current child, or a child of another kind.
TFrmMis* activeEstimateWindow(const CommandContext& ctx) {
    if (!ctx.main) return nullptr;
    QMdiSubWindow* sub = ctx.main->mdiArea()->currentSubWindow();
    return sub ? qobject_cast<TFrmMis*>(sub->widget()) : nullptr;
}

}  // namespace

void registerReportPrintCommands(CommandRegister& commands) {
    commands.add(QStringLiteral("MnLstGenClick"), [](const CommandContext& ctx) {
        // The cost breakdown (kind '3') runs the totals check first and does nothing when no
        // estimate window is active.
        if (TFrmMis* w = activeEstimateWindow(ctx)) OpenPrintDialog(*w, true, QChar('3'));
    });
    commands.add(QStringLiteral("MnLstHatClick"), [](const CommandContext& ctx) {
        // The purchase order (kind '5') goes straight to the dialog without the totals check.
        if (TFrmMis* w = activeEstimateWindow(ctx)) OpenPrintDialog(*w, false, QChar('5'));
    });
    estimateCommands().add(QStringLiteral("BtPrtHatClick"),
                           [](TFrmMis& window, const QString&) { OpenPrintDialog(window, false, QChar('5')); });
    // The master list commands and the estimate file list's print are registered along with these,
    // so one call wires all the reports.
    registerMasterListPrintCommand(commands);
    registerEstimateListPrint();
}

}  // namespace nm
