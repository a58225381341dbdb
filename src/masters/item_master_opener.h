// Opening the item master editor from the main window's commands
// "品名編集(&H)" (MnHin), "分類登録(&B)" (MnHme), "品種登録(&S)" (MnHsy),
// "品名マスタ管理(&M)" (MnHik) and "品種(&S)" of the masters menu.
#pragma once

#include <QString>

class QWidget;

namespace nm {

class TFrmDbm;

// The page a command opens: 0 items, 1 classes, 2 kinds, 3 folders.
int ItemMasterPageOf(const QString& sender);

// The current item master (fHikCD) before and after the editor was open.
struct ItemMasterSession {
    int hikBefore = 0;
    int hikAfter = 0;
};

// Shows the editor modally on the command's page. Without any registered
// item master folder, every command but the kinds and the folders warns
// "品名ﾏｽﾀが品名管理ﾌｧｲﾙに登録されていません。…" and opens the folder page.
// Closes the data module's class table afterwards.
ItemMasterSession OpenItemMaster(TFrmDbm& dbm, QWidget* owner, const QString& sender);

}  // namespace nm
