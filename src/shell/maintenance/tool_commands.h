// Registration of the commands of this part of the main window's menus: the
// options dialog "初期設定(&I)...", the four maintenance commands of the
// Tools menu and its hidden diagnostic items.
#pragma once

#include "shell/options/options_dialog.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace nm {

class CommandRegister;
class TFrmMain;

struct ToolCommandServices {
    OptionsDialogServices options;
    // The open routine in mode 0, as if the user had opened the file. The
    // restore command is registered only when it is set.
    std::function<void(TFrmMain& main, const QString& file)> openEstimate;
    // The list of backup copies; empty: the estimate file list in backup
    // mode ("バックアップファイル一覧"). Answers the chosen
    // file, empty on Cancel.
    std::function<QString(QWidget* owner, const QString& backupDir)> chooseBackup;
    // The clock of the master copy's folder names; empty: the current time.
    std::function<QDateTime()> now;
};

// Minit1Click, S1Click, B1Click, MnMIndex1Click, C1Click and the hidden items.
void registerToolCommands(CommandRegister& commands, ToolCommandServices services = {});

// True when the main window has an MDI child (an estimate window).
bool hasEstimateWindows(const TFrmMain* main);

}  // namespace nm
