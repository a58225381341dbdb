// The print command of the material summary page ("印刷..."): the print
// dialog on the material summary, without the totals check of the
// window's print command.
#pragma once

namespace nm {

// Registers "BtnPrt1Click" with the estimate windows' commands.
void registerSummaryPrintCommand();

}  // namespace nm
