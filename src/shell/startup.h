// The program entry of NM101: splash, data module, main window, message loop
// and the release of everything at the end. One program per data folder is
// the data module's own guard (it locks the settings folder before it
// touches a table), so that a second start on the same folder ends with a
// message, whichever login or user started it.
//
// The data module's part is reached through DataModuleStep, so that the
// entry does not depend on how the data module is built: `create` makes the
// data module (which runs the start-up checks while the splash is on screen)
// and answers the start-up result code; `destroy` frees it.
#pragma once

#include "shell/window/main_window.h"

#include <QString>
#include <functional>

namespace nm {

struct DataModuleStep {
    std::function<int()> create;    // FrmDbm's creation; the start-up result code
    std::function<void()> destroy;  // frees FrmDbm (closes its tables and sessions)
};

struct StartupPlan {
    DataModuleStep dataModule;
    MainWindowServices mainWindow;
    QStringList arguments;        // command line, program name excluded
    // Runs the message loop with the main window on screen; answers the exit
    // status. Empty: QApplication::exec().
    std::function<int(TFrmMain&)> messageLoop;
};

// What a start came to.
struct StartupOutcome {
    int resultCode = 0;           // the data module's start-up result code
    bool mainWindowShown = false;
    int exitStatus = 0;
};

// Runs the program entry in its order. Needs a QApplication.
StartupOutcome runNm101(const StartupPlan& plan);

// The program's data module step: creates the global FrmDbm and runs its
// creation handler; destroy frees it.
DataModuleStep dataModuleStep();

// What the main window takes from the data module: the settings globals, the
// settings and backup folders and the backup keeping period.
void addDataModuleServices(MainWindowServices& services);

// The program's services of starting sibling programs from its own folder
// and of looking for one there; a missing program is reported with the
// folder looked in.
void startSiblingProgram(const QString& program);
bool siblingProgramPresent(const QString& program);

}  // namespace nm
