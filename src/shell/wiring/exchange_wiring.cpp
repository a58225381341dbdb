// The data exchange commands of the estimate window; see exchange_wiring.h.
#include "shell/wiring/exchange_wiring.h"

#include "app/calc/totals/koji_check.h"
#include "app/data_module.h"
#include "app/exchange/export_catalogues.h"
#include "editor/files/save_commands.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "editor/lines/editor_undo.h"
#include "exchange/detail_import_dialog.h"
#include "exchange/estimate_export_dialog.h"
#include "exchange/mail_choice_dialog.h"
#include "platform/settings/registry_settings.h"
#include "shell/window/main_window.h"
#include "shell/wiring/summary_export_wiring.h"

#include <QLabel>
#include <QLineEdit>

namespace nm {

namespace {

// The text a cover box of the window shows.
QString boxText(TFrmMis& w, const char* name) {
    // A line edit gives its text as is, a label its trimmed text; a name matching neither gives an
    // empty string.
    const QString n = QString::fromLatin1(name);
    if (auto* e = w.findChild<QLineEdit*>(n)) return e->text();
    if (auto* l = w.findChild<QLabel*>(n)) return l->text().trimmed();
    return {};
}

}  // namespace

ShownHeaderTexts shownHeaderTextsOf(TFrmMis& w) {
    // The braced list fills ShownHeaderTexts by position, so these ten box names must stay in the
    // order of its members.
    return {boxText(w, "EditTeiNengou"), boxText(w, "EditTeiYY"),   boxText(w, "EditTeiMM"),
            boxText(w, "EditTeiDD"),     boxText(w, "EditTanHa"),   boxText(w, "EditJMei"),
            boxText(w, "EditZei"),       boxText(w, "EditHaName"),  boxText(w, "DbSyaMei"),
            boxText(w, "EditTankaMei")};
}

EstimateExportSource exportSourceOf(TFrmMis& w) {
    EstimateExportSource source;
    source.dbm = FrmDbm;
    source.misNo = w.Name();
    // fMisNo2 is read only when the header table is open and has a record; otherwise misNo2 keeps
    // its default.
    if (w.TblKen.Active() && !w.TblKen.IsEmpty()) source.misNo2 = w.TblKen.FieldByName("fMisNo2").AsString();
    source.settingsPath = GetAliasPath(QStringLiteral("NMRAINI8")) + QStringLiteral("ExpMei50.dat");
    // The expense captions of the settings replace the declared labels, as
    // the window's own titles show them.
    const LabelOf labelOf = [&w](const QString& field) -> QString {
        // Only the eight expense fields get a label, matched without regard to case; any other
        // field gets an empty string.
        for (const char* f : {"fEKei1", "fEKei2", "fEKei3", "fEKei4", "fEGen1", "fEGen2", "fEGen3", "fEGen4"})
            if (field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return w.fieldLabel(field);
        return {};
    };
    source.detailCatalogue = detailCatalogue(labelOf);
    QStringList gridFields;
    // A window without a detail grid hands an empty field list to firstDetailChoice.
    if (w.DBGrd1)
        for (const TColumn& c : w.DBGrd1->Columns()) gridFields << c.FieldName;
    source.firstDetailChoice = firstDetailChoice(gridFields, labelOf);
    source.shown = shownHeaderTextsOf(w);
    TFrmMis* window = &w;
    source.itemsChanged = [window] {
        if (window->TblKbn.Active()) window->TblKbn.Refresh();
    };
    source.showProgress = [window](const QString& text) {
        // Progress text reaches the main window only when the estimate window's top-level window
        // is a TFrmMain; otherwise it is dropped.
        if (auto* main = qobject_cast<TFrmMain*>(window->window())) main->setExportProgress(text);
    };
    return source;
}

void MnExpClick(TFrmMis& w) {
    postPendingEdits(w);
    // A true result from the totals check ends the command before any dialog is built, after the
    // edits were already posted.
    if (CheckKoujiGoukei(*FrmDbm, w.Name())) return;
    TFrmExp dialog(exportSourceOf(w), {}, &w);
    dialog.OwnerSW = 0;
    dialog.InOutStrGrd(1);
    dialog.exec();
}

void Send1Click(TFrmMis& w, const std::function<int(QWidget*)>& askChoice) {
    // The export dialog in mail mode: its settings are read, never written.
    TFrmExp dialog(exportSourceOf(w), {}, &w);
    // Mail mode is set before the choice, so both mail paths run the dialog with OwnerSW 1.
    dialog.OwnerSW = 1;
    const int choice = askChoice ? askChoice(&w) : AskMailChoiceWithDialog(&w, 1);
    // A negative choice ends the command: nothing is sent and no edits are posted.
    if (choice < 0) return;
    dialog.MailChoice = choice;
    if (choice == 1) {
        // The subject alone: the dialog is never shown.
        dialog.BtnMailClick();
        return;
    }
    // Edits are posted only once the settings path is chosen, just before the settings are entered
    // and the dialog shown.
    postPendingEdits(w);
    dialog.enterMailSettings();
    dialog.exec();
}

void MnInpMeiClick(TFrmMis& w, const std::function<QString(QWidget*)>& askFile) {
    DetailImportTarget target;
    target.dbm = FrmDbm;
    target.misNo = w.Name();
    target.kouNo = w.ShownItem();
    // Imported lines are numbered after the existing ones: with 12 detail lines the first imported
    // line gets 13.
    target.firstGyoNo = w.TblMei.RecordCount() + 1;
    const auto* main = qobject_cast<const TFrmMain*>(w.window());
    // The main window's gKakeKu is used when the estimate window sits in a TFrmMain; otherwise the
    // registry's KakeKu.
    target.kakeKu = main ? main->gKakeKu : RegSettings::KakeKu();
    target.settingsPath = GetAliasPath(QStringLiteral("NMRAINI8")) + QStringLiteral("meiload.dat");
    target.catalogue = importCatalogue();
    TFrmMis* window = &w;
    // The undo snapshot is taken just before the import writes, so the whole import can be undone
    // in one step, and a completed write sets SaveFlg.
    target.beforeWrite = [window] { TakeUndoSnapshot(*window); };
    target.afterWrite = [window] { window->state().SaveFlg = true; };
    TFrInpMei dialog(target, askFile, &w);
    // The file is asked for before the dialog appears.
    dialog.BtFile1Click();
    // Only an accepted dialog shows the construction item again, so imported lines appear in the
    // grid.
    if (dialog.exec() == QDialog::Accepted) w.SetMeisai(target.kouNo);
}

void registerExchangeCommands() {
    estimateCommands().add(QStringLiteral("MnExpClick"), [](TFrmMis& w, const QString&) { MnExpClick(w); });
    estimateCommands().add(QStringLiteral("Send1Click"), [](TFrmMis& w, const QString&) { Send1Click(w); });
    estimateCommands().add(QStringLiteral("MnInpMeiClick"), [](TFrmMis& w, const QString&) { MnInpMeiClick(w); });
    // The summary export commands are registered in the same call.
    registerSummaryExportCommands();
}

}  // namespace nm
