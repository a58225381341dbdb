// The tools of the material summary page: the conditions dialog before a
// build (集計開始), the name and price change of a row (品名・単価変更...,
// menu 材料集計単価変更(&O)...), the detail lines of a row (集計明細表示)
// and the composition chart (ｸﾞﾗﾌ...).
//
// The window asks the register for "AttachSummaryTools" when it builds the
// page; the program registers it (and "MnZaiTanClick") at start-up, so a
// window made without the program's commands builds its summary at once.
#pragma once

namespace nm {

class ToolHost;
struct SummaryRowDetail;

// BtnSyukeiClick's dialog: the window's conditions in TFrmJyou; true (and
// the conditions written back) on OK.
bool SummaryConditionsClick(ToolHost& w);
// MnZaiTanClick: TFrZaiTan1 on the selected summary row; the change runs as
// a bulk edit with an undo snapshot, and on OK the summary is built again.
// The detail page shows the item it showed before in every case.
void MnZaiTanClick(ToolHost& w);
// BtMeisaiClick: TFrZaiMei on the selected row; "編集" shows the line in the
// window and runs its line properties.
void BtMeisaiClick(ToolHost& w, const SummaryRowDetail& row);
// Button1Click after its check: the chart of the summary as built.
void SummaryChartClick(ToolHost& w);

// Registers "AttachSummaryTools" and "MnZaiTanClick".
void registerSummaryToolCommands();

}  // namespace nm
