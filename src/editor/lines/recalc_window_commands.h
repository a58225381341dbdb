// The estimate window's commands 再計算 (K11Click) and 数量0の明細行を削除
// (M1Click): what the window does around the recalculation and zero-line
// routines of src/editortools — posting the line being edited, keeping the
// grid still during the walk, and showing the current item, line and tree
// node again afterwards.
#pragma once

#include <QString>

namespace nm {

class LineHost;

// K11Click with the sender as the callers name it: "K11" (the menu item and
// the tool button) asks the options first; "fZRitsu" (the tax rate changed)
// renames the tax lines; any other sender recalculates without a dialog.
void RecalcEstimate(LineHost& window, const QString& sender);

// M1Click on the construction item the window shows.
void DeleteZeroLines(LineHost& window);

// Registers both with the estimate window's command register.
void registerRecalcWindowCommands();

}  // namespace nm
