// The options dialog as the user meets it: what it shows on a fresh data
// folder with an empty registry, the refusals of OK with the focus on the
// field, what OK stores and refreshes, and Cancel leaving every store alone.
#include "app/options/options_listeners.h"
#include "app/options_data_fixture.h"
#include "editor/window/grid_layout.h"
#include "editor/window/estimate_commands.h"
#include "masters/grid/era_form.h"
#include "masters/overwrite_fields_dialog.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/registry_settings.h"
#include "shell/window/main_window.h"
#include "shell/options/colour_shape.h"
#include "shell/options/options_dialog.h"
#include "shell/settings_globals.h"
#include "shell/window/command_register.h"
#include "shell/wiring/master_editor_wiring.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace nm {
namespace {

// Registry key checked for absence to show that a refused OK or a Cancel wrote nothing to the
// registry; the scratch registry starts without it.
const QString kRegValues = "Software\\QUARVEL Software\\NMRA\\8.0";

// Built on the data-module scratch fixture, which supplies dbm, the scratch folders, the message
// recorder and the settings-row helpers used below.
class OptionsDialog : public test::DataModuleScratch {
protected:
    // Types into an edit as the user does: focus, select all, keys; Japanese
    // text arrives from the input method as a committed string.
    static void type(QLineEdit* edit, const QString& text) {
        // Focus, select all and Delete clear the old text first, so the typed text replaces it; an
        // empty `text` leaves the field empty.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        bool ascii = true;
        // The whole string counts as ASCII only if every character is below 0x80; a single
        // non-ASCII character sends all of it as one input-method commit instead of key clicks.
        for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(edit, text);
            return;
        }
        // A commit string inserts the text in one step, the way a finished conversion from the
        // input method does.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(edit, &commit);
    }
    // The settings row as an older version may have left it: every column
    // null but the item master.
    void nullSettingsRow() {
        // Emptying the table first leaves exactly one row, in which only fHikCD is set and every
        // other column stays null.
        dbm->TblDrv.EmptyTable();
        dbm->TblDrv.Append();
        dbm->TblDrv.FieldByName("fHikCD").SetValue(1);
        dbm->TblDrv.Post();
    }
    // Every column of the settings row, to see that nothing was stored.
    QVariantList settingsRow() {
        // Moves to the first row and collects every field value in column order, so whole-row
        // snapshots can be compared before and after.
        QVariantList values;
        dbm->TblDrv.First();
        for (db::Field* field : dbm->TblDrv.Fields()) values << field->Value();
        return values;
    }
    static void showAndActivate(QWidget& w) {
        w.show();
        // The dialog is made the active window and waited for, so that focus changes and key
        // clicks reach it; the ASSERT inside returns from this helper only.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    static void click(QButtonGroup* group, int id) { QTest::mouseClick(group->button(id), Qt::LeftButton); }
    // A copy of the master folder elsewhere, for a change of master folder.
    QString copyOfMasters() {
        // Copies only the plain files of the master folder, not subfolders; the returned path ends
        // with "/".
        const QString folder = scratch.path() + "/other-masters/";
        QDir().mkpath(folder);
        for (const QString& f : QDir(mastersDir()).entryList(QDir::Files))
            QFile::copy(mastersDir() + f, folder + f);
        return folder;
    }
};

TEST_F(OptionsDialog, OpensWithTheDefaultsOfAnEmptyRegistryAndANullSettingsRow) {
    // The null row is written before the dialog is built, since the dialog reads the row when it
    // is constructed.
    nullSettingsRow();
    TFrmDrv dlg(*dbm, nullptr);
    EXPECT_EQ(dlg.windowTitle(), "初期設定");
    QStringList pages;
    for (int i = 0; i < dlg.PageControl1->count(); ++i) pages << dlg.PageControl1->tabText(i);
    EXPECT_EQ(pages, QStringList({"ドライブ", "システム・表紙", "明細入力", "経費", "表示", "レポート"}));

    // Registry values.
    EXPECT_EQ(dlg.EdHyodai[0]->text(), "御見積書");
    EXPECT_EQ(dlg.EdHyodai[1]->text(), "御請求書");
    EXPECT_EQ(dlg.EdHyodai[2]->text(), "");
    EXPECT_EQ(dlg.EdMemo[0]->text(), "メモ1");
    EXPECT_EQ(dlg.EdMemo[1]->text(), "メモ2");
    EXPECT_EQ(dlg.EdHyoMax->text(), "0");
    EXPECT_EQ(dlg.EdSum->text(), "");
    EXPECT_EQ(dlg.cKakeKu->currentText(), "常に選択");
    EXPECT_EQ(dlg.rTaniPer->checkedId(), 1);
    EXPECT_EQ(dlg.rFName->checkedId(), 0);
    EXPECT_FALSE(dlg.CbDirect->isChecked());
    EXPECT_TRUE(dlg.CbHin1->isChecked());
    EXPECT_EQ(dlg.cbSize2->currentText(), "9");
    EXPECT_EQ(dlg.ShGBack->colour(), QColor(0, 128, 128));
    EXPECT_EQ(dlg.ShgyoB->colour(), QColor(128, 0, 0));

    // Null columns of the row show their preset items.
    EXPECT_EQ(dlg.rZHasu->checkedId(), 0);
    EXPECT_EQ(dlg.rZSyori->checkedId(), 0);
    EXPECT_EQ(dlg.rJyun->checkedId(), 1);
    EXPECT_EQ(dlg.rKouRen->checkedId(), 0);
    EXPECT_EQ(dlg.rTaniMd->checkedId(), 1);
    EXPECT_EQ(dlg.rYusen->checkedId(), 0);
    EXPECT_EQ(dlg.cSuSyo->currentText(), "3");
    EXPECT_EQ(dlg.cTanSyo->currentText(), "1");
    for (QComboBox* combo : dlg.ComboT) EXPECT_EQ(combo->currentText(), "初期設定");
    // The rounding combos differ in length: the sixth has 8 items, the first 3.
    EXPECT_EQ(dlg.ComboT[5]->count(), 8);
    EXPECT_EQ(dlg.ComboT[0]->count(), 3);
    EXPECT_EQ(dlg.CbMeiPat->itemText(0), "見積書（通常）");
    EXPECT_EQ(dlg.CbMeiPat->itemText(1), "ユーザーパターン1");
    EXPECT_EQ(dlg.shAuto->colour(), QColor(255, 0, 0));
    EXPECT_EQ(dlg.Combo2->currentText(), "9");
    // An empty calendar kind becomes "R" at once: Reiwa is shown.
    EXPECT_EQ(dlg.row().text("fRekiKu"), "R");
    // The dialog writes "R" into the working row on opening, so the row is already changed before
    // the user touches anything.
    EXPECT_TRUE(dlg.row().changed("fRekiKu"));
    EXPECT_EQ(dlg.CbGengo1->itemText(0), "西暦");
    EXPECT_EQ(dlg.CbGengo1->currentText(), "令和");

    // Folders and report files of NM101.ini.
    EXPECT_EQ(dlg.eMstDir->text(), mastersDir());
    // The estimate folder defaults to "Estimates/" under the data folder, and OldDir keeps that
    // value to compare against later.
    EXPECT_EQ(dlg.eDatDir->text(), dataDir() + "Estimates/");
    EXPECT_EQ(dlg.OldDir, dataDir() + "Estimates/");
    for (QLineEdit* slot : dlg.ePPat) EXPECT_EQ(slot->text(), "");
    EXPECT_FALSE(dlg.Button7->isEnabled());  // no detail column settings registered
}

TEST_F(OptionsDialog, StoredFontsAndSizesOutsideTheListsFallBack) {
    RegSettings::SetHinFont("No Such Font At All");
    RegSettings::SetHinFSize(17);
    RegSettings::SetKenFSize(12);
    setDrv("fFSize", 40);
    TFrmDrv dlg(*dbm, nullptr);
    // A font name not in the list falls back to the dialog's own font family, and size 17 to "9",
    // while the listed size 12 is kept.
    EXPECT_EQ(dlg.cbFont2->currentText(), QFontInfo(dlg.font()).family());
    EXPECT_EQ(dlg.cbSize2->currentText(), "9");
    EXPECT_EQ(dlg.CbKenSize->currentText(), "12");
    EXPECT_EQ(dlg.Combo2->currentText(), "9");  // the dialog's own size
}

TEST_F(OptionsDialog, OkIsRefusedWithTheMessageAndTheFocusOnTheField) {
    // An empty folder, so the first case's master folder has no customer master file to find.
    const QString empty = scratch.path() + "/empty/";
    QDir().mkpath(empty);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QString>> typed;  // edit name, text
        QString message;
        const char* focus;  // "" keeps the focus where it was
    };
    // Expense codes are allowed from 1001 to 90999: 1000 is refused at the start field, 91000 at
    // the end field, start above end focuses the start, and a lone start or lone end focuses the
    // missing partner.
    const std::vector<Case> cases = {
        {"master folder without customers", {{"eMstDir", empty}},
         "提出先ﾏｽﾀが見つかりません。ﾏｽﾀのあるﾌｫﾙﾀﾞを指定してください。'" + empty + "M8TIS.DB'", ""},
        {"start below the codes", {{"DBunS1", "1000"}, {"DBunE1", "1500"}},
         "\r\n経費ｺｰﾄﾞは 1001 から 90999 の値が許されます", "DBunS1"},
        {"end above the codes", {{"DBunS3", "2000"}, {"DBunE3", "91000"}},
         "\r\n経費ｺｰﾄﾞは 1001 から 90999 の値が許されます", "DBunE3"},
        {"start above end", {{"DBunS1", "1500"}, {"DBunE1", "1400"}}, "\r\nｺｰﾄﾞ範囲指定の誤り", "DBunS1"},
        {"start without end", {{"DBunS2", "1500"}}, "\r\n終了ｺｰﾄﾞを入力してください", "DBunE2"},
        {"end without start", {{"DBunE10", "1500"}}, "\r\n開始ｺｰﾄﾞを入力してください", "DBunS10"},
    };
    // The snapshot is taken once; every case must leave the row exactly like this.
    nullSettingsRow();
    const QVariantList stored = settingsRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the shown texts compare against this case's single message.
        recorder.clear();
        TFrmDrv dlg(*dbm, nullptr);
        showAndActivate(dlg);
        for (const auto& [name, text] : c.typed) type(dlg.findChild<QLineEdit*>(name), text);
        // Button2 acts as OK here; the accepted test below clicks the same button.
        QTest::mouseClick(dlg.Button2, Qt::LeftButton);

        // Each refusal shows exactly one warning and beeps once, and the dialog stays open.
        ASSERT_EQ(recorder.texts(), QStringList({c.message}));
        EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(recorder.beeps, 1);
        EXPECT_TRUE(dlg.isVisible());
        const QString page = dlg.PageControl1->tabText(dlg.PageControl1->currentIndex());
        // A case with a focus field must also switch to the expense page; the master folder case,
        // with no focus field, must not be on that page.
        if (*c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), dlg.findChild<QWidget*>(c.focus));
            EXPECT_EQ(page, "経費");
        } else {
            EXPECT_NE(page, "経費");
        }
        // Nothing was stored.
        EXPECT_EQ(settingsRow(), stored);
        EXPECT_FALSE(Registry::KeyExists(kRegValues));
        // The ini's master folder path still points at the original masters folder.
        EXPECT_EQ(IniFile(IniFilePath()).ReadString("Path", "AliasTbl", {}), mastersDir());
        // Closed before the next case builds a fresh dialog on the same row.
        dlg.reject();
    }
}

TEST_F(OptionsDialog, OkStoresTheRowTheRegistryTheIniRefreshesAndReconnectsTheMasters) {
    // Records each callback so the test can see one apply and the order of closing and reopening
    // the masters.
    struct Listener : OptionsListener {
        void optionsApplied(const AppliedOptions& o) override { applied.push_back(o); }
        void mastersClosing() override { events << "closing"; }
        void mastersReopened() override { events << "reopened"; }
        std::vector<AppliedOptions> applied;
        QStringList events;
    } listener;
    addOptionsListener(&listener);

    nullSettingsRow();
    TFrmMain main;
    // Set to 0 first, so the 3 checked afterward shows the global was refreshed from the row's
    // preset.
    gSuSyo = 0;
    gMeiCopyFlg = true;  // the clipboard flag survives
    const QString masters = copyOfMasters();
    const QString estimates = scratch.path() + "/estimates";
    QDir().mkpath(estimates);

    // Built with the main window as parent so OK can refresh the main window's preferences checked
    // below.
    TFrmDrv dlg(*dbm, &main, &main);
    showAndActivate(dlg);
    // The edit gets the path without its last character; the ini later holds it with the "/" back
    // on.
    type(dlg.eMstDir, masters.chopped(1));  // the trailing delimiter is added
    type(dlg.eDatDir, estimates);
    // Button id 2 is stored as "3" in fZHasu, the id plus one.
    click(dlg.rZHasu, 2);
    type(dlg.DBEdit7, "10");
    type(dlg.DBunS[0], "1001");
    type(dlg.DBunE[0], "1001");
    type(dlg.DBunS[11], "5");  // range 12 with a start only is stored as entered
    type(dlg.DBunMei[0], "運搬費");
    type(dlg.EdHyodai[0], "見積書");
    // An emptied table-count field is stored in the registry as 0.
    type(dlg.EdHyoMax, "");
    // Index 2 reaches the registry, main.gKakeKu and status panel 3 as 2.
    dlg.cKakeKu->setCurrentIndex(2);
    click(dlg.rTaniPer, 0);
    // Report slot index 2 is written under ini key "3".
    type(dlg.ePPat[2], "標準見積");
    dlg.MeiColor[4] = QColor(255, 255, 255);  // white text of "5 小計"
    QTest::mouseClick(dlg.Button2, Qt::LeftButton);

    // Any messages shown are joined into the failure text to explain a refused OK.
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << recorder.texts().join("|").toStdString();
    EXPECT_TRUE(recorder.shown.empty());

    // The settings row, completed.
    EXPECT_EQ(drv("fZHasu").toString(), "3");
    EXPECT_EQ(drv("fZRitsu").toInt(), 10);
    EXPECT_EQ(drv("fBunS1").toInt(), 1001);
    EXPECT_EQ(drv("fBunS12").toInt(), 5);
    EXPECT_TRUE(drv("fBunE12").isNull());
    EXPECT_EQ(drv("fBunMei1").toString(), "運搬費");
    // Untouched null columns are stored with the presets the dialog showed, e.g. fSuSyo "3"; fJyun
    // stays null although its group showed a checked button.
    EXPECT_EQ(drv("fTanSyo").toString(), "1");
    EXPECT_EQ(drv("fSuSyo").toString(), "3");
    EXPECT_EQ(drv("fKouRen").toString(), "2");
    EXPECT_EQ(drv("fRekiKu").toString(), "R");
    // fWa is stored as 0 for the preset "R" calendar kind.
    EXPECT_EQ(drv("fWa").toInt(), 0);
    // The white text colour of the fifth line kind is stored as null in fMCol5, while fMCol4 gets
    // a value.
    EXPECT_TRUE(drv("fMCol5").isNull());
    EXPECT_FALSE(drv("fMCol4").isNull());
    EXPECT_TRUE(drv("fJyun").isNull());

    // Registry and ini file.
    EXPECT_EQ(RegSettings::Hyodai1Str(), "見積書");
    // Values the user left alone are written too, with their defaults.
    EXPECT_EQ(RegSettings::Hyodai2Str(), "御請求書");
    EXPECT_EQ(RegSettings::KakeKu(), 2);
    EXPECT_EQ(RegSettings::TaniPer(), 0);
    EXPECT_EQ(RegSettings::HyoMaxCnt(), 0);
    EXPECT_EQ(RegSettings::Memo1Str(), "メモ1");
    const IniFile ini(IniFilePath());
    EXPECT_EQ(ini.ReadString("Path", "AliasTbl", {}), masters);
    // The estimate folder is stored with a trailing "/" added.
    EXPECT_EQ(ini.ReadString("Path", "DatDir", {}), estimates + "/");
    EXPECT_EQ(ini.ReadString("ReportFiles", "3", {}), "標準見積");

    // Globals, the main window's preferences and the open windows.
    EXPECT_EQ(gSuSyo, 3);
    EXPECT_TRUE(gMeiCopyFlg);
    EXPECT_EQ(main.gKakeKu, 2);
    EXPECT_EQ(main.gTaniPer, 0);
    // The status panel shows the new choice, containing "2".
    EXPECT_TRUE(main.statusPanel(3)->text().contains("2"));
    ASSERT_EQ(listener.applied.size(), 1u);
    EXPECT_EQ(listener.applied[0].expenseCaptions[0], "運搬費");
    // The second cost caption keeps its default text, since only the first expense name was typed.
    EXPECT_EQ(listener.applied[0].expenseCostCaptions[1], "その他２原価");
    EXPECT_EQ(listener.events, QStringList({"closing", "reopened"}));

    // The masters are on the new folder; the current directory follows the
    // new estimate folder.
    EXPECT_EQ(dbm->GetAliasPath("NMRATBL8"), masters);
    EXPECT_TRUE(dbm->TblHsy.Active());
    EXPECT_EQ(QDir::currentPath(), estimates);
    // The listener and the global are shared state, so they are put back for later tests.
    removeOptionsListener(&listener);
    gMeiCopyFlg = false;
}

TEST_F(OptionsDialog, CancelLeavesTheRowTheStoresAndTheGlobalsAsTheyWere) {
    nullSettingsRow();
    const QVariantList stored = settingsRow();
    // Set to 7 so that any refresh on Cancel would show up.
    gSuSyo = 7;
    const QString before = QDir::currentPath();
    const QString estimates = scratch.path() + "/estimates";
    QDir().mkpath(estimates);
    {
        TFrmDrv dlg(*dbm, nullptr);
        showAndActivate(dlg);
        click(dlg.rZHasu, 2);
        click(dlg.rKinHa, 1);
        type(dlg.DBunS[0], "1001");
        type(dlg.EdHyodai[0], "見積書");
        type(dlg.eDatDir, estimates);
        dlg.cKakeKu->setCurrentIndex(3);
        // Confirms the edits did reach the working row before Cancel is pressed.
        EXPECT_TRUE(dlg.row().modified());
        // Button1 acts as Cancel and must reject the dialog.
        QTest::mouseClick(dlg.Button1, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(settingsRow(), stored);
    EXPECT_FALSE(Registry::KeyExists(kRegValues));
    EXPECT_EQ(IniFile(IniFilePath()).ReadString("Path", "DatDir", {}), dataDir() + "Estimates/");
    EXPECT_EQ(gSuSyo, 7);
    // The current directory stays put and the masters keep their original folder.
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_EQ(dbm->GetAliasPath("NMRATBL8"), mastersDir());
}

TEST_F(OptionsDialog, KeysThatAFieldRefusesBeep) {
    TFrmDrv dlg(*dbm, nullptr);
    showAndActivate(dlg);
    dlg.PageControl1->setCurrentIndex(1);
    // "+" and "-" are refused, one beep each: the text becomes "10" and the count 2.
    type(dlg.DBEdit7, "1+0-");
    EXPECT_EQ(dlg.DBEdit7->text(), "10");
    EXPECT_EQ(recorder.beeps, 2);
    // Only "a" is refused, raising the beep count to 3 and leaving "12".
    type(dlg.EdHyoMax, "1a2");
    EXPECT_EQ(dlg.EdHyoMax->text(), "12");
    EXPECT_EQ(recorder.beeps, 3);
    type(dlg.DBEdit7, "");  // an emptied number column is null again
    // Clearing the number field makes the column null rather than 0.
    EXPECT_TRUE(dlg.row().isNull("fZRitsu"));
}

TEST_F(OptionsDialog, EraChoiceSetsTheDefaultCalendar) {
    TFrmDrv dlg(*dbm, nullptr);
    dlg.CbGengo1->setCurrentIndex(0);
    // Index 0 is the western calendar: the kind becomes "0", the era name empty, fWa 0 and the
    // label blank.
    dlg.CbGengo1Change();
    EXPECT_EQ(dlg.row().text("fRekiKu"), "0");
    EXPECT_EQ(dlg.row().text("fNengo"), "");
    EXPECT_EQ(dlg.row().integer("fWa", -1), 0);
    EXPECT_EQ(dlg.LbGengo1->text(), "");

    dlg.CbGengo1->setCurrentIndex(dlg.CbGengo1->findText("平成"));
    dlg.CbGengo1Change();
    // Choosing an era by its name sets kind "H", copies the name into the era field and shows the
    // era's first year as 1989 in the label.
    EXPECT_EQ(dlg.row().text("fRekiKu"), "H");
    EXPECT_EQ(dlg.row().text("fNengo"), "平成");
    EXPECT_EQ(dlg.LbGengo1->text(), "平成1年＝1989年");
    EXPECT_EQ(dlg.DBEdit1->text(), "平成");
}

TEST_F(OptionsDialog, LineKindColoursAndPriceRoundingFollowTheControls) {
    setDrv("fMBold3", true);
    // The stored colour's low byte is red: 0x0000FF is shown as QColor(255, 0, 0).
    setDrv("fMBCol3", 0x0000FF);  // red background
    TFrmDrv dlg(*dbm, nullptr);
    showAndActivate(dlg);
    dlg.PageControl1->setCurrentIndex(4);
    // Row 2 is the third line kind, which reads fMBold3 and fMBCol3 and writes MeiBold[2].
    dlg.List1->setCurrentRow(2);
    EXPECT_TRUE(dlg.cBold->isChecked());
    EXPECT_EQ(dlg.ShCol2->colour(), QColor(255, 0, 0));
    // Unchecking the box clears the working bold flag of that kind at once.
    dlg.cBold->click();
    EXPECT_FALSE(dlg.MeiBold[2]);

    dlg.ComboT[3]->setCurrentIndex(4);
    // With index 4 chosen for the fourth combo, the working rounding value of slot 3 becomes 0.
    dlg.Button8Click();
    EXPECT_EQ(dlg.currentWorkingValues().tHasu[3], 0);

    dlg.RbMei2->setChecked(true);
    // The pattern combo is enabled only while RbMei1 is checked.
    EXPECT_FALSE(dlg.CbMeiPat->isEnabled());
    dlg.RbMei1->setChecked(true);
    EXPECT_TRUE(dlg.CbMeiPat->isEnabled());
}

TEST_F(OptionsDialog, OwnCompanyNameFollowsTheCode) {
    // A company row with code 3 lets the dialog show its name as soon as it is built from fSyaCD.
    appendRow(mastersDir(), "M10SYA.db", {{"fCD", 3}, {"fMei1", "東和設備"}});
    setDrv("fSyaCD", 3);
    TFrmDrv dlg(*dbm, nullptr);
    EXPECT_EQ(dlg.EdSyaMei->text(), "東和設備");
    showAndActivate(dlg);
    dlg.PageControl1->setCurrentIndex(1);
    type(dlg.DbSyaCD, "4");
    // Code 4 has no company row, so leaving the field empties the name.
    dlg.DbSyaCDExit();
    EXPECT_EQ(dlg.EdSyaMei->text(), "");
}

TEST_F(OptionsDialog, DetailColumnSettingsGetThePrintKindAndRenameAUserPattern) {
    std::vector<std::pair<int, QString>> calls;
    OptionsDialogServices services;
    // Records each call's print kind and pattern name, and answers with a new name as if the user
    // renamed it.
    services.editDetailColumns = [&](QWidget*, int kind, const QString& name) -> std::optional<QString> {
        calls.emplace_back(kind, name);
        return QStringLiteral("現場用");
    };
    TFrmDrv dlg(*dbm, nullptr, nullptr, services);
    // Item 2 is the second user pattern: it is passed with kind 12 and its new name replaces the
    // item text and patterns[1], the item index minus one; item 0 and the RbMei2 and RbMei3
    // choices pass kinds 1, 2 and 4 with no name.
    dlg.CbMeiPat->setCurrentIndex(2);
    dlg.Button7Click();
    EXPECT_EQ(dlg.CbMeiPat->itemText(2), "現場用");
    EXPECT_EQ(dlg.currentWorkingValues().patterns[1], "現場用");
    dlg.CbMeiPat->setCurrentIndex(0);
    dlg.Button7Click();
    dlg.RbMei2->setChecked(true);
    dlg.Button7Click();
    dlg.RbMei3->setChecked(true);
    dlg.Button7Click();
    EXPECT_EQ(calls, (std::vector<std::pair<int, QString>>{{12, "ユーザーパターン2"}, {1, ""}, {2, ""}, {4, ""}}));
}

TEST_F(OptionsDialog, OverwriteProtectedFieldsAreStoredOnOkAndProtectTheirFields) {
    dbm->TblDrv.First();
    dbm->TblDrv.Edit();
    // The row starts with two protected fields; only "URL" is read back as the first offered
    // entry.
    dbm->TblDrv.FieldByName("fOffHin").SetAsString("fURL,fOldField");
    dbm->TblDrv.Post();
    TFrmMain main;
    OptionsDialogServices services;
    services.editOverwriteFields = editOverwriteFields;
    TFrmDrv dlg(*dbm, &main, &main, services);
    showAndActivate(dlg);
    ASSERT_TRUE(dlg.BtMIni3->isEnabled());
    QStringList offered;
    // Runs once the field dialog's modal loop is running, finds the visible TFrMIni3 and drives
    // it.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFrMIni3*>(top); d && d->isVisible()) {
                offered << d->StrGrd2->item(0, 0)->text();
                for (int row : {2, 2, 1}) {  // "数量" twice, "品名"
                    d->StrGrd1->setCurrentCell(row, 0);
                    d->BtSelHinClick();
                }
                d->BtnOk->click();
            }
    });
    // Blocks until the field dialog is closed by the queued clicks.
    dlg.BtMIni3Click();
    EXPECT_EQ(offered, QStringList{"URL"});
    QTest::mouseClick(dlg.Button2, Qt::LeftButton);
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << recorder.texts().join("|").toStdString();
    // The item chosen twice is stored once, and its two fields are quoted together as one entry.
    const QString stored = "fURL,\"fMSu,fGSu\",fMei";
    EXPECT_EQ(drv("fOffHin").toString(), stored);
    EXPECT_EQ(main.gOffHin, stored);
    // A re-typed code on an entered line keeps exactly these fields.
    struct Case {
        const char* field;
        bool kept;
    };
    // With this list, only the fields named in it report true from CheckJyogaiHin.
    for (const Case c : {Case{"fMSu", true}, Case{"fGSu", true}, Case{"fMei", true}, Case{"fURL", true},
                         Case{"fMTan", false}, Case{"fTani", false}})
        EXPECT_EQ(CheckJyogaiHin(true, true, main.gOffHin, c.field), c.kept) << c.field;
}

// "元号(&W)" as the program wires it is enabled; the era button opens its
// editor and reads the eras again after it, so an era registered there can
// be chosen at once.
TEST_F(OptionsDialog, EraButtonOpensTheEraEditorAndReadsTheErasAgain) {
    CommandRegister commands;
    MainWindowServices services;
    services.commands = &commands;
    // A copy of the estimate handlers so the era command registered by the wiring can be removed
    // again at the end.
    const EstimateCommands estimateHandlers = estimateCommands();
    addMasterEditorServices(services);
    TFrmMain main(services);
    // With the master-editor wiring, the era command is enabled.
    EXPECT_TRUE(main.commandEnabled("MnGengo"));

    TFrmDrv dlg(*dbm, &main, &main);
    const int before = dlg.CbGengo1->count();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TFrmRki*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        opened = true;
        // Adds a new era starting in 2030 and closes the editor with Button1.
        form->AppendEra("新元", 2030);
        form->Tbl.FieldByName("fMei2").SetText("X");
        form->Button1->click();
    });
    dlg.BtGengo1->click();
    // Restores the handler table to its state before the wiring was added.
    estimateCommands() = estimateHandlers;
    EXPECT_TRUE(opened);
    ASSERT_EQ(dlg.CbGengo1->count(), before + 1);
    // Index 0 holds the western calendar, so the newest era comes right after it at index 1.
    EXPECT_EQ(dlg.CbGengo1->itemText(1), "新元");  // newest first
}

}  // namespace
}  // namespace nm
