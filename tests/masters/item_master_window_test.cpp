// The item master editor window: its pages over the item master, the class
// filter and count, code entry and proposal through the grid's table, the
// set flag opening the set window and the numbering of set lines there, a
// class change moving its items, the column layout file and the opener's
// fallback to the folder page.
#include "masters/column_layout_file.h"
#include "masters/item_master_opener.h"
#include "masters/item_master_window.h"
#include "masters/set_window.h"

#include "masters/item_window_fixture.h"
#include "app/masters/item_set_rows.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class ItemMasterWindowTest : public ItemWindowFixture {
protected:
    // Classes 2 and 3 are added; item 2998 falls in class 2 and 3005, 3007 and 3010 in class 3,
    // which the counts below rely on.
    void SetUp() override {
        ItemWindowFixture::SetUp();
        for (int cls : {2, 3}) append(dbm->DbHin, "M9HIMST.DB", {{"fCD", cls}, {"fHinsyu", 100}, {"fMei", "分類"}});
        for (int code : {2998, 3005, 3007, 3010}) addItem(code);
    }
    // Set rows as "set/line:component" strings, for example "3005/1:2001".
    QStringList setRows() { return test::ItemSetRows(dbm->DbHin); }
    // Runs pending events so work queued by a post or delete is done before the checks.
    static void settle() { QApplication::processEvents(); }

};

TEST_F(ItemMasterWindowTest, TheClassFilterLimitsTheItemsAndTheCount) {
    TFrmHin& f = open();
    EXPECT_EQ(f.Combo1->itemText(0), "0  全分類");
    EXPECT_EQ(f.Combo1->count(), 3);
    EXPECT_EQ(f.StatusPanel1->text(), "登録件数 4／4 件");
    // Index 0 is "全分類" and index 1 is class 2, so index 2 is class 3: three of the four items,
    // shown as "3／4".
    f.Combo1->setCurrentIndex(2);  // class 3
    EXPECT_EQ(f.StatusPanel1->text(), "登録件数 3／4 件");
    EXPECT_EQ(f.DsrHin->RowCount(), 3);

    // Searching for an item outside the filter resets the filter to all classes and moves to the
    // item.
    f.SearchFor("2998");
    EXPECT_EQ(f.Combo1->currentIndex(), 0);
    EXPECT_EQ(f.TblHin.FieldByName("fCD").AsInteger(), 2998);
}

TEST_F(ItemMasterWindowTest, ANewRowGetsTheProposedCodeAndARefusedCodeKeepsTheRowInEdit) {
    TFrmHin& f = open();
    f.Combo1->setCurrentIndex(2);
    f.DsrHin->Last();  // 3010
    // With 3005, 3007 and 3010 in class 3, the code expected to be proposed is 3008.
    f.DsrHin->Insert();
    EXPECT_EQ(f.TblHin.FieldByName("fCD").AsInteger(), 3008);

    // 4001 lies outside class 3's range 3001 to 3999: SetText throws Abort with the message, and
    // the row stays inserting with 3008.
    EXPECT_THROW(f.TblHin.FieldByName("fCD").SetText("4001"), Abort);
    EXPECT_TRUE(shown.texts().contains("「4001」は項目「コード」の値として不正です。有効な範囲は 3001 から 3999 です。"));
    EXPECT_EQ(f.TblHin.State(), db::DataSetState::Insert);
    EXPECT_EQ(f.TblHin.FieldByName("fCD").AsInteger(), 3008);
}

TEST_F(ItemMasterWindowTest, ASetItemOpensTheSetWindowWhoseLinesStayNumbered) {
    addItem(2001);
    addItem(2002);
    addItem(2003);
    addItem(2009);
    TFrmHin& f = open();
    ASSERT_TRUE(f.TblHin.Locate("fCD", {3005}));
    // Resync makes the data source show the row Locate moved to before Edit starts.
    f.DsrHin->Resync();
    f.DsrHin->Edit();
    // Posting fSetFlg "1" must open the set window on 3005, and the flag then reads "セット".
    f.TblHin.FieldByName("fSetFlg").SetText("1");
    f.DsrHin->Post();
    settle();
    ASSERT_NE(f.SetWindow(), nullptr);
    TFrmSet1& set = *f.SetWindow();
    EXPECT_EQ(set.TblSet1.FieldByName("fCD").AsInteger(), 3005);
    EXPECT_EQ(f.TblHin.FieldByName("fSetFlg").Text(), "セット");

    for (int component : {2001, 2002, 2003}) {
        set.DsrSet2->Last();
        // Down on the last line appends, so the table is in Insert before the component is set.
        QTest::keyClick(set.DBGrd7, Qt::Key_Down);  // appends after the last line
        ASSERT_EQ(set.TblSet2.State(), db::DataSetState::Insert);
        set.TblSet2.FieldByName("fHinCD").SetText(QString::number(component));
        set.DsrSet2->Post();
        settle();
    }
    EXPECT_EQ(setRows().join(" "), (QStringList{"3005/1:2001", "3005/2:2002", "3005/3:2003"}).join(" "));

    // Before line 2.
    set.DsrSet2->First();
    set.DsrSet2->Next();
    set.DsrSet2->Insert();
    set.TblSet2.FieldByName("fHinCD").SetText("2009");
    set.TblSet2.FieldByName("fKu1").SetText("1 ﾏｽﾀ数量");
    set.DsrSet2->Post();
    settle();
    EXPECT_EQ(setRows().join(" "), (QStringList{"3005/1:2001", "3005/2:2009", "3005/3:2002", "3005/4:2003"}).join(" "));

    // Its own code is refused: it is a set item.
    set.DsrSet2->Edit();
    // 3005 is the set item itself, so it cannot be its own component.
    EXPECT_THROW(set.TblSet2.FieldByName("fHinCD").SetText("3005"), Abort);
    set.DsrSet2->Cancel();

    // Deleting line 2 of 4.
    ASSERT_TRUE(set.TblSet2.FindKey({3005, 2}));
    set.DsrSet2->Resync();
    set.DsrSet2->Delete();
    settle();
    EXPECT_EQ(setRows().join(" "), (QStringList{"3005/1:2001", "3005/2:2002", "3005/3:2003"}).join(" "));
    db::Table items(dbm->DbHin, "M9HINMEI.DB");
    items.Open();
    ASSERT_TRUE(items.FindKey({2009}));
    // 2009 is in no set any more, so its flag is cleared, while 2002, still a line, keeps "2".
    EXPECT_EQ(items.FieldByName("fSetFlg").AsString(), "");  // used nowhere any more
    ASSERT_TRUE(items.FindKey({2002}));
    EXPECT_EQ(items.FieldByName("fSetFlg").AsString(), "2");
}

TEST_F(ItemMasterWindowTest, ChangingAClassCodeMovesItsItems) {
    TFrmHin& f = open();
    f.SetActivePage(TFrmHin::Tbs2);
    f.PgcHinChange();
    ASSERT_TRUE(f.TblHme.Locate("fCD", {3}));
    f.DsrHme->Resync();
    f.DsrHme->Edit();
    // Changing class 3 to 7 must renumber its items, 3005 to 7005 and 3010 to 7010, and rename the
    // combo entry.
    f.TblHme.FieldByName("fCD").SetText("7");
    f.DsrHme->Post();
    settle();
    db::Table items(dbm->DbHin, "M9HINMEI.DB");
    items.Open();
    EXPECT_TRUE(items.FindKey({7005}));
    EXPECT_TRUE(items.FindKey({7010}));
    EXPECT_FALSE(items.FindKey({3005}));
    EXPECT_EQ(f.Combo1->itemText(2), "7  分類");

    // A class row whose post fails leaves its items where they were.
    auto check = f.TblHme.BeforePost;
    // Runs the page's own check and then throws, so the post fails after validation; the items
    // must stay at 7005, with no 8005.
    f.TblHme.BeforePost = [check](db::Table& t) {
        check(t);
        throw Error("posting failed");
    };
    f.DsrHme->Edit();
    f.TblHme.FieldByName("fCD").SetText("8");
    EXPECT_THROW(f.DsrHme->Post(), Error);
    settle();
    // The original check is put back before Cancel, so later posts on this page are not failed.
    f.TblHme.BeforePost = check;
    f.DsrHme->Cancel();
    items.Refresh();
    EXPECT_TRUE(items.FindKey({7005}));
    EXPECT_FALSE(items.FindKey({8005}));

    // A formula number missing from the formulas is refused.
    f.SetActivePage(TFrmHin::Tbs3);
    f.PgcHinChange();
    f.DsrHsy->Insert();
    // Formula number 77 is missing from the formulas, so SetText throws Abort and the message is
    // the last one shown.
    EXPECT_THROW(f.TblHsy.FieldByName("fFTanCD").SetText("77"), Abort);
    EXPECT_EQ(shown.texts().last(), "\r\n複合単価式が設定されていません");
    f.DsrHsy->Cancel();
}

TEST_F(ItemMasterWindowTest, AKindPostedOnItsPageIsListedBesideTheClasses) {
    // Opened up front so the test can read the kind back from the data module's own table.
    dbm->TblHsy.Open();  // as the data module keeps it from the start
    TFrmHin& f = open();
    f.SetActivePage(TFrmHin::Tbs2);
    f.PgcHinChange();
    // The class page's kind list is counted before, to expect exactly one more row after the post
    // and the same count after the delete.
    const int before = f.DBGrd4->model()->rowCount();
    f.SetActivePage(TFrmHin::Tbs3);
    f.PgcHinChange();
    f.DsrHsy->Insert();
    f.TblHsy.FieldByName("fCD").SetText("4321");
    f.TblHsy.FieldByName("fMei").SetText("General");
    f.DsrHsy->Post();
    settle();
    f.SetActivePage(TFrmHin::Tbs2);
    f.PgcHinChange();
    ASSERT_EQ(f.DBGrd4->model()->rowCount(), before + 1);
    ASSERT_TRUE(dbm->TblHsy.Locate("fCD", {4321}));
    EXPECT_EQ(dbm->TblHsy.FieldByName("fMei").AsString(), "General");
    // Deleted again: gone from the list.
    f.SetActivePage(TFrmHin::Tbs3);
    f.PgcHinChange();
    ASSERT_TRUE(f.TblHsy.Locate("fCD", {4321}));
    f.DsrHsy->Resync();
    f.DsrHsy->Delete();
    settle();
    EXPECT_EQ(f.DBGrd4->model()->rowCount(), before);
}

// The count of the class and kind pages follows a posted row, and their
// code columns take only digits as typed.
TEST_F(ItemMasterWindowTest, ClassAndKindPagesCountPostedRowsAndTheirCodesTakeDigitsOnly) {
    TFrmHin& f = open();
    f.SetActivePage(TFrmHin::Tbs2);
    f.PgcHinChange();
    // Classes 2 and 3 from SetUp give 2; posting class 5 must raise it to 3.
    EXPECT_EQ(f.StatusPanel1->text(), "登録件数 2 件");
    f.DsrHme->Insert();
    f.TblHme.FieldByName("fCD").SetText("5");
    f.TblHme.FieldByName("fHinsyu").SetText("100");
    f.TblHme.FieldByName("fMei").SetText("電材");
    f.DsrHme->Post();
    settle();
    EXPECT_EQ(f.StatusPanel1->text(), "登録件数 3 件");

    f.SetActivePage(TFrmHin::Tbs3);
    f.PgcHinChange();
    // The kind count is read from the table, so the check does not depend on how many kinds the
    // fixture starts with.
    const int kinds = f.TblHsy.RecordCount();
    f.DsrHsy->Insert();
    f.TblHsy.FieldByName("fCD").SetText("4321");
    f.TblHsy.FieldByName("fMei").SetText("General");
    f.DsrHsy->Post();
    settle();
    EXPECT_EQ(f.StatusPanel1->text(), QStringLiteral("登録件数 %1 件").arg(kinds + 1));

    // Typed into a new kind's code: the letters are dropped as they come.
    f.DsrHsy->Insert();
    // Column 0 must be fCD, so the keys below go into the code.
    f.DBGrd1->SetSelectedIndex(0);
    ASSERT_EQ(f.DBGrd1->SelectedField()->FieldName(), "fCD");
    f.DBGrd1->setFocus();
    for (const QString& typed : {QStringLiteral("電"), QStringLiteral("1"), QStringLiteral("材"), QStringLiteral("2")}) {
        // The first accepted key starts the in-place editor; from then on keys go to that editor
        // rather than to the grid.
        QWidget* target = f.DBGrd1->EditorMode() ? static_cast<QWidget*>(f.DBGrd1->InplaceEditor()) : f.DBGrd1;
        // A digit gets Qt::Key_0 plus its value, so "1" becomes Key_1; any other character is sent
        // as key 0 with only its text. The letters must be dropped, leaving "12".
        QKeyEvent press(QEvent::KeyPress, typed[0].isDigit() ? Qt::Key_0 + typed.toInt() : 0, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, typed);
        QApplication::sendEvent(target, &release);
    }
    ASSERT_TRUE(f.DBGrd1->EditorMode());
    EXPECT_EQ(f.DBGrd1->InplaceEditor()->text(), "12");
    f.DsrHsy->Cancel();
}

TEST_F(ItemMasterWindowTest, ColumnFilesOfOurOwnFormatRoundTripAndOthersGiveTheBuiltInColumns) {
    const QString path = dbm->GetAliasPath("NMRAHIN8") + "M9hincol.dat";
    std::vector<TColumn> columns = TFrmHin::ItemColumns();
    // After the swap fMei comes first, with width 321, and column 1 is hidden; all three must come
    // back from the file.
    std::swap(columns[0], columns[2]);
    columns[0].Width = 321;
    columns[1].Visible = false;
    ASSERT_TRUE(SaveColumnLayout(path, columns));
    const auto back = LoadColumnLayout(path, TFrmHin::ItemColumns());
    ASSERT_EQ(back.size(), columns.size());
    EXPECT_EQ(back[0].FieldName, "fMei");
    EXPECT_EQ(back[0].Width, 321);
    EXPECT_FALSE(back[1].Visible);

    // A content without the expected header, an unknown field "fNope" and a width of "abc": each
    // must fall back to the built-in columns, which begin with fCD.
    for (const QByteArray& damaged : {QByteArray("TPF0\x01\x02binary"), QByteArray("NMCOLUMNS 1\nfNope\t10\t1\tx\n"),
                                      QByteArray("NMCOLUMNS 1\nfCD\tabc\t1\tx\n")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        EXPECT_EQ(LoadColumnLayout(path, TFrmHin::ItemColumns()).front().FieldName, "fCD");
    }
}

TEST_F(ItemMasterWindowTest, WithoutItemMastersTheEditorOpensOnTheFolderPage) {
    db::Table hik(dbm->DbIni, "M9hink.DB");
    // With no registered item master, the opener shows the message and opens the editor modally.
    hik.EmptyTable();
    int page = -1;
    // The zero-delay timer fires inside the modal loop, records the active page and rejects the
    // window, so OpenItemMaster returns.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<TFrmHin*>(QApplication::activeModalWidget())) {
            page = w->ActivePage();
            w->reject();
        }
    });
    OpenItemMaster(*dbm, nullptr, "MnHin");
    EXPECT_EQ(page, TFrmHin::Tbs4);
    EXPECT_TRUE(shown.texts().contains(
        "品名ﾏｽﾀが品名管理ﾌｧｲﾙに登録されていません。使用する品名ﾏｽﾀを品名管理ﾌｧｲﾙ に登録してください。"));
}

}  // namespace
}  // namespace nm::test
