// "一覧表で開く(&I)..." and the tool button "一覧で開く" (Open2Click): the
// estimate file list in browse mode, whose chosen files are opened one after
// the other.
#pragma once

#include "lists/estimate_list_openers.h"

#include <functional>

namespace nm {

class CommandRegister;
class TFrmMain;

struct EstimateListCommandServices {
    // The open routine in mode 0. Open2Click is registered only when it is set.
    std::function<void(TFrmMain& main, const QString& file)> openEstimate;
    // The list; empty: chooseEstimateFiles.
    std::function<std::optional<EstimateListChoice>(QWidget* owner, int maxCnt, const QString& rootPath)> choose;
};

void registerEstimateListCommands(CommandRegister& commands, EstimateListCommandServices services);

}  // namespace nm
