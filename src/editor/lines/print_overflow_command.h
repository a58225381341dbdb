// The estimate window's "印刷で枠に入りきらない項目を編集(&O)..."
// (MnPrtOverClick): the print-overflow editor on the window's estimate.
#pragma once

namespace nm {

class LineHost;

void MnPrtOverClick(LineHost& w);
// Makes line gyoNo of item kouNo the window's current line: the item's
// node selected when it is not the item shown, the line current and the
// only selected row.
void ShowLineInWindow(LineHost& w, int kouNo, int gyoNo);

}  // namespace nm
