// The estimate window's data exchange commands: "見積書テキスト出力(&E)..."
// (MnExpClick) opens the estimate export dialog.
#pragma once

namespace nm {

class TFrmMis;
struct EstimateExportSource;

// What the export dialog takes from the window: its estimate, its detail
// grid's columns and the names its cover shows for coded header fields.
EstimateExportSource exportSourceOf(TFrmMis& window);

// MnExpClick: posts pending edits, stops when the totals check fails and
// shows the export dialog.
void MnExpClick(TFrmMis& window);

// Registers the commands with the estimate windows' command register.
void registerExchangeCommands();

}  // namespace nm
