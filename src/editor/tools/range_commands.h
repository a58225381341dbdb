// The commands of the range menu (範囲処理) that rewrite the lines of the
// item shown: the sort (SMnSort1Click) and the batch changes of prices,
// costs, quantities and labour factors (MnTanHenClick, MnSuHenClick,
// MnMSuHenClick, MnKakeHenClick). Each runs its change in a bulk edit
// (undo snapshot, window held still, one transaction), recalculates the
// item and the estimate totals, and marks the estimate changed.
#pragma once

#include "app/linetools/batch_change.h"

#include <QString>

namespace nm {

class ToolHost;

// The sort of lines first..last of the item shown, with or without merging.
void SortLinesInWindow(ToolHost& w, int first, int last, bool merge);
// A batch change of lines first..last of the item shown, then the backup copy.
void BatchChangeInWindow(ToolHost& w, int first, int last, const BatchOptions& options);

void SMnSort1Click(ToolHost& w);
// sender: the menu item chosen; its caption less the accelerator and dots
// names the dialog's mode.
void MnTanHenClick(ToolHost& w, const QString& sender);
void MnSuHenClick(ToolHost& w);
void MnMSuHenClick(ToolHost& w, const QString& sender);
void MnKakeHenClick(ToolHost& w);

// Registers the commands above with the estimate windows' command register.
void registerRangeCommands();

}  // namespace nm
