// NM101, the estimate program: the application object with its exception
// handler, the message boxes, then the program entry.
#include "controls/message_box_service.h"
#include "editor/files/column_pattern_dialog.h"
#include "editor/tools/summary_commands.h"
#include "masters/overwrite_fields_dialog.h"
#include "platform/messages.h"
#include "platform/qt_translations.h"
#include "shell/wiring/editor_wiring.h"
#include "shell/wiring/estimate_list_commands.h"
#include "controls/exception_handler.h"
#include "shell/guides/guide_windows.h"
#include "shell/wiring/item_master_wiring.h"
#include "shell/maintenance/tool_commands.h"
#include "shell/wiring/master_editor_wiring.h"
#include "shell/wiring/master_exchange_wiring.h"
#include "shell/startup.h"

int main(int argc, char* argv[]) {
    nm::NmApplication app(argc, argv);
    nm::InstallQtTranslations(app);
    nm::MessageBoxService boxes;
    nm::setMessageService(&boxes);

    nm::StartupPlan plan;
    plan.arguments = app.arguments().mid(1);
    plan.dataModule = nm::dataModuleStep();
    nm::addDataModuleServices(plan.mainWindow);
    nm::addEditorServices(plan.mainWindow);
    // The summary page's dialogs; registered here, not with the editor's
    // services, since they open themselves when the page is first shown.
    nm::registerSummaryToolCommands();
    nm::addGuideServices(plan.mainWindow);
    nm::addItemMasterServices(plan.mainWindow);
    nm::addMasterEditorServices(plan.mainWindow);
    nm::addMasterExchangeServices(plan.mainWindow);
    plan.mainWindow.startProgram = nm::startSiblingProgram;
    plan.mainWindow.openDocument = nm::openWithDesktop;

    nm::ToolCommandServices tools;
    tools.options.editDetailColumns = nm::editDefaultDetailColumns;
    tools.options.editOverwriteFields = nm::editOverwriteFields;
    if (const auto open = plan.mainWindow.openMisFile)
        tools.openEstimate = [open](nm::TFrmMain& main, const QString& file) { open(main, file, 0); };
    nm::registerToolCommands(nm::programCommands(), tools);
    nm::EstimateListCommandServices lists;
    lists.openEstimate = tools.openEstimate;
    nm::registerEstimateListCommands(nm::programCommands(), lists);

    const nm::StartupOutcome outcome = nm::runNm101(plan);
    nm::setMessageService(nullptr);
    return outcome.resultCode != 0 ? outcome.resultCode : outcome.exitStatus;
}
