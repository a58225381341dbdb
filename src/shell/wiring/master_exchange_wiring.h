// The main window's master exchange commands: "品名テキストファイル出力(&O)..."
// (K14Click), "品名テキストファイル入力(&I)..." (KI1Click) and
// "提出先テキスト出力(&E)..." (N24Click).
#pragma once

#include "shell/window/main_window.h"

namespace nm {

// Registers the three commands with the program's commands.
void addMasterExchangeServices(MainWindowServices& services);

}  // namespace nm
