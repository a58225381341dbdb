// Everything NM101's main window is given: the services and command handlers
// of every room of the program, registered with the commands of the services
// (the program's own register when they name none).
#pragma once

#include "shell/window/main_window.h"

namespace nm {

void addProgramServices(MainWindowServices& services);

}  // namespace nm
