// The Reports menu's master lists "MnList5" to "MnList19": one handler,
// MnList9Click, that opens the list print dialog for the list the item
// names; and "品名マスタ(&H)", K3Click, the item master list on a report
// layout.
#pragma once

namespace nm {

class CommandRegister;

void registerMasterListPrintCommand(CommandRegister& commands);

}  // namespace nm
