// The breakdown print flag of construction items (fPrtFlg: 0 the item's
// lines are printed as a breakdown, 1 not): "印刷する(&Y)", "印刷しない(&N)"
// of the estimate menu and the tree's popup, which flag the item shown and
// all its descendants, and "全て印刷する(&A)", which clears every flag.
#pragma once

#include <QString>

namespace nm {

class LineHost;

// The handler of all five items; `sender` names the item chosen.
void MnPrtYesClick(LineHost& w, const QString& sender);

// Registers "MnPrtYesClick" with the estimate windows' commands.
void registerPrintFlagCommands();

}  // namespace nm
