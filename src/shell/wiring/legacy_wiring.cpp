// The estimate window's conversion and extraction commands; see legacy_wiring.h.
#include "shell/wiring/legacy_wiring.h"

#include "app/calc/item_tree.h"
#include "app/data_module.h"
#include "editor/files/save_commands.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "legacy/conversion_dialog.h"
#include "legacy/report_extraction_dialog.h"
#include "platform/settings/ini_settings.h"

#include <QFileInfo>

namespace nm {

ConversionSource conversionSourceOf(TFrmMis& w) {
    TFrmDbm& dbm = *FrmDbm;
    return {w.TblKen,   w.TblMei,   w.TblKbn,         dbm.TblGrd,            dbm.TblMem,
            dbm.TblRep, &w.TblMLog, windowStateOf(w), IniSettings::RepDir(), gridColumnStatesOf(w)};
}

void N11Click(TFrmMis& w) {
    postPendingEdits(w);
    const quint16 verNo = ConversionVersionLimit(w.TblKbn, w.Name());
    SetKouFlgAll(*FrmDbm, w.Name());
    if (w.TblKbn.Active()) w.TblKbn.Refresh();
    TFrmCvt1 dialog(conversionSourceOf(w), {}, &w);
    dialog.FileName = QFileInfo(w.TblKen.FieldByName("fPass").AsString()).fileName();
    dialog.myVerNo = verNo;
    dialog.exec();
}

void N15Click(TFrmMis& w) {
    TFrExpRep dialog(w.TblKen.FieldByName("fPass").AsString(), {}, &w);
    dialog.exec();
}

void registerLegacyCommands() {
    estimateCommands().add(QStringLiteral("N11Click"), [](TFrmMis& w, const QString&) { N11Click(w); });
    estimateCommands().add(QStringLiteral("N15Click"), [](TFrmMis& w, const QString&) { N15Click(w); });
}

}  // namespace nm
