// The data module's part in the program entry and in the main window: creating
// and freeing FrmDbm, and what the main window reads of it.
#include "app/data_folders.h"
#include "app/data_module.h"
#include "layoutfile/default_layouts.h"
#include "platform/errors.h"
#include "shell/settings_globals.h"
#include "shell/startup.h"

namespace nm {

DataModuleStep dataModuleStep() {
    DataModuleStep step;
    step.create = [] {
        SetDefaultLayoutWriter([](const QString& folder) {
            QStringList names;
            QString error;
            if (!WriteDefaultLayouts(folder, &names, &error)) throw Error(error);
            return names;
        });
        FrmDbm = new TFrmDbm;
        return FrmDbm->Create();
    };
    step.destroy = [] {
        delete FrmDbm;
        FrmDbm = nullptr;
        SetDefaultLayoutWriter({});
    };
    return step;
}

void addDataModuleServices(MainWindowServices& services) {
    services.loadSettingsGlobals = [](TFrmMain& main) {
        if (!FrmDbm || !FrmDbm->TblDrv.Active() || FrmDbm->TblDrv.IsEmpty()) return;
        FrmDbm->TblDrv.First();
        main.gOffHin = loadSettingsGlobals(FrmDbm->TblDrv);
    };
    services.settingsFolder = [] { return GetAliasPath(QStringLiteral("NMRAINI8")); };
    services.backupFolder = [] { return gBackUpDir; };
    services.backupDays = []() -> int {
        if (!FrmDbm || !FrmDbm->TblDrv.Active() || FrmDbm->TblDrv.IsEmpty()) return 0;
        FrmDbm->TblDrv.First();
        db::Field& days = FrmDbm->TblDrv.FieldByName(QStringLiteral("fBkDay"));
        return days.IsNull() ? 0 : days.AsInteger();
    };
}

}  // namespace nm
