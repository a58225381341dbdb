// Item master commands of the main window; see item_master_wiring.h.
#include "shell/item_master_wiring.h"

#include "app/data_module.h"
#include "masters/item_master_opener.h"
#include "shell/command_register.h"
#include "shell/guides/guide_windows.h"

namespace nm {

namespace {

// Code guide list of the items.
constexpr int kCodeGuideItems = 5;

}  // namespace

void showNewItemsInGuides(TFrmMain& main) {
    GuideWindows& guides = guideWindowsOf(main);
    // The code guide is requeried only while it lists items.
    if (TFrmGid* gid = guides.FrmGid(); gid && gid->TblIndex == kCodeGuideItems) gid->requery();
    // The second guide is refreshed only while it is visible.
    if (TFrmGid2* gid2 = guides.FrmGid2(); gid2 && gid2->isVisible()) gid2->refreshLists();
}

namespace {

void openItemMaster(TFrmMain& main, const QString& sender) {
    // Without the data module nothing opens.
    if (!FrmDbm) return;
    const ItemMasterSession session = OpenItemMaster(*FrmDbm, &main, sender);
    GuideWindows& guides = guideWindowsOf(main);
    if (TFrmGid* gid = guides.FrmGid(); gid && gid->TblIndex == kCodeGuideItems) gid->requery();
    TFrmGid2* gid2 = guides.FrmGid2();
    // With the second guide absent or hidden, the item table TblHin is closed and nothing else is
    // updated.
    if (!gid2 || !gid2->isVisible()) {
        FrmDbm->TblHin.Close();
        return;
    }
    // The session reports the item master chosen before and after editing, and the two are
    // compared.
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
    // The register passed in the services is used when there is one. Otherwise the program-wide
    // register is used.
    CommandRegister& commands = services.commands ? *services.commands : programCommands();
    commands.add(QStringLiteral("MnHinClick"),
                 [](const CommandContext& ctx) { openItemMaster(*ctx.main, ctx.sender); });
    commands.add(QStringLiteral("MnHsy2Click"),
                 [](const CommandContext& ctx) { openItemMaster(*ctx.main, QStringLiteral("MnHsy")); });
}

}  // namespace nm
