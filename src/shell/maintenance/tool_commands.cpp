// Handlers of the options dialog, the maintenance commands and the hidden
// diagnostic items, registered by name for the main window.
#include "shell/maintenance/tool_commands.h"

#include "app/data_module.h"
#include "app/maintenance/maintenance_commands.h"
#include "lists/estimate_list_openers.h"
#include "shell/tableviewer/diagnostic_commands.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"

#include <QMdiArea>
#include <memory>

namespace nm {

// A null window counts as having no estimate windows.
bool hasEstimateWindows(const TFrmMain* main) { return main && !main->mdiArea()->subWindowList().isEmpty(); }

void registerToolCommands(CommandRegister& commands, ToolCommandServices services) {
    // Each handler captures its services by value, so they stay valid after registration returns.
    // Each handler also does nothing while the data module FrmDbm is null.
    const OptionsDialogServices options = services.options;
    commands.add(QStringLiteral("Minit1Click"), [options](const CommandContext& c) {
        if (!FrmDbm) return;
        // The dialog is owned here and destroyed when the handler returns from exec.
        auto dialog = std::make_unique<TFrmDrv>(*FrmDbm, c.main, c.main, options);
        dialog->exec();
    });
    commands.add(QStringLiteral("S1Click"), [](const CommandContext& c) {
        if (FrmDbm) WorkFolderRepair(*FrmDbm, hasEstimateWindows(c.main));
    });
    commands.add(QStringLiteral("MnMIndex1Click"), [](const CommandContext& c) {
        if (!FrmDbm) return;
        TFrmMain* main = c.main;
        // The repair receives a callback that closes the main window, when there is one.
        MasterIndexRepair(*FrmDbm, hasEstimateWindows(main), [main] {
            if (main) main->close();
        });
    });
    // Without a clock in the services, the current date and time are used.
    const auto now = services.now ? services.now : std::function<QDateTime()>(&QDateTime::currentDateTime);
    commands.add(QStringLiteral("C1Click"), [now](const CommandContext&) {
        if (FrmDbm) MasterCopy(*FrmDbm, now);
    });
    // The restore command exists only with an open routine. Without a chooser, the backup list
    // dialog is used.
    if (services.openEstimate) {
        const auto open = services.openEstimate;
        const auto choose = services.chooseBackup ? services.chooseBackup
                                                  : [](QWidget* owner, const QString& dir) { return chooseBackupCopy(owner, dir); };
        commands.add(QStringLiteral("B1Click"), [open, choose](const CommandContext& c) {
            // Without a backup folder or a main window, the restore does nothing.
            if (gBackUpDir.isEmpty() || !c.main) return;
            const QString file = choose(c.main, gBackUpDir);
            // Cancelling the chooser opens nothing.
            if (!file.isEmpty()) open(*c.main, file);
        });
    }
    // The diagnostic commands go into the same register, after all the others.
    registerDiagnosticCommands(commands);
}

}  // namespace nm
