// The item editor's row commands through the window: keys with row
// selection, the delete question, Undo and what ends it, the range dialogs'
// refusals, the bulk change dialog's percentage and the backup's messages.
#include "app/masters/bulk/hin_files.h"
#include "masters/bulk_change_dialogs.h"
#include "masters/item_master_window.h"
#include "masters/paste_dialog.h"
#include "masters/range_dialogs.h"
#include "masters/set_window.h"

#include "masters/item_window_fixture.h"
#include "app/masters/item_set_rows.h"
#include "platform/app_paths.h"
#include "platform/settings/ini_settings.h"
#include "platform/messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Sets up classes 1 and 3 with kind 100. Set item 1001 (fSetFlg "1") gets three set lines pointing
// to 1002 to 1004 (fSetFlg "2"). Items 3001, 3005 and 3006 each get a price of 100.
class ItemRowCommandsTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // The folder is created before it is named as the program folder.
        QDir().mkpath(scratch.file("prog"));
        SetProgramDirForTesting(scratch.file("prog"));
        for (int cls : {1, 3}) append(dbm->DbHin, "M9HIMST.DB", {{"fCD", cls}, {"fHinsyu", 100}, {"fMei", "分類"}});
        addItem(1001, {{"fSetFlg", "1"}});
        for (int c : {1002, 1003, 1004}) addItem(c, {{"fSetFlg", "2"}});
        for (int line = 1; line <= 3; ++line)
            append(dbm->DbHin, "M9HINSET.DB",
                   {{"fCD", 1001}, {"fGyo", line}, {"fHinCD", 1001 + line}, {"foCD", 1001}, {"foHinCD", 1001 + line}});
        for (int code : {3001, 3005, 3006}) addItem(code, {{"fTanka", 100.0}});
    }
    // The program folder is reset before the base fixture tears down the databases.
    void TearDown() override {
        SetProgramDirForTesting({});
        ItemWindowFixture::TearDown();
    }
    // Lists each item as code, colon, fSetFlg, for example "1001:1". An empty flag gives "1002:",
    // which is how the cut's cleared flags show.
    QStringList codes() {
        QStringList out;
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        for (; !t.Eof(); t.Next())
            out << t.FieldByName("fCD").AsString() + t.FieldByName("fSetFlg").AsString().prepend(':');
        return out;
    }
    // Moves the table to the code, resyncs the data source so the grid follows, then selects that
    // whole row.
    void selectRowOf(TFrmHin& f, int code) {
        ASSERT_TRUE(f.TblHin.Locate("fCD", {code}));
        f.DsrHin->Resync();
        f.DBGrd5->SelectCurrentRow(true);
    }
    QString work() { return dbm->GetAliasPath("NMRAINI8"); }

};

TEST_F(ItemRowCommandsTest, CtrlDeleteCutsAfterTheQuestionAndCtrlZUndoesUntilTheFilterChanges) {
    TFrmHin& f = open();
    const QStringList before = codes();
    f.SpGyoSel->setChecked(true);
    selectRowOf(f, 1001);
    shown.answers = {MsgResult::No};
    // With row selection on, Ctrl+Delete asks first. The answer No leaves every row.
    QTest::keyClick(f.DBGrd5, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(shown.texts(), QStringList{"明細を削除しますか？"});
    EXPECT_EQ(codes(), before) << "No keeps the rows";

    shown.answers = {MsgResult::Yes};
    QTest::keyClick(f.DBGrd5, Qt::Key_Delete, Qt::ControlModifier);
    // Yes removes 1001, clears the set flags of 1002 to 1004, and removes every set line.
    EXPECT_EQ(codes(), (QStringList{"1002:", "1003:", "1004:", "3001:", "3005:", "3006:"}));
    EXPECT_TRUE(ItemSetRows(dbm->DbHin).isEmpty());
    // The cut rows are written to temphin.dat in the work folder, and UndoSw becomes 1.
    EXPECT_GT(QFile(work() + "temphin.dat").size(), 0) << "deleted rows stay on the clipboard";
    EXPECT_EQ(f.UndoSw(), 1);

    QTest::keyClick(f.DBGrd5, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(codes(), before);
    // Undo restores the set lines, listed as parent/line:child.
    EXPECT_EQ(ItemSetRows(dbm->DbHin), (QStringList{"1001/1:1002", "1001/2:1003", "1001/3:1004"}));
    QTest::keyClick(f.DBGrd5, Qt::Key_Z, Qt::ControlModifier);
    // The second Ctrl+Z cuts again, leaving 6 items.
    EXPECT_EQ(codes().size(), 6) << "a second Undo cuts again";

    // Showing another class resets UndoSw to 0, after which Ctrl+Z does nothing.
    f.Combo1->setCurrentIndex(2);  // class 3
    EXPECT_EQ(f.UndoSw(), 0);
    QTest::keyClick(f.DBGrd5, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(codes().size(), 6) << "no undo across a change of the class shown";
}

TEST_F(ItemRowCommandsTest, SelectAllTakesTheRowsOfTheClassShownAndCtrlCCopiesThem) {
    TFrmHin& f = open();
    f.Combo1->setCurrentIndex(2);  // class 3
    // Without row selection, SpAll selects nothing.
    f.SpAllClick();
    EXPECT_TRUE(f.SelectedCodes().empty()) << "without row selection nothing is selected";
    f.SpGyoSel->setChecked(true);
    f.SpAllClick();
    EXPECT_EQ(f.SelectedCodes(), (std::vector<int>{3001, 3005, 3006}));
    QTest::keyClick(f.DBGrd5, Qt::Key_C, Qt::ControlModifier);
    // Copying writes the three selected rows to the row clipboard file. It leaves UndoSw at 0 and
    // all seven items in place.
    EXPECT_EQ(HinFileReader(work() + kRowClipboardFile, DamagedUndoMessage()).count(), 3);
    EXPECT_EQ(f.UndoSw(), 0);
    EXPECT_EQ(codes().size(), 7);
}

TEST_F(ItemRowCommandsTest, AnEditInTheSetWindowEndsTheUndo) {
    TFrmHin& f = open();
    f.SpGyoSel->setChecked(true);
    selectRowOf(f, 3005);
    f.CutOrCopyRows(true);
    ASSERT_EQ(f.UndoSw(), 1);
    f.SpSetClick();
    TFrmSet1& set = *f.SetWindow();
    set.DsrSet2->First();
    set.DsrSet2->Delete();
    // Lets queued notifications from the set window reach the item window before UndoSw is read.
    QApplication::processEvents();
    EXPECT_EQ(f.UndoSw(), 0);
}

TEST_F(ItemRowCommandsTest, RangeDialogsRefuseAndStayOpen) {
    TFrmHin& f = open();
    TFrmHani3 change(*dbm, &f);
    change.BunCD = 1;
    // Non-digit keys are refused with a beep, so "1x99a8" becomes "1998" with at least two beeps.
    QTest::keyClicks(change.eStrHin, "1x99a8");
    EXPECT_EQ(change.eStrHin->text(), "1998") << "only digits are typed";
    EXPECT_GE(shown.beeps, 2);
    addItem(1998);
    addItem(1999);
    change.eEndHin->setText("1999");
    change.eNewHin->setText("1999");
    // With new code 1999 for the range ending at 1999, the result does not fit in the class. The
    // dialog refuses, stays open and keeps 1998.
    change.BtnOkClick();
    EXPECT_EQ(shown.texts().last(), "\r\n変更後の品ｺｰﾄﾞが同じ分類内に収まりません");
    EXPECT_NE(change.result(), QDialog::Accepted);
    EXPECT_TRUE(codes().contains("1998:"));

    TFrmHani2 range(*dbm, &f);
    // Class 3 allows starts only from 3001 to 3999, so 2999 is refused and 3001 is accepted.
    range.BunCD = 3;
    range.eStrHin->setText("2999");
    range.eEndHin->setText("3005");
    range.BtnOkClick();
    EXPECT_EQ(shown.texts().last(), "\r\n開始品ｺｰﾄﾞは 3001 から 3999 までの値が許されます");
    range.eStrHin->setText("3001");
    range.BtnOkClick();
    EXPECT_EQ(range.result(), QDialog::Accepted);
    EXPECT_EQ(range.Range().end, 3005);

    TFrmHani4 clear(*dbm, &f);
    clear.eStrHin->setText("3001");
    clear.eEndHin->setText("3006");
    // With a range but no field chosen to clear, the dialog refuses.
    clear.BtnOkClick();
    EXPECT_EQ(shown.texts().last(), "\r\n削除項目を選択してください");
    EXPECT_NE(clear.result(), QDialog::Accepted);
}

TEST_F(ItemRowCommandsTest, APercentThatIsNoNumberIsRefusedBeforeAnyRowChanges) {
    TFrmHin& f = open();
    TFrmTan5 dialog(*dbm, {3001, 3005}, 1, &f);
    EXPECT_EQ(dialog.windowTitle(), "原価一括変更");
    QTest::keyClicks(dialog.Edit1, "-");
    // "-" is refused as not an integer before any row is touched. 3001's fGenka stays 0.
    dialog.BtnOkClick();
    EXPECT_EQ(shown.texts().last(), "\r\n'-' は整数ではありません");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    db::Table t(dbm->DbHin, "M9HINMEI.DB");
    t.Open();
    ASSERT_TRUE(t.FindKey({3001}));
    EXPECT_EQ(t.FieldByName("fGenka").AsFloat(), 0);
    dialog.Edit1->setText("50");
    // With 50 and fTanka 100 from the setup, 3005's fGenka becomes 50.
    dialog.BtnOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Refresh lets the open table see the dialog's writes.
    t.Refresh();
    ASSERT_TRUE(t.FindKey({3005}));
    EXPECT_EQ(t.FieldByName("fGenka").AsFloat(), 50);
}

TEST_F(ItemRowCommandsTest, BackupAsksCopiesIntoADatedFolderAndReports) {
    TFrmHin& f = open();
    IniSettings::SetHbkDir(scratch.file("nowhere/"));
    // If the backup folder is missing, only the folder message is shown.
    f.BtBackUpClick();
    EXPECT_EQ(shown.texts(),
              QStringList{"退避先フォルダが見つかりません。初期設定の品名退避フォルダを確認してください。"});

    QDir().mkpath(scratch.file("hbk"));
    IniSettings::SetHbkDir(scratch.file("hbk/"));
    shown.clear();
    // Cancel at the notice creates no dated folder.
    shown.answers = {MsgResult::Cancel};
    f.BtBackUpClick();
    EXPECT_EQ(shown.texts(), QStringList{"品名、分類、セット品番ファイルを退避フォルダにコピーします。"});
    EXPECT_TRUE(QDir(scratch.file("hbk")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    shown.clear();
    f.BtBackUpClick();
    const QStringList made = QDir(scratch.file("hbk")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    // The folder name is "h", eight digits, an underscore and six digits.
    EXPECT_TRUE(QRegularExpression("^h\\d{8}_\\d{6}$").match(made[0]).hasMatch()) << made[0].toStdString();
    const QString destination = scratch.file("hbk/") + made[0];
    EXPECT_EQ(shown.texts().last(), "ファイルのコピーが終了しました。コピー先\r\n" + destination);
    const QStringList files = QDir(destination).entryList(QDir::Files);
    for (const char* table : {"M9HINMEI.DB", "M9HIMST.DB", "M9HINSET.DB"})
        EXPECT_TRUE(files.contains(table, Qt::CaseInsensitive)) << table;
    // The tables are open again afterwards, with all seven rows.
    EXPECT_TRUE(f.TblHin.Active()) << "the tables are open again";
    EXPECT_EQ(f.DsrHin->RowCount(), 7);
}

}  // namespace
}  // namespace nm::test
