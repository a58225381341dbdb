// The main window's estimate reports "原価明細表(&G)" (MnLstGenClick) and
// "発注書(&L)" (MnLstHatClick) on the active estimate window, and the
// material summary page's "発注書印刷..." (BtPrtHatClick), which prints the
// same purchase order. The cost breakdown runs the totals check first.
#pragma once

namespace nm {

class CommandRegister;

// Registers "MnLstGenClick" and "MnLstHatClick" with the main window's
// commands and "BtPrtHatClick" with the estimate windows' commands, and the
// master lists' "MnList9Click", and the estimate file list's print.
void registerReportPrintCommands(CommandRegister& commands);

}  // namespace nm
