// The estimate window's exports of its material summary grid:
// "発注書テキスト出力(&H)..." (MnExp2Click) opens the purchase-order export,
// "材料集計表テキスト出力(&Z)..." and the page's "テキスト出力..." (MnExp3Click)
// the material-summary export, the latter only on the material summary page.
#pragma once

class QString;

namespace nm {

class TFrmMis;
struct SummaryExportSource;

// What the two dialogs take from the window; `settingsPath` is the dialog's
// settings file: "ExpHat30.dat" in the program folder, "ExpZai50.dat" in the
// work folder.
SummaryExportSource summaryExportSourceOf(TFrmMis& window, const QString& settingsPath);

// MnExp2Click: shows the purchase-order export; no precondition.
void MnExp2Click(TFrmMis& window);
// MnExp3Click: on the material summary page, shows the material-summary
// export; on any other page nothing.
void MnExp3Click(TFrmMis& window);

// Registers the two commands with the estimate windows' command register.
void registerSummaryExportCommands();

}  // namespace nm
