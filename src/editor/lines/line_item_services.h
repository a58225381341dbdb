// The estimate window's services around item codes and the item master:
// set items (set count dialog and expansion), the item picture copy, the
// automatic master, the labour-rate choice (SelectKakeKu), and the commands
// オートマスタ, 品登録, URLのページを開く, the overwrite protection switch and
// 明細プロパティ.
//
// LineItemServices is what the detail-line entry calls (EntryServices);
// installLineItemServices() registers it and the commands at start-up.
#pragma once

#include "editor/lines/entry_services.h"

#include <QString>

namespace nm {

class LineHost;

class LineItemServices : public EntryServices {
public:
    std::optional<double> AskSetCount(LineHost& window) override;
    void ExpandSetHin(LineHost& window, double count) override;
    void SetMeiImage(LineHost& window) override;
    void AutoMasterMod(LineHost& window) override;
    int SelectKakeKu(LineHost& window) override;
    int ChooseFormulaLabourRate(LineHost& window, const LabourRateQuestion& question) override;
};

// The hint shown after a set was expanded (row-selection mode).
inline constexpr int kHintAfterSetExpansion = 38;

// ExpandSetHin in the window: the hourglass, the grid held still, the undo
// snapshot (gUndoFlg set), the expansion of the set code in the window's
// current line, the item shown again on its last new line, the hint, and
// the backup copy. An expansion started while one runs (a set among the
// components of a set) is refused with nm::Error.
void ExpandSetInWindow(LineHost& window, double count);

// SelectKakeKu: TFrSelKake for the window's current line; on OK the line's
// fKake, fKake1 and fKaMei0 take the choice and, with "ﾃﾞﾌｫﾙﾄにする", the
// choice becomes the default column (registry KakeKu, the main window's
// gKakeKu and its status bar). The chosen column 1-5, 0 when cancelled or
// when an empty rate was chosen.
int SelectKakeKuInWindow(LineHost& window);

// The commands.
void MnAutoClick(LineHost& window);
void MnTouClick(LineHost& window);
void MnURL1Click(LineHost& window);
void MnInHinClick(LineHost& window, const QString& sender);
// MnMEditClick: the property dialog of the current line (nothing when the
// item has no lines); true when the detail dialog was confirmed, which also
// sets the "Tag" property of the sender's menu item to 1.
bool MnMEditClick(LineHost& window, const QString& sender);

// Registers the services (setEntryServices) and the commands by handler
// name in the estimate window's register.
void installLineItemServices();

}  // namespace nm
