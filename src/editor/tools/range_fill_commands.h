// The range inputs and the name tools of the estimate window's menus:
// 発注先一括入力 (MnEdHatClick), 単価・金額文字一括入力 (MnEdTanStrClick),
// 品名置換 (MnHinHenClick) and 品名検索 (MnHinFndClick). Each opens its
// dialog on the construction item of the window's current line and shows
// it modally; the dialog does the whole work.
#pragma once

namespace nm {

class ToolHost;

void MnEdHatClick(ToolHost& w);
void MnEdTanStrClick(ToolHost& w);
void MnHinHenClick(ToolHost& w);
void MnHinFndClick(ToolHost& w);

// Registers the commands above with the estimate windows' command register,
// which enables their menu items.
void registerRangeFillCommands();

}  // namespace nm
