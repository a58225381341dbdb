// The print command of the material summary page ("印刷..."): until the
// print dialog takes it over, the summary is previewed on the layout of the
// estimate's last material-summary slot, or else of the first slot whose
// layout is a material summary.
#pragma once

namespace nm {

// Registers "BtnPrt1Click" with the estimate windows' commands.
void registerSummaryPrintCommand();

}  // namespace nm
