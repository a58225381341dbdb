// Item master commands of the main window; see item_master_wiring.h.
#include "shell/wiring/item_master_wiring.h"

#include "app/data_module.h"
#include "masters/folders/item_master_switch.h"
#include "masters/item_master_opener.h"
#include "shell/guides/guide_windows.h"
#include "shell/window/command_register.h"
#include "shell/wiring/line_picture_command.h"

namespace nm {

namespace {

// Code guide list of the items.
constexpr int kCodeGuideItems = 5;

}  // namespace

void showNewItemsInGuides(TFrmMain& main) {
    GuideWindows& guides = guideWindowsOf(main);
    if (TFrmGid* gid = guides.FrmGid(); gid && gid->TblIndex == kCodeGuideItems) gid->requery();
    if (TFrmGid2* gid2 = guides.FrmGid2(); gid2 && gid2->isVisible()) gid2->refreshLists();
}

void guidesFollowItemMaster(TFrmGid* gid, TFrmGid2* gid2, const QString& name) {
    if (gid && gid->TblIndex == kCodeGuideItems) gid->requery();
    if (!gid2) return;
    if (!name.isEmpty()) gid2->setWindowTitle(QStringLiteral("材料 ガイドﾞ [") + name + QStringLiteral("]"));
    gid2->refreshLists();
    gid2->DisplayMod(0);
}

namespace {

void openItemMaster(TFrmMain& main, const QString& sender) {
    if (!FrmDbm) return;
    // While the editor is open it may point the program at another item
    // master: the guides then read their lists from it at once.
    SetItemMasterSwitchHooks({[&main](const QString& name) {
        GuideWindows& guides = guideWindowsOf(main);
        guidesFollowItemMaster(guides.FrmGid(), guides.FrmGid2(), name);
    }});
    const ItemMasterSession session = OpenItemMaster(*FrmDbm, &main, sender);
    SetItemMasterSwitchHooks({});
    GuideWindows& guides = guideWindowsOf(main);
    if (TFrmGid* gid = guides.FrmGid(); gid && gid->TblIndex == kCodeGuideItems) gid->requery();
    TFrmGid2* gid2 = guides.FrmGid2();
    if (!gid2 || !gid2->isVisible()) {
        FrmDbm->TblHin.Close();
        return;
    }
    if (session.hikAfter != session.hikBefore) {
        // Another item master was chosen: the guide is built anew on it.
        FrmDbm->TblHin.Close();
        FrmDbm->TblHme.Open();
        gid2->DisplayMod(0);
    } else {
        gid2->refreshLists();
    }
}

}  // namespace

void addItemMasterServices(MainWindowServices& services) {
    CommandRegister& commands = services.commands ? *services.commands : programCommands();
    commands.add(QStringLiteral("MnHinClick"),
                 [](const CommandContext& ctx) { openItemMaster(*ctx.main, ctx.sender); });
    commands.add(QStringLiteral("MnHsy2Click"),
                 [](const CommandContext& ctx) { openItemMaster(*ctx.main, QStringLiteral("MnHsy")); });
    addLinePictureCommand(commands);
}

}  // namespace nm
