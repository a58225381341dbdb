// Commands of the estimate window that show or choose something about the
// estimate as a whole or the construction item shown: the amount summary
// (金額表示) and the print layout of the item's details
// (明細レイアウト選択).
#pragma once

namespace nm {

class ToolHost;

// K6Click: TFrmKinH on the header's totals, with the settings' names of the
// optional expense classes and the window's amount rounding.
void K6Click(ToolHost& w);
// MnLayoutClick: TFrmLay on the construction item shown; after OK the
// item's detail headings are shown anew.
void MnLayoutClick(ToolHost& w);

// Registers the commands above with the estimate windows' command register.
void registerEstimateInfoCommands();

}  // namespace nm
