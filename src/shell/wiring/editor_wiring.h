// The estimate windows' part in NM101: the main window's New and Open
// commands, the command line's estimate, and the links through which the
// main window and the estimate windows reach each other.
#pragma once

#include "shell/window/main_window.h"

namespace nm {

// Registers New1Click and Open1Click with the program's commands and sets
// the open routine, the estimate-window finder and the registration of the
// main window's port of the services.
void addEditorServices(MainWindowServices& services);

}  // namespace nm
