// The estimate window's conversion and extraction commands and the main
// window's import of the other product's files; see legacy_wiring.h.
#include "shell/wiring/legacy_wiring.h"

#include "app/calc/item_tree.h"
#include "app/data_module.h"
#include "app/galdan/galdan_conversion.h"
#include "editor/files/open_estimate.h"
#include "editor/files/save_commands.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "editor/window/main_window_port.h"
#include "legacy/conversion_dialog.h"
#include "legacy/read_galdan_form.h"
#include "legacy/report_extraction_dialog.h"
#include "masters/grid/master_editor_opener.h"
#include "platform/settings/ini_settings.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"

#include <QFileInfo>

namespace nm {


ConversionSource conversionSourceOf(TFrmMis& w) {
    // Requires the data module to be set; the window supplies the estimate's own tables and the
    // data module the shared ones.
    TFrmDbm& dbm = *FrmDbm;
    // The braced list fills ConversionSource by position, so the order must match its members.
    return {w.TblKen,   w.TblMei,   w.TblKbn,         dbm.TblGrd,            dbm.TblMem,
            dbm.TblRep, &w.TblMLog, windowStateOf(w), IniSettings::RepDir(), gridColumnStatesOf(w)};
}

void N11Click(TFrmMis& w) {
    postPendingEdits(w);
    // The version limit is computed before SetKouFlgAll rewrites the item flags; the refresh then
    // lets the window's item table show the new flags.
    const quint16 verNo = ConversionVersionLimit(w.TblKbn, w.Name());
    SetKouFlgAll(*FrmDbm, w.Name());
    if (w.TblKbn.Active()) w.TblKbn.Refresh();
    TFrmCvt1 dialog(conversionSourceOf(w), {}, &w);
    // Only the file name of fPass reaches the dialog: "dir/est.dat" becomes "est.dat".
    dialog.FileName = QFileInfo(w.TblKen.FieldByName("fPass").AsString()).fileName();
    dialog.myVerNo = verNo;
    dialog.exec();
}

void N15Click(TFrmMis& w) {
    // Unlike N11Click, the dialog gets the full stored path and pending edits are not posted
    // first.
    TFrExpRep dialog(w.TblKen.FieldByName("fPass").AsString(), {}, &w);
    dialog.exec();
}

void OpenGaldanFile(TFrReadGaldan& form, const QString& estimateFile, bool& ok) {
    TFrmMis* w = OpenMisFile(estimateFile, kOpenNormal);
    if (!w) {
        ok = false;
        return;
    }
    // fPass is set to the form's chosen file and posted before the recalculation, so the window
    // carries that name.
    w->DsrKen.Edit();
    w->TblKen.FieldByName("fPass").SetAsString(form.FileName);
    w->DsrKen.Post();
    // The total is read before K11Click runs and again after a table refresh; when the handler is
    // absent both readings come from the same record.
    const double before = w->TblKen.FieldByName("fKin").AsCurrency();
    if (w->hasHandler(QStringLiteral("K11Click"))) w->runHandler(QStringLiteral("K11Click"), QStringLiteral("Open1"));
    w->TblKen.Refresh();
    const double after = w->TblKen.FieldByName("fKin").AsCurrency();
    const QStringList differ = TotalDifferenceLines(before, after);
    // No difference lines leaves `ok` as the caller set it.
    if (differ.isEmpty()) return;
    for (const QString& line : differ) form.AddLog(line);
    ok = false;
}

TFrReadGaldan* MnReadGaldanClick(TFrmMain& main) {
    if (!FrmDbm) return nullptr;
    ReadGaldanHost host;
    TFrmMain* window = &main;
    // The expense map editor reads FrmDbm when the button is used, not when the form is built.
    host.openExpenseMap = [window] { OpenMasterEditor(*FrmDbm, window, QStringLiteral("MnGtoNClick"), {}); };
    host.openEstimate = OpenGaldanFile;
    const ProgramSettings settings = mainWindowPort().settings();
    // The header settings are copied from the main window port when the form opens.
    host.settings.header = {settings.gKinHa, settings.gTaniPer};
    host.settings.workFolder = GetAliasPath(QStringLiteral("NMRAINI8"));
    // The form is modeless: show() returns at once, and the command discards the returned pointer.
    auto* form = new TFrReadGaldan(*FrmDbm, std::move(host), &main);
    form->show();
    return form;
}

void addGaldanImportServices(MainWindowServices& services) {
    CommandRegister& commands = services.commands ? *services.commands : programCommands();
    commands.add(QStringLiteral("MnReadGaldanClick"), [](const CommandContext& ctx) { MnReadGaldanClick(*ctx.main); });
}

void registerLegacyCommands() {
    estimateCommands().add(QStringLiteral("N11Click"), [](TFrmMis& w, const QString&) { N11Click(w); });
    estimateCommands().add(QStringLiteral("N15Click"), [](TFrmMis& w, const QString&) { N15Click(w); });
}

}  // namespace nm
