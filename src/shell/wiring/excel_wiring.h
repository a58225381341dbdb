// The estimate window's Excel export: "エクセルファイル出力(&F)..." (N16Click)
// posts pending edits and shows the export dialog TFrExpExl.
#pragma once

namespace nm {

class TFrmMis;
struct ExcelExportSource;

// What the dialog takes from the window: its estimate, its caption, the
// settings file of the work folder and the registry's HinUBFlg.
ExcelExportSource excelSourceOf(TFrmMis& window);

void N16Click(TFrmMis& window);

// Registers the command with the estimate windows' command register.
void registerExcelCommands();

}  // namespace nm
