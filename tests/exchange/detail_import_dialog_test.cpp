// TFrInpMei: the field map, the preview of the chosen file, and "入力" with
// its checks, the settings file and the import.
#include "app/calc/calc_master_fixture.h"
#include "app/exchange/export_catalogues.h"
#include "controls/sanumedit.h"
#include "exchange/detail_import_dialog.h"
#include "exchange/exchange_dialog_parts.h"
#include "platform/cp932.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Each dialog built by this fixture uses the calc master data with a header in place.
class ImportDialog : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        addHeader();
    }

    // The target is item kMisNo, subdivision 0, with new lines numbered from 1 and settings kept
    // in meiload.dat in the scratch directory. The two callbacks count calls, so a test can tell
    // whether the import reached its writing step. The file-choice callback returns chosen, so an
    // empty chosen acts as a cancelled choice.
    std::unique_ptr<TFrInpMei> dialog() {
        DetailImportTarget t;
        t.dbm = dbm.get();
        t.misNo = kMisNo;
        t.kouNo = 0;
        t.firstGyoNo = 1;
        t.settingsPath = scratch.file("meiload.dat");
        t.catalogue = importCatalogue();
        t.beforeWrite = [this] { ++snapshots; };
        t.afterWrite = [this] { ++shownAgain; };
        return std::make_unique<TFrInpMei>(t, [this](QWidget*) { return chosen; });
    }
    // The field names sit in column 2, which is hidden; -1 means the field is not in the grid.
    int rowOf(TFrInpMei& d, const char* field) {
        for (int r = 0; r < d.InGrd1->rowCount(); ++r)
            if (d.InGrd1->item(r, 2)->text() == field) return r;
        return -1;
    }
    // This counts the whole detail table. The fixture writes no lines of its own, so any line
    // counted came from the import.
    int lines() {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        return t.RecordCount();
    }

    QString chosen;
    int snapshots = 0;
    int shownAgain = 0;
};

// Twelve lines of six values each are written. The preview lists only the first 10, without their
// CRLF, and reports 6 as the item count.
TEST_F(ImportDialog, MapsTheFieldsAndPreviewsTheFile) {
    QByteArray file;
    for (int i = 1; i <= 12; ++i) file += cp932::encode(QStringLiteral("%1,名称%1,1,m,100,備考\r\n").arg(1000 + i));
    scratch.write("in.csv", file);
    chosen = scratch.file("in.csv");
    auto d = dialog();
    QStringList fields;
    for (int r = 0; r < d->InGrd1->rowCount(); ++r) fields << d->InGrd1->item(r, 2)->text();
    // Column 2 lists the 35 import catalogue fields in catalogue order. These rows are the ones
    // the positions in meiload.dat follow.
    EXPECT_EQ(fields.join(' '),
              "fHinCD fHinsyu fHinban fMei fMSu fGSu fTani fKake fMTan fMasTan fMGen fMasGen fMKake1 fMKake2 "
              "fBikou fRitsu1 fRitsu2 fURL fSouTan fDate fMKake3 fMKake4 fMKake5 fTiiki fHokyu fBikou2 fKaMei0 "
              "fKaMei1 fKaMei2 fKaMei3 fKaMei4 fKaMei5 fExpCD1 fExpCD2 fTeiTan");
    EXPECT_TRUE(d->InGrd1->isColumnHidden(2));
    d->BtFile1Click();
    EXPECT_EQ(d->ListBox1->count(), 10);
    EXPECT_EQ(d->ListBox1->item(0)->text(), "1001,名称1001,1,m,100,備考");
    EXPECT_EQ(d->LbMojiCode->text(), "Shift-JIS");
    EXPECT_EQ(d->LSum->text(), "項目数 6");
    EXPECT_EQ(d->LFName->text(), chosen);
}

// With chosen empty the click changes nothing and shows no message. An empty file then brings one
// message and one beep, and the code page is shown as "Unknown", the name of code page 0.
TEST_F(ImportDialog, AnEmptyFileIsToldAndACancelledChoiceChangesNothing) {
    scratch.write("empty.csv", QByteArray());
    auto d = dialog();
    chosen.clear();
    d->BtFile1Click();
    EXPECT_TRUE(d->LFName->text().isEmpty());
    EXPECT_TRUE(recorder.shown.empty());
    chosen = scratch.file("empty.csv");
    d->BtFile1Click();
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].text, "ﾚｺｰﾄﾞが１件も存在しません");
    EXPECT_EQ(recorder.beeps, 1);
    EXPECT_EQ(d->LbMojiCode->text(), "Unknown");
}

// The editor of the position column keeps only digits as they are typed, so "a1-2x" ends as "12".
TEST_F(ImportDialog, PositionCellsTakeDigitsOnly) {
    auto d = dialog();
    d->show();
    const int row = rowOf(*d, "fMei");
    d->InGrd1->setCurrentCell(row, 1);
    d->InGrd1->editItem(d->InGrd1->item(row, 1));
    auto* editor = d->InGrd1->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "a1-2x");
    EXPECT_EQ(editor->text(), "12");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits on a queued call
    EXPECT_EQ(d->InGrd1->item(row, 1)->text(), "12");
}

// The checks in order stop before anything is saved; once they pass, the
// settings are saved first, then the file is looked for.
TEST_F(ImportDialog, InputChecksSavesAndImports) {
    // With no position set, the first check stops the input.
    auto d = dialog();
    d->Button1Click();
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].text, "\r\n入力ファイルの項目位置を設定してください。");
    // With positions set but no item code, the item-code range check stops the input. The settings
    // file is still not written.
    d->InGrd1->item(rowOf(*d, "fMei"), 1)->setText("2");
    d->InGrd1->item(rowOf(*d, "fHinCD"), 1)->setText("1");
    d->Button1Click();
    EXPECT_EQ(recorder.shown.back().text, "\r\n品ｺｰﾄﾞは1001～90999の範囲で入力して下さい。");
    EXPECT_FALSE(QFile::exists(scratch.file("meiload.dat")));
    d->EdHinCD->SetText("90001");
    d->EdHsyCD->SetText("100");
    d->EdStart->SetText("2");
    chosen = scratch.file("gone.csv");
    // Opening a path that does not exist still leaves it as the file "入力" will look for.
    d->openFile(chosen);  // a file that is not there
    recorder.clear();
    d->Button1Click();
    ASSERT_FALSE(recorder.shown.empty());
    // The message names the missing path. The settings were saved before the file was looked for:
    // the second line holds start 2, the empty end written as 999, then 0 and the two codes.
    EXPECT_EQ(recorder.shown.back().text, "\r\nファイルが見つかりません。\r\n" + chosen);
    EXPECT_EQ(cp932::decode(scratch.read("meiload.dat")).section("\r\n", 1, 1), "2,999,0,90001,100");

    // Start 2 skips the first of three lines, so two lines are written. The callback before
    // writing and the one after writing each run once.
    scratch.write("in.csv", "1001,a\r\n1002,b\r\n1003,c\r\n");
    chosen = scratch.file("in.csv");
    d->BtFile1Click();
    d->Button1Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(shownAgain, 1);

    // A reopened dialog has the settings back by catalogue row.
    auto again = dialog();
    // A reopened dialog reads meiload.dat back, putting each position on its catalogue row along
    // with the start and the item code.
    EXPECT_EQ(again->InGrd1->item(rowOf(*again, "fMei"), 1)->text(), "2");
    EXPECT_EQ(again->EdStart->GetText(), "2");
    EXPECT_EQ(again->EdHinCD->GetText(), "90001");
}

// The import shows its progress bar; Esc during the run cancels it as
// "中止" does: no line written, no message, the dialog open for another try.
TEST_F(ImportDialog, ACancelledImportWritesNothing) {
    scratch.write("in.csv", "1001,a\r\n1002,b\r\n");
    chosen = scratch.file("in.csv");
    auto d = dialog();
    d->InGrd1->item(rowOf(*d, "fMei"), 1)->setText("2");
    d->EdHinCD->SetText("90001");
    d->EdHsyCD->SetText("100");
    d->BtFile1Click();
    d->show();
    // The progress bar is hidden until the import runs.
    EXPECT_FALSE(d->Progress->isVisible());
    bool seen = false;
    // The timer checks every 2 ms, for up to 500 tries after a first one at 0 ms, until the
    // progress bar is visible. It then records that and presses Esc on the grid. The timers can
    // only fire from events handled while Button1Click runs the import. On the last try Esc is
    // pressed even if the bar never showed, and seen stays false.
    std::function<void(int)> cancelOnceShown = [&](int tries) {
        QTimer::singleShot(tries == 500 ? 0 : 2, [&, tries] {
            if (!d->Progress->isVisible() && tries > 0) return cancelOnceShown(tries - 1);
            seen = d->Progress->isVisible();
            QTest::keyClick(d->InGrd1, Qt::Key_Escape);
        });
    };
    cancelOnceShown(500);
    d->Button1Click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(recorder.shown.empty());
    EXPECT_EQ(shownAgain, 0);
    EXPECT_FALSE(d->Progress->isVisible());
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Button1->isEnabled());

    // The same settings, run again without a cancel, write both lines and accept the dialog.
    d->Button1Click();
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// Start 5 lies past the only line of the file. Nothing is written, no message is shown, the
// after-write callback does not run and the dialog is not accepted.
TEST_F(ImportDialog, AStartPastTheEndLeavesTheDialogOpen) {
    scratch.write("in.csv", "1001,a\r\n");
    chosen = scratch.file("in.csv");
    auto d = dialog();
    d->InGrd1->item(rowOf(*d, "fMei"), 1)->setText("2");
    d->EdHinCD->SetText("90001");
    d->EdHsyCD->SetText("100");
    d->EdStart->SetText("5");
    d->BtFile1Click();
    d->Button1Click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_TRUE(recorder.shown.empty());
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(shownAgain, 0);
}

// With new lines starting at 998, only 998 and 999 can be given to the five lines of the file.
// Those two are written first, the warning follows, and the dialog is still accepted.
TEST_F(ImportDialog, AtLine999TheLinesBeforeGoInThenTheWarning) {
    QByteArray file;
    for (int i = 0; i < 5; ++i) file += "1001,a\r\n";
    scratch.write("in.csv", file);
    chosen = scratch.file("in.csv");
    DetailImportTarget t;
    t.dbm = dbm.get();
    t.misNo = kMisNo;
    t.firstGyoNo = 998;
    t.settingsPath = scratch.file("meiload.dat");
    t.catalogue = importCatalogue();
    TFrInpMei d(t, [this](QWidget*) { return chosen; });
    d.InGrd1->item(rowOf(d, "fMei"), 1)->setText("2");
    d.EdHinCD->SetText("90001");
    d.EdHsyCD->SetText("100");
    d.BtFile1Click();
    d.Button1Click();
    EXPECT_EQ(lines(), 2);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].text, "\r\n行番号が超えました。全てのデータを変換できませんでした。");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace nm::test
