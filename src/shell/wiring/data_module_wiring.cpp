// The data module's part in the program entry and in the main window: creating
// and freeing FrmDbm, and what the main window reads of it.
#include "app/data_folders.h"
#include "app/data_module.h"
#include "layoutfile/default_layouts.h"
#include "app/startup_checks.h"
#include "platform/errors.h"
#include "platform/settings/ini_settings.h"
#include "shell/settings_globals.h"
#include "shell/startup.h"

#include <QFileInfo>

namespace nm {

namespace {

// A layout folder of an older installation gets the list prints' layouts;
// one that cannot take them (read-only, gone) leaves the lists without.
void writeMissingListLayouts() {
    const QString folder = IniSettings::RepDir();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    QString error;
    WriteDefaultListLayouts(folder, &error);
}

}  // namespace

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
        const int started = FrmDbm->Create();
        if (started == kStartGoOn) writeMissingListLayouts();
        return started;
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
