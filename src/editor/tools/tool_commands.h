// Commands of the estimate window that open an editing tool on its lines or
// act on the window directly: selecting a line range in the grid
// (範囲指定), the quantity total of a range into the line being edited
// (数量合計), the composite price display switch (複合単価) and the labour-
// rate column of the line (歩掛切換). The bulk changes of the range menu
// register themselves as their tools are there; until then their menu
// items stay disabled.
#pragma once

namespace nm {

class ToolHost;

// MnHani2Click: only while the line table is browsing and the grid selects
// whole rows; the range dialog (from 1 to the number of lines) and on OK
// exactly the lines of the range selected.
void MnHani2Click(ToolHost& w);
// MnSuSumClick: TFrmHani5 from line 1 to the line before the one edited.
void MnSuSumClick(ToolHost& w);
// MnFukClick: MnFuk ticked or not, SpFuku following, the price and cost
// column titles renewed.
void MnFukClick(ToolHost& w);
// MnKakeClick: the labour-rate column of the current line chosen; in
// composite bulk edit a composite-priced line takes its composite prices
// from the master values again.
void MnKakeClick(ToolHost& w);

// Registers the commands above with the estimate windows' command register.
void registerToolCommands();

}  // namespace nm
