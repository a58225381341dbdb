// The wiring of NM101's rooms; see program_wiring.h.
#include "shell/wiring/program_wiring.h"

#include "editor/files/column_pattern_dialog.h"
#include "editor/tools/summary_commands.h"
#include "masters/overwrite_fields_dialog.h"
#include "shell/guides/guide_windows.h"
#include "shell/maintenance/tool_commands.h"
#include "shell/startup.h"
#include "shell/wiring/editor_wiring.h"
#include "shell/wiring/estimate_list_commands.h"
#include "shell/wiring/item_master_wiring.h"
#include "shell/wiring/legacy_wiring.h"
#include "shell/wiring/master_editor_wiring.h"
#include "shell/wiring/master_exchange_wiring.h"

namespace nm {

// The sibling add functions receive the same services object in turn, and each may add to it.
void addProgramServices(MainWindowServices& services) {
    addDataModuleServices(services);
    addEditorServices(services);
    // The summary page's dialogs; registered here, not with the editor's
    // services, since they open themselves when the page is first shown.
    registerSummaryToolCommands();
    addGuideServices(services);
    addItemMasterServices(services);
    addMasterEditorServices(services);
    addMasterExchangeServices(services);
    addGaldanImportServices(services);
    services.startProgram = startSiblingProgram;
    services.programPresent = siblingProgramPresent;

    // The same register choice as the add functions make, so the tool and list commands land in
    // the same register.
    CommandRegister& commands = services.commands ? *services.commands : programCommands();
    ToolCommandServices tools;
    tools.options.editDetailColumns = editDefaultDetailColumns;
    tools.options.editOverwriteFields = editOverwriteFields;
    // openMisFile is copied into the lambda when addProgramServices runs, so it must be set
    // beforehand; when it is unset, openEstimate stays empty for both the tools and the lists.
    if (const auto open = services.openMisFile)
        tools.openEstimate = [open](TFrmMain& main, const QString& file) { open(main, file, 0); };
    registerToolCommands(commands, tools);
    EstimateListCommandServices lists;
    // The estimate-list commands reuse the tools' opener, so both open estimates the same way.
    lists.openEstimate = tools.openEstimate;
    registerEstimateListCommands(commands, lists);
}

}  // namespace nm
