// The item master editor's part in NM101: the commands that open it and the
// guides brought up to date after it closes.
#pragma once

#include "shell/main_window.h"

namespace nm {

// The guides that list items read them again (after items were written).
void showNewItemsInGuides(TFrmMain& main);

// Registers MnHinClick and MnHsy2Click with the program's commands.
void addItemMasterServices(MainWindowServices& services);

}  // namespace nm
