// The master exchange commands; see master_exchange_wiring.h.
#include "shell/wiring/master_exchange_wiring.h"

#include "app/data_module.h"
#include "exchange/masters/customer_export_dialog.h"
#include "exchange/masters/item_export_dialog.h"
#include "exchange/masters/item_import_dialog.h"
#include "exchange/pricebooks/pricebook_dialog.h"
#include "platform/db/table.h"
#include "shell/window/command_register.h"
#include "shell/wiring/item_master_wiring.h"

#include <QDir>

namespace nm {

namespace {

// The current directory is put back when the dialog ends.
class KeepCurrentDir {
public:
    // Records the working directory on construction; declared before the dialog, the object is
    // destroyed after the dialog, so the directory is restored once the dialog is gone, also when
    // an exception leaves the scope.
    KeepCurrentDir() : dir_(QDir::currentPath()) {}
    ~KeepCurrentDir() { QDir::setCurrent(dir_); }

private:
    QString dir_;
};

// The name is appended to the alias path with no separator added, so the alias path itself must
// end in one for the file to lie inside that folder.
QString workFile(const char* name) { return GetAliasPath(QStringLiteral("NMRAINI8")) + QLatin1String(name); }

// The name of the current item master in the registry of item masters.
QString currentMasterName(TFrmDbm& dbm) {
    // The cursor is opened on demand, and fHikCD is read from whatever record it stands on.
    if (!dbm.TblDrv.Active()) dbm.TblDrv.Open();
    const int hikCD = dbm.TblDrv.FieldByName("fHikCD").AsInteger();
    // The code is looked up in fCD of M9hink.DB; when no row matches, the name is an empty string
    // rather than an error.
    db::Table hik(dbm.DbIni, QStringLiteral("M9hink.DB"));
    hik.Open();
    return hik.Locate(QStringLiteral("fCD"), {hikCD}) ? hik.FieldByName("fMei").AsString() : QString();
}

// Without the data module the command does nothing, the same guard every handler here keeps.
void K14Click(TFrmMain& main) {
    if (!FrmDbm) return;
    KeepCurrentDir keep;
    TFrmHOut dialog(*FrmDbm, workFile("hinstrV6.dat"), {}, &main);
    dialog.exec();
}

void KI1Click(TFrmMain& main) {
    if (!FrmDbm) return;
    KeepCurrentDir keep;
    ItemImportTarget target;
    target.dbm = FrmDbm;
    target.settingsPath = workFile("hinload.dat");
    target.masterName = currentMasterName(*FrmDbm);
    // The lambda captures a pointer to the main window, so the window must outlive every call of
    // afterWrite; the guides then show the items the import has written.
    TFrmMain* window = &main;
    target.afterWrite = [window] { showNewItemsInGuides(*window); };
    TFrmHLd dialog(target, {}, &main);
    // Button3Click is called once before exec, so the dialog opens in the state that handler
    // leaves.
    dialog.Button3Click();
    dialog.exec();
}

// The price-book imports: settings in the item master folder, logs in the
// work folder, the current item master's name and folder shown.
PriceBookTarget priceBookTarget(TFrmMain& main, const char* settingsName) {
    // currentMasterName dereferences FrmDbm, so callers must check it first, as N15Click and
    // L1Click do.
    PriceBookTarget target;
    target.dbm = FrmDbm;
    target.settingsPath = GetAliasPath(QStringLiteral("NMRAHIN8")) + QLatin1String(settingsName);
    target.workFolder = GetAliasPath(QStringLiteral("NMRAINI8"));
    target.masterName = currentMasterName(*FrmDbm);
    target.masterPath = GetAliasPath(QStringLiteral("NMRAHIN8"));
    TFrmMain* window = &main;
    target.afterWrite = [window] { showNewItemsInGuides(*window); };
    return target;
}

void N15Click(TFrmMain& main) {
    if (!FrmDbm) return;
    // The KB and SK imports differ only in their settings file and dialog class; both share the
    // target built by priceBookTarget.
    TFrLoadKB dialog(priceBookTarget(main, "hinload_KB.dat"), {}, {}, &main);
    dialog.exec();
}

void L1Click(TFrmMain& main) {
    if (!FrmDbm) return;
    TFrLoadSK dialog(priceBookTarget(main, "hinload_SK.dat"), {}, {}, &main);
    dialog.exec();
}

void N24Click(TFrmMain& main) {
    if (!FrmDbm) return;
    TFrTisExp dialog(*FrmDbm, {}, &main);
    dialog.exec();
}

}  // namespace

void addMasterExchangeServices(MainWindowServices& services) {
    // Uses the services' own register when one is given, otherwise the program-wide one; five
    // commands are added.
    CommandRegister& commands = services.commands ? *services.commands : programCommands();
    // Every handler dereferences ctx.main, so these commands need a context that carries a main
    // window.
    commands.add(QStringLiteral("K14Click"), [](const CommandContext& ctx) { K14Click(*ctx.main); });
    commands.add(QStringLiteral("KI1Click"), [](const CommandContext& ctx) { KI1Click(*ctx.main); });
    commands.add(QStringLiteral("N24Click"), [](const CommandContext& ctx) { N24Click(*ctx.main); });
    commands.add(QStringLiteral("N15Click"), [](const CommandContext& ctx) { N15Click(*ctx.main); });
    commands.add(QStringLiteral("L1Click"), [](const CommandContext& ctx) { L1Click(*ctx.main); });
}

}  // namespace nm
