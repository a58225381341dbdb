// The estimate window's commands 見積書を複製 (MnCopy2Click) and
// 請求繰越処理 (MnKuriClick): the estimate is written to the temporary file
// "~=temp000.nm8" in the program folder, opened again as a new unsaved
// estimate (and carried over), and the temporary file is deleted.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace nm {

class FileHost;
class TFrmMis;

// The temporary file of duplicate and carry-over.
QString duplicateTempFile();

// MnCopy2Click: a copy of the window's estimate in a new window captioned
// "コピー" + n + " ～ " + the window's caption. Answers the copy, nullptr
// when it could not be opened (the source window is left as it was).
TFrmMis* MnCopy2Click(FileHost& window);

// The dialog "請求繰越処理": 0 removes the construction items and the lines,
// 1 keeps the items and removes the detail lines; nullopt when cancelled.
std::optional<int> askCarryOverOption(QWidget* owner);
using CarryOverChooser = std::function<std::optional<int>()>;
void setCarryOverChooserForTesting(CarryOverChooser chooser);

// MnKuriClick: the dialog, then the carried-over invoice in a new window.
// nullptr when cancelled or when the copy could not be opened.
TFrmMis* MnKuriClick(FileHost& window);

// Registers MnCopy2Click and MnKuriClick with the estimate windows' command
// register.
void registerDuplicateCommands();

}  // namespace nm
