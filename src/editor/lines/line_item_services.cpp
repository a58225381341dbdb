// The estimate window's item-master services and commands; see
// line_item_services.h.
#include "editor/lines/line_item_services.h"

#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/data_module.h"
#include "app/sets/auto_master.h"
#include "app/sets/set_expansion.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/line_host.h"
#include "editor/window/main_window_port.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/lines/item_register_dialog.h"
#include "editortools/lines/labour_rate_dialog.h"
#include "editortools/lines/line_property_dialogs.h"
#include "editortools/recalc/recalc_choices.h"
#include "editortools/lines/set_count_dialog.h"
#include "platform/errors.h"
#include "platform/settings/registry_settings.h"
#include "platform/web_page.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace nm {

namespace {

// Codes below this value get the short property dialog TFrMeiEd2 in MnMEditClick; codes equal to
// or above it get TFrMeiEd1 with the kind name and the labour-rate edit mode.
constexpr int kFirstDetailCode = 1000;

// A single file-level flag for every window: while one expansion runs, any other call of
// ExpandSetInWindow, from this window or another, is refused until Guard's destructor clears it.
bool expanding = false;

// A window without an item of that name answers false, so a missing item counts as unticked.
bool menuChecked(LineHost& w, const char* item) {
    QAction* a = w.menuItem(QLatin1String(item));
    return a && a->isChecked();
}

// Only a line in Browse state is put into Edit through the data source; a line already being
// inserted or edited keeps its state and its unposted values.
void putInEditState(LineHost& w) {
    if (w.TblMei.State() == db::DataSetState::Browse) w.DsrMei.Edit();
}

}  // namespace

// ---------------------------------------------------------------------------
// Set items

void ExpandSetInWindow(LineHost& w, double count) {
    // The check comes before Guard is built, so a refused nested call leaves the flag, the cursor
    // and the grid as the running expansion set them.
    if (expanding) throw Error(QStringLiteral("\r\nｾｯﾄ品番の子品番にｾｯﾄ品番は使えません。"));
    TFrmDbm& d = DataModule();
    // The destructor undoes the three steps in reverse order on every exit, including an exception
    // from the expansion, so the wait cursor, the disabled grid and the flag never stay behind.
    struct Guard {
        LineHost& w;
        Guard(LineHost& window) : w(window) {
            expanding = true;
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            w.DsrMei.DisableControls();
        }
        ~Guard() {
            w.DsrMei.EnableControls();
            QApplication::restoreOverrideCursor();
            expanding = false;
        }
    } guard(w);

    // The snapshot is taken before any line changes, so undo returns to the lines as they were
    // before the set was expanded.
    TakeRecalcUndoSnapshot(d, w.Name());
    mainWindowPort().setUndoFlg(true);

    EstimateContext ctx = estimateContextOf(w);
    const int kouNo = w.ShownItem();
    const int setCode = LineCode(w.TblMei.FieldByName(QStringLiteral("fHinCD")));
    // ExpandSetHin returns the line number of the last line it wrote; 0 or less leaves the cursor
    // where SetMeisai puts it. The insert position is InsGyoNo and the rounding comes from the
    // header table.
    const int last = nm::ExpandSetHin(d, ctx, {w.Name(), kouNo, w.state().InsGyoNo}, w.TblMei, setCode, count,
                                      ReadSetRounding(d, w.TblKen));
    // An unposted change to the set line is cancelled, not posted, so the line table's before-post
    // and after-post handlers do not run on it.
    if (w.TblMei.State() != db::DataSetState::Browse) w.TblMei.Cancel();

    w.SetMeisai(kouNo);
    if (last > 0) w.TblMei.Locate(QStringLiteral("fGyoNo"), {last});
    w.DsrMei.Resync();
    mainWindowPort().SetStatusMsg(kHintAfterSetExpansion);
    // With InsGyoNo back at 0, TblMeiAfterPost numbers the next new line at the end of the item
    // instead of at the expansion's position.
    w.state().InsGyoNo = 0;
    // wEditFLG is reset only without table-form input (MnDEdit unticked); with it ticked the flag
    // keeps its value.
    if (!menuChecked(w, "MnDEdit")) w.state().wEditFLG = 0;
    // The backup runs only when the "SaveBackupFile" command is registered, which
    // attachLinePosting does.
    if (w.hasHandler(QStringLiteral("SaveBackupFile"))) w.runHandler(QStringLiteral("SaveBackupFile"), QString());
}

std::optional<double> LineItemServices::AskSetCount(LineHost& window) { return nm::AskSetCount(window.hostWidget()); }

void LineItemServices::ExpandSetHin(LineHost& window, double count) { ExpandSetInWindow(window, count); }

// ---------------------------------------------------------------------------
// Picture and automatic master

void LineItemServices::SetMeiImage(LineHost& w) {
    // The item master is opened on each call; a code that the master lacks leaves the line's
    // picture unchanged.
    db::Table item(DataModule().DbHin, QStringLiteral("M9HINMEI.DB"));
    item.Open();
    if (item.FindKey({LineCode(w.TblMei.FieldByName(QStringLiteral("fHinCD")))})) nm::SetMeiImage(item, w.TblMei);
}

void LineItemServices::AutoMasterMod(LineHost& w) {
    // A header table without a row gives rate 0 instead of reading a field of an empty record.
    const int rate = w.TblKen.IsEmpty() ? 0 : w.TblKen.FieldByName(QStringLiteral("fTRitsu")).AsInteger();
    nm::AutoMasterMod(DataModule(), w.TblMei, rate);
}

// ---------------------------------------------------------------------------
// Labour rates

int SelectKakeKuInWindow(LineHost& w) {
    TFrmDbm& d = DataModule();
    TFrSelKake dialog(w.hostWidget());
    dialog.FormKind = 1;
    dialog.SetKakeValue(d.TblHsy, w.TblMei.FieldByName(QStringLiteral("fHinsyu")).AsInteger(), w.TblMei);
    // Cancel returns 0 before anything is written, so the line keeps its state and values.
    if (dialog.exec() != QDialog::Accepted) return 0;
    // The edit state comes first so the three fields can be written; RecordChanged afterwards lets
    // the grid show them.
    putInEditState(w);
    w.TblMei.FieldByName(QStringLiteral("fKake")).SetAsCurrency(dialog.SelValue);
    w.TblMei.FieldByName(QStringLiteral("fKake1")).SetAsInteger(dialog.SelCD);
    w.TblMei.FieldByName(QStringLiteral("fKaMei0")).SetAsString(dialog.cellText(dialog.selectedRow(), 1));
    w.DsrMei.RecordChanged();
    // The default goes both to the registry and to the running main window, so it holds now and in
    // later sessions.
    if (dialog.CkDef->isChecked()) {
        RegSettings::SetKakeKu(dialog.SelCD);
        mainWindowPort().setKakeKu(dialog.SelCD);
    }
    return dialog.SelCD;
}

int LineItemServices::SelectKakeKu(LineHost& window) { return SelectKakeKuInWindow(window); }

// Unlike SelectKakeKu this writes nothing into any line; it only returns the chosen column, or 0
// on cancel. With kakeValueKind 4 the dialog reads its values from the data module's TblMei4
// instead of the window's line.
int LineItemServices::ChooseFormulaLabourRate(LineHost& w, const LabourRateQuestion& question) {
    TFrmDbm& d = DataModule();
    TFrSelKake dialog(w.hostWidget());
    dialog.FormKind = 1;
    dialog.SetKakeValue(d.TblHsy, question.hinsyu, question.kakeValueKind == 4 ? d.TblMei4 : w.TblMei);
    dialog.LbMsg1->setText(question.message1);
    dialog.LbMsg2->setText(question.message2);
    return dialog.exec() == QDialog::Accepted ? dialog.SelCD : 0;
}

// ---------------------------------------------------------------------------
// Commands

// The main window's "ｵｰﾄﾏｽﾀ" button is pressed, which ticks MnAuto of the
// active window; without a main window the window's tick follows here.
void MnAutoClick(LineHost& w) {
    MainWindowPort& port = mainWindowPort();
    const bool before = port.buttonDown(QStringLiteral("SpAuto"));
    port.runCommand(QStringLiteral("SpAuto"));
    // Comparing with the state before the command shows whether anything toggled the button: e.g.
    // before false and still false afterwards, so the button is put down here and MnAuto is
    // ticked.
    if (port.buttonDown(QStringLiteral("SpAuto")) == before) {
        port.setButtonDown(QStringLiteral("SpAuto"), !before);
        w.setAutoMasterChecked(!before);
    }
}

void MnTouClick(LineHost& w) {
    TFrmHen1 dialog(w.hostWidget(), DataModule(), w.DsrMei);
    dialog.exec();
}

void MnURL1Click(LineHost& w) {
    // An empty line table has no current fURL, so nothing is opened.
    if (w.TblMei.IsEmpty()) return;
    OpenWebPage(w.TblMei.FieldByName(QStringLiteral("fURL")).AsString());
}

// The clicked item has taken its new tick already (a checkable item); its
// twin in the other menu follows, and the grid titles show the protection.
void MnInHinClick(LineHost& w, const QString& sender) {
    QAction* clicked = w.menuItem(sender);
    QAction* main = w.menuItem(QStringLiteral("MnInHin"));
    QAction* popup = w.menuItem(QStringLiteral("MnInHin2"));
    // Without the main menu's item nothing changes, even when the popup's twin exists.
    if (!main) return;
    // When `sender` names no item, the new tick is the opposite of the main item's current one.
    const bool on = clicked ? clicked->isChecked() : !main->isChecked();
    main->setChecked(on);
    if (popup) popup->setChecked(on);
    if (w.hasHandler(QStringLiteral("SetGridTitleColor"))) w.runHandler(QStringLiteral("SetGridTitleColor"), sender);
}

bool MnMEditClick(LineHost& w, const QString& sender) {
    if (w.TblMei.IsEmpty()) return false;
    TFrmDbm& d = DataModule();
    const QString itemName = w.LKouName ? w.LKouName->text() : QString();
    // The TFrMeiEd2 branch always returns false, whether its dialog was confirmed or not.
    if (LineCode(w.TblMei.FieldByName(QStringLiteral("fHinCD"))) < kFirstDetailCode) {
        TFrMeiEd2 dialog(w.hostWidget(), w.DsrMei);
        dialog.EdKomMei->setText(itemName);
        putInEditState(w);
        dialog.exec();
        return false;
    }
    TFrMeiEd1 dialog(w.hostWidget(), w.DsrMei, d);
    if (menuChecked(w, "MnFuEdit")) dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral("　[複合単価編集ﾓｰﾄﾞ]"));
    db::Table kinds(d.DbTbl, QStringLiteral("M7HINCD.DB"));
    kinds.Open();
    // The kind name stays empty when fHinsyu is not in the kind master.
    if (kinds.FindKey({w.TblMei.FieldByName(QStringLiteral("fHinsyu")).AsInteger()}))
        dialog.EdHsyMei->setText(kinds.FieldByName(QStringLiteral("fMei")).AsString());
    dialog.EdKomMei->setText(itemName);
    putInEditState(w);
    // FrMeiEd1 points at the dialog only while it runs; Clear is destroyed before the dialog, on
    // every exit, so the global never refers to a destroyed dialog.
    FrMeiEd1 = &dialog;
    struct Clear {
        ~Clear() { FrMeiEd1 = nullptr; }
    } clear;
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        if (QAction* a = w.menuItem(sender)) a->setProperty("Tag", 1);
    return ok;
}

void installLineItemServices() {
    // A function-local static outlives every window that holds it as its entry services; a second
    // call hands over the same object.
    static LineItemServices services;
    setEntryServices(&services);
    EstimateCommands& c = estimateCommands();
    // Commands that do not use the sender drop it in their lambda.
    c.addOn<LineHost>(QStringLiteral("MnAutoClick"), [](LineHost& w, const QString&) { MnAutoClick(w); });
    c.addOn<LineHost>(QStringLiteral("MnTouClick"), [](LineHost& w, const QString&) { MnTouClick(w); });
    c.addOn<LineHost>(QStringLiteral("MnURL1Click"), [](LineHost& w, const QString&) { MnURL1Click(w); });
    c.addOn<LineHost>(QStringLiteral("MnInHinClick"), [](LineHost& w, const QString& s) { MnInHinClick(w, s); });
    c.addOn<LineHost>(QStringLiteral("MnMEditClick"), [](LineHost& w, const QString& s) { MnMEditClick(w, s); });
}

}  // namespace nm
