// The master list print command.
#include "shell/printing/master_list_print.h"

#include "app/data_module.h"
#include "print/lists/item_list_dialog.h"
#include "print/lists/list_print_dialog.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"

namespace nm {

void registerMasterListPrintCommand(CommandRegister& commands) {
    commands.add(QStringLiteral("MnList9Click"), [](const CommandContext& ctx) {
        const int kind = masterListNumber(ctx.sender);
        // Only list numbers 5 to 19 open the dialog; any other sender, or no data module, leaves
        // the command doing nothing.
        if (!FrmDbm || kind < 5 || kind > 19) return;
        // The dialog lives on the stack and exec blocks until it closes, so it is destroyed once
        // the print is done.
        TFrmPg3 dialog(*FrmDbm, kind, ctx.main);
        dialog.setWindowTitle(masterListCaption(kind));
        dialog.exec();
    });
    commands.add(QStringLiteral("K3Click"), [](const CommandContext& ctx) {
        if (!FrmDbm) return;
        TFrmPg2 dialog(*FrmDbm, ctx.main);
        dialog.exec();
    });
}

}  // namespace nm
