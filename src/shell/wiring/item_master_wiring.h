// The item master editor's part in NM101: the commands that open it and the
// guides brought up to date after it closes.
#pragma once

#include "shell/window/main_window.h"

namespace nm {

// The guides that list items read them again (after items were written).
void showNewItemsInGuides(TFrmMain& main);

class TFrmGid;
class TFrmGid2;

// The item master editor pointed the program at another item master: the
// code guide (when it lists items) and the material guide read their lists
// from it, the material guide titled "材料 ガイドﾞ [name]" (name empty: a
// failed switch took the former master back, the title stays).
void guidesFollowItemMaster(TFrmGid* gid, TFrmGid2* gid2, const QString& name);

// Registers MnHinClick and MnHsy2Click with the program's commands.
void addItemMasterServices(MainWindowServices& services);

}  // namespace nm
