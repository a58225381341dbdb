// The small master editors: the data rules shared by every form, the
// customer form with its groups and column files, the deletion guards, the
// pick modes, the remarks form's two tables, the era table editor, and the
// calculation and composite formula forms' rules.
#include "masters/grid/customer_form.h"
#include "masters/grid/era_form.h"
#include "masters/grid/formula_forms.h"
#include "masters/grid/master_editor_opener.h"
#include "masters/grid/master_grid_form.h"

#include "app/calc/calc_master_fixture.h"
#include "masters/db_navigator.h"
#include "platform/db/db_errors.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/settings/registry_settings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Opens any master form by name through CreateMasterForm and records its messages instead of
// showing them.
class MasterGridTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        setMessageService(&shown);
    }
    void TearDown() override {
        form.reset();
        setMessageService(nullptr);
        CalcMasterFixture::TearDown();
    }
    TFrmMasterGrid& open(const char* name) {
        // Resetting first closes the previous form, and runs whatever it does at close, before the
        // next form is built.
        form.reset();
        form = CreateMasterForm(*dbm, QString::fromLatin1(name), nullptr);
        return *form;
    }
    QString workFile(const char* name) { return dbm->GetAliasPath("NMRAINI8") + QString::fromLatin1(name); }
    // Runs pending events so queued updates to status texts and columns have happened before a
    // check.
    static void settle() { QApplication::processEvents(); }
    // Deletes the current row as the navigator's delete button does.
    void deleteRow(TFrmMasterGrid& f, int code) {
        ASSERT_TRUE(f.Tbl.FindKey({code}));
        f.Dsr->Resync();
        // Ok answers the navigator's delete confirmation.
        shown.answers = {MsgResult::Ok};  // the confirmation
        f.DBNav1->ButtonAction(TDBNavigator::nbDelete)->trigger();
    }
    // Looks the code up through a fresh table on DbTbl, so it sees only what has reached the
    // table.
    bool exists(const char* table, int code) {
        db::Table t(dbm->DbTbl, QString::fromLatin1(table));
        t.Open();
        return t.FindKey({code});
    }

    RecordingMessages shown;
    std::unique_ptr<TFrmMasterGrid> form;
};

// Refused entries over the forms: the message, and the row stays in edit
// with the field's earlier value; an over-long text keeps whole characters.
TEST_F(MasterGridTest, FieldEntriesOverTheForms) {
    // Each case types one value into a new row. An empty message means the value is accepted and
    // stored is what the field then holds. For example, code 41 on TFrmTani is refused (range 1 to
    // 40) and 40 is kept. Over-long texts lose their last whole character.
    const struct {
        const char* form;
        const char* field;
        const char* typed;
        const char* message;  // "" accepted
        const char* stored;
    } cases[] = {
        {"TFrmTani", "fCode", "41", "「41」は項目「コード」の値として不正です。有効な範囲は 1 から 40 です。", ""},
        {"TFrmTani", "fCode", "40", "", "40"},
        {"TFrmTis", "fTeiCD", "10000", "「10000」は項目「コード」の値として不正です。有効な範囲は 1 から 9999 です。",
         ""},
        {"TFrmPrh", "fCD", "100", "「100」は項目「ｺｰﾄﾞ」の値として不正です。有効な範囲は 1 から 99 です。", ""},
        {"TFrmTnt", "fTanCD", "1a", "「1a」は項目「コード」の数値として正しくありません。", ""},
        {"TFrmKom", "fCD", "2.5", "「2.5」は項目「コード」の数値として正しくありません。", ""},
        {"TFrmTis", "fTei1", "ああああああああああああああああああああああああああああああああア", "",
         "ああああああああああああああああああああああああああああああああ"},
        {"TFrmBco", "fBikou", "Ａ", "", "Ａ"},
        {"TFrmSya", "fMei1", "１２３４５６７８９０１２３４５６７", "", "１２３４５６７８９０１２３４５６"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.field + " " + c.typed);
        TFrmMasterGrid& f = open(c.form);
        f.Dsr->Insert();
        shown.clear();
        db::Field& field = f.Tbl.FieldByName(c.field);
        // A refusal throws Abort after exactly one message. The field stays null and the row stays
        // in Insert.
        if (*c.message) {
            EXPECT_THROW(field.SetText(QString::fromUtf8(c.typed)), Abort);
            EXPECT_EQ(shown.texts(), QStringList({QString::fromUtf8(c.message)}));
            EXPECT_TRUE(field.IsNull());
            EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
        } else {
            field.SetText(QString::fromUtf8(c.typed));
            EXPECT_EQ(field.AsString(), QString::fromUtf8(c.stored));
        }
    }
}

// A missing code and a used code refuse the post and keep the row in edit;
// the form's count follows the posts and deletions.
TEST_F(MasterGridTest, CodesRequiredAndUniqueAndTheCount) {
    TFrmMasterGrid& f = open("TFrmTnt");
    EXPECT_EQ(f.LCount->text(), "登録件数 0 件");
    EXPECT_EQ(f.StatusPanel0->text(), "担当者 ｺｰﾄﾞ番号（数字３桁以内 重複はできません。）");
    f.Dsr->Insert();
    f.Tbl.FieldByName("fTMei").SetText("山田");
    shown.clear();
    // A missing code throws Abort with the required-field message and keeps the row in Insert.
    EXPECT_THROW(f.Dsr->Post(), Abort);
    EXPECT_EQ(shown.texts(), QStringList({"フィールド 'コード' には値が必要です。"}));
    EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
    f.Tbl.FieldByName("fTanCD").SetText("5");
    f.Dsr->Post();
    EXPECT_EQ(f.LCount->text(), "登録件数 1 件");

    f.Dsr->Insert();
    f.Tbl.FieldByName("fTanCD").SetText("5");
    f.Tbl.FieldByName("fTMei").SetText("佐藤");
    // A duplicate code throws KeyViolation but keeps the row and its typed name.
    EXPECT_THROW(f.Dsr->Post(), db::KeyViolation);  // shown as "ｺｰﾄﾞ番号が重複しています"
    EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
    EXPECT_EQ(f.Tbl.FieldByName("fTMei").AsString(), "佐藤");
    // The Cancel leaves the table out of Insert before the next form opens.
    f.Dsr->Cancel();

    // The order destinations leave the code optional; a second empty code is a duplicate.
    TFrmMasterGrid& hat = open("TFrmHat");
    hat.Dsr->Insert();
    hat.Tbl.FieldByName("fMei").SetText("一");
    hat.Dsr->Post();
    EXPECT_EQ(hat.LCount->text(), "登録件数 1 件");
    hat.Dsr->Insert();
    hat.Tbl.FieldByName("fMei").SetText("二");
    // TFrmHat posts a row without a code, but a second empty code counts as a duplicate.
    EXPECT_THROW(hat.Dsr->Post(), db::KeyViolation);
}

TEST_F(MasterGridTest, DeletionGuards) {
    // Adds codes 4 and 8 next to the existing rows.
    for (int code : {4, 98 - 90}) append(dbm->DbTbl, "M6JYOMEI.DB", {{"fCD", code}, {"fMei", "追加"}});
    TFrmMasterGrid& j = open("TFrmJMei");
    for (int code : {1, 2, 3}) {
        shown.clear();
        deleteRow(j, code);
        // Codes 1 to 3 are refused after the confirmation and stay in the table, while 4 is
        // deleted.
        EXPECT_EQ(shown.texts(), QStringList({"レコードを削除しますか？", "このﾚｺｰﾄﾞは削除できません"}));
        EXPECT_TRUE(exists("M6JYOMEI.DB", code));
    }
    deleteRow(j, 4);
    EXPECT_FALSE(exists("M6JYOMEI.DB", 4));

    append(dbm->DbTbl, "M8PRH.db", {{"fCD", 5}, {"fMei", "追加"}});
    TFrmMasterGrid& p = open("TFrmPrh");
    for (int code : {98, 99}) {
        shown.clear();
        deleteRow(p, code);
        EXPECT_EQ(shown.texts(),
                  QStringList({"レコードを削除しますか？",
                               QStringLiteral("\r\nｺｰﾄﾞ %1はｼｽﾃﾑで使用されています。削除できません。").arg(code)}));
        // Each refusal beeps once. Because each pass expects exactly 1, clear() resets the beep
        // count as well.
        EXPECT_EQ(shown.beeps, 1);
        EXPECT_TRUE(exists("M8PRH.db", code));
    }
    deleteRow(p, 5);
    EXPECT_FALSE(exists("M8PRH.db", 5));
}

TEST_F(MasterGridTest, PickModesGiveTheChosenRow) {
    TFrmMasterGrid& j = open("TFrmJMei");
    // The pick mode renames the form and hides the navigator and BtAuto.
    j.SetPickMode(TFrmMasterGrid::PickMode::ConditionNames);
    EXPECT_EQ(j.windowTitle(), "条件名選択");
    EXPECT_TRUE(j.DBNav1->isHidden());
    EXPECT_TRUE(j.BtAuto->isHidden());
    ASSERT_TRUE(j.Tbl.FindKey({2}));
    j.Dsr->Resync();
    j.BtOK->click();
    EXPECT_EQ(j.result(), QDialog::Accepted);
    // OK on the row with code 2 accepts the form and fills PickedNames with these six names.
    EXPECT_EQ(j.PickedNames, QStringList({"工事名", "工事場所", "有効期限", "備  考", "概　要", "支払条件"}));

    TFrmMasterGrid& p = open("TFrmPrh");
    p.SetPickMode(TFrmMasterGrid::PickMode::PrintHeaders);
    EXPECT_EQ(p.windowTitle(), "明細印刷ﾍｯﾀﾞ選択");
    ASSERT_TRUE(p.Tbl.FindKey({98}));
    p.Dsr->Resync();
    p.BtOK->click();
    EXPECT_EQ(p.PickedCode, 98);
    TFrmMasterGrid& p2 = open("TFrmPrh");
    p2.SetPickMode(TFrmMasterGrid::PickMode::PrintHeaders);
    // In print-header mode, BtAuto accepts the form with PickedCode 0 and no row picked.
    p2.BtAuto->click();
    EXPECT_EQ(p2.result(), QDialog::Accepted);
    EXPECT_EQ(p2.PickedCode, 0);
}

// The expense map of the other product's imports, in the work database:
// the kind is typed or picked from 1 to 7, 8 is refused with the row left in
// edit, and the name of the kind stands beside it.
TEST_F(MasterGridTest, GaldanExpenseMap) {
    // MasterFormOfHandler maps a menu handler's name to the form it opens.
    EXPECT_EQ(MasterFormOfHandler("MnGtoNClick"), "TFrGtoN");
    TFrmMasterGrid& f = open("TFrGtoN");
    EXPECT_EQ(f.windowTitle(), "ガルダン\u3000経費読込設定");
    QStringList titles;
    for (const TColumn& c : f.DBGrd1->Columns()) titles << c.Title;
    EXPECT_EQ(titles, QStringList({"品種コード", "ネモリアの経費", "名称"}));
    // The third column, the kind's name, is read-only and 96 wide.
    EXPECT_TRUE(f.DBGrd1->Columns()[2].ReadOnly);
    EXPECT_EQ(f.DBGrd1->Columns()[2].Width, 96);

    f.Dsr->Insert();
    f.Tbl.FieldByName("fCD").SetText("1203");
    shown.clear();
    // Kind 8 is refused with the range 0 to 7, and the row stays in Insert.
    EXPECT_THROW(f.Tbl.FieldByName("fSubCD").SetText("8"), Abort);
    EXPECT_EQ(shown.texts(), QStringList({"「8」は項目「ネモリアの経費」の値として不正です。有効な範囲は 0 から 7 です。"}));
    EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
    f.Tbl.FieldByName("fSubCD").SetText("5");
    f.Dsr->Post();
    {
        // These rows are stored in M10GtoN.DB on the DbIni database.
        db::Table t(dbm->DbIni, "M10GtoN.DB");
        t.Open();
        ASSERT_TRUE(t.FindKey({1203}));
        EXPECT_EQ(t.FieldByName("fSubCD").AsInteger(), 5);
    }
    EXPECT_EQ(f.StatusPanel1->text(), "");  // no count on this form

    const std::pair<QVariant, const char*> names[] = {
        {1, "労務費"},   {2, "諸経費"},   {3, "その他１"}, {4, "その他２"}, {5, "その他３"},
        {6, "その他４"}, {7, "その他"},   {0, ""},         {QVariant(), ""},
    };
    // Each kind is posted and then resynced so fKName is read again. Kinds 1 to 7 show their
    // names, while 0 and null show nothing.
    for (const auto& [kind, name] : names) {
        f.Dsr->Edit();
        f.Tbl.FieldByName("fSubCD").SetValue(kind);
        f.Dsr->Post();
        f.Dsr->Resync();
        EXPECT_EQ(f.Dsr->DisplayText(0, "fKName"), QString::fromUtf8(name)) << kind.toString().toStdString();
    }
}

// The price-book unit codes live in the work database: 1 to 99, unique,
// the count following posts and deletions.
TEST_F(MasterGridTest, PriceBookUnitCodes) {
    EXPECT_EQ(MasterFormOfHandler("MnTaniKBClick"), "TFrTaniKB");
    TFrmMasterGrid& f = open("TFrTaniKB");
    EXPECT_EQ(f.windowTitle(), "建設物価単位設定");
    EXPECT_EQ(f.LCount->text(), "登録件数 0 件");
    EXPECT_EQ(f.StatusPanel0->text(), "単位 ｺｰﾄﾞ番号（１～９９ 重複はできません。）");
    // Both 0 and 100 fall outside 1 to 99. Each is refused and then cancelled.
    for (const char* typed : {"0", "100"}) {
        f.Dsr->Insert();
        shown.clear();
        EXPECT_THROW(f.Tbl.FieldByName("fCD").SetText(typed), Abort);
        EXPECT_EQ(shown.texts(),
                  QStringList({QStringLiteral("「%1」は項目「コード」の値として不正です。有効な範囲は 1 から 99 です。").arg(typed)}));
        EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
        f.Dsr->Cancel();
    }
    f.Dsr->Insert();
    f.Tbl.FieldByName("fCD").SetText("7");
    f.Tbl.FieldByName("fTan").SetText("式");
    f.Dsr->Post();
    EXPECT_EQ(f.LCount->text(), "登録件数 1 件");
    {
        // The codes are stored in TaniTbl.db on DbIni.
        db::Table t(dbm->DbIni, "TaniTbl.db");
        t.Open();
        ASSERT_TRUE(t.FindKey({7}));
        EXPECT_EQ(t.FieldByName("fTan").AsString(), "式");
    }
    f.Dsr->Insert();
    f.Tbl.FieldByName("fCD").SetText("7");
    // Posting 7 again throws KeyViolation and keeps the row in Insert.
    EXPECT_THROW(f.Dsr->Post(), db::KeyViolation);  // shown as "ｺｰﾄﾞ番号が重複しています"
    EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
    f.Dsr->Cancel();
    ASSERT_TRUE(f.Tbl.FindKey({7}));
    f.Dsr->Resync();
    shown.answers = {MsgResult::Ok};
    f.DBNav1->ButtonAction(TDBNavigator::nbDelete)->trigger();
    // The delete brings the count back to 0.
    EXPECT_EQ(f.LCount->text(), "登録件数 0 件");
}

TEST_F(MasterGridTest, RemarksFormChoosesItsTable) {
    TFrmMasterGrid& f = open("TFrmBco");
    // InitMod(1) switches the form to the detail remarks in M8MBC.DB.
    f.InitMod(1);
    EXPECT_EQ(f.windowTitle(), "明細備考設定");
    EXPECT_EQ(f.Entry().table, "M8MBC.DB");
    f.Dsr->Insert();
    f.Tbl.FieldByName("fBikCD").SetText("1");
    f.Tbl.FieldByName("fBikou").SetText(QString(20, QChar(0x3042)));  // 40 bytes
    f.Dsr->Post();
    EXPECT_EQ(f.StatusPanel1->text(), "登録件数 1 件");
    db::Table detail(dbm->DbTbl, "M8MBC.DB");
    detail.Open();
    ASSERT_TRUE(detail.FindKey({1}));
    // Twenty characters are typed but 15 are stored, and nothing goes to M6BCO.DB.
    EXPECT_EQ(detail.FieldByName("fBikou").AsString(), QString(15, QChar(0x3042)));
    EXPECT_FALSE(exists("M6BCO.DB", 1));
    // InitMod(0) switches to M6BCO.DB, so the count shows that table's 0 rows.
    f.InitMod(0);
    EXPECT_EQ(f.windowTitle(), "備考設定");
    EXPECT_EQ(f.StatusPanel1->text(), "登録件数 0 件");
    EXPECT_EQ(f.Entry().table, "M6BCO.DB");
}

TEST(MasterEditorOpener, MenuHandlersOpenTheirForms) {
    EXPECT_EQ(MasterFormOfHandler("K8Click"), "TFrmTis");
    EXPECT_EQ(MasterFormOfHandler("K13Click"), "TFrmFuk1");
    EXPECT_EQ(MasterFormOfHandler("MnGengoClick"), "TFrmRki");
    // MnHinClick maps to no form, so the empty name comes back.
    EXPECT_EQ(MasterFormOfHandler("MnHinClick"), "");
}

// ---- Eras ---------------------------------------------------------------------

class EraFormTest : public MasterGridTest {
protected:
    void SetUp() override {
        MasterGridTest::SetUp();
        // Fills the era table with the built-in list before each test.
        loadSystemEras(dbm->TblRki, builtInEras());
    }
    TFrmRki& openRki() { return static_cast<TFrmRki&>(open("TFrmRki")); }
    std::vector<EraRow> eras() { return readEraRows(dbm->TblRki); }
    // Moves to the first row, which holds the newest era, and returns its letter.
    static QString firstLetter(TFrmRki& f) {
        f.Tbl.First();
        return f.Tbl.FieldByName("fMei2").AsString();
    }
};

// The grid on the era table, newest era first, its hints by column, the
// letter required and the key, and the count after a post or a delete.
TEST_F(EraFormTest, GridOnTheEraTableWithItsRules) {
    TFrmRki& f = openRki();
    EXPECT_EQ(f.windowTitle(), "元号設定");
    // The count label keeps the object name "Label1".
    EXPECT_EQ(f.LCount->objectName(), "Label1");
    EXPECT_EQ(f.LCount->text(), "登録件数 5 件");
    EXPECT_EQ(firstLetter(f), "R");
    const char* const hints[] = {"元号の名称（漢字２文字)", "元号の略称（１文字）",
                                 "和暦計算値（和暦計算値＝西暦年－和暦年）"};
    for (int column = 0; column < 3; ++column) {
        // Selecting each of the three columns shows that column's hint once events have run.
        f.DBGrd1->SetSelectedIndex(column);
        settle();
        EXPECT_EQ(f.StatusPanel0->text(), QString::fromUtf8(hints[column])) << column;
    }
    EXPECT_EQ(f.Button1->text(), "閉じる");
    EXPECT_EQ(f.Button2->text(), "ｼｽﾃﾑの設定を読込");

    f.Dsr->Insert();
    f.Tbl.FieldByName("fMei1").SetText("新元");
    f.Tbl.FieldByName("fSa1").SetText("2030");
    shown.clear();
    // Posting without the letter fails with the required-field message.
    EXPECT_THROW(f.Dsr->Post(), Abort);
    EXPECT_EQ(shown.texts(), QStringList({"フィールド '略称' には値が必要です。"}));
    f.Tbl.FieldByName("fMei2").SetText("R");
    // The letter "R" is already used, so the post fails with KeyViolation.
    EXPECT_THROW(f.Dsr->Post(), db::KeyViolation);  // shown as "ｺｰﾄﾞ番号が重複しています"
    EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
    // Only the first character is kept, so "XY" is stored as "X" and the post succeeds. The new
    // row then comes first.
    f.Tbl.FieldByName("fMei2").SetText("XY");  // one character is kept
    f.Dsr->Post();
    EXPECT_EQ(f.LCount->text(), "登録件数 6 件");
    EXPECT_EQ(firstLetter(f), "X");

    ASSERT_TRUE(f.Tbl.Locate("fMei2", {QStringLiteral("X")}));
    f.Dsr->Resync();
    shown.answers = {MsgResult::Ok};
    f.DBNav1->ButtonAction(TDBNavigator::nbDelete)->trigger();
    EXPECT_EQ(f.LCount->text(), "登録件数 5 件");
}

// "ｼｽﾃﾑの設定を読込" empties the table and refills it from the system's list
// in date order; a list that cannot be read changes nothing.
TEST_F(EraFormTest, SystemErasReplaceTheRowsOrNothing) {
    TFrmRki& f = openRki();
    // SystemEraList is replaced so the test supplies the list. The name is the first part of the
    // text, the letter the last, and the offset the year minus 1. For example, "2019 05 01" gives
    // 2018.
    f.SystemEraList = [] {
        return std::vector<SystemEra>{{"2019 05 01", "令和_令_Reiwa_R"}, {"1989 01 08", "平成_平_Heisei_H"}};
    };
    f.Button2Click();
    EXPECT_EQ(f.LCount->text(), "登録件数 2 件");
    EXPECT_EQ(firstLetter(f), "R");
    EXPECT_EQ(eras(), (std::vector<EraRow>{{"令和", "R", 2018}, {"平成", "H", 1988}}));

    // "July" cannot be read as a date. The result is one message, the two rows unchanged, and the
    // table still open.
    f.SystemEraList = [] {
        return std::vector<SystemEra>{{"1868 01 01", "明治_明_Meiji_M"}, {"1912 July 30", "大正_大_Taisho_T"}};
    };
    shown.clear();
    f.Button2Click();
    EXPECT_EQ(shown.texts().size(), 1);
    EXPECT_EQ(eras().size(), 2u);
    EXPECT_TRUE(f.Tbl.Active());
    EXPECT_EQ(f.LCount->text(), "登録件数 2 件");

    // With the real list, the oldest era, Meiji, ends up last with offset 1867.
    f.SystemEraList = systemEras;
    f.Button2Click();
    EXPECT_EQ(eras().back(), (EraRow{"明治", "M", 1867}));
    EXPECT_EQ(f.LCount->text(), QStringLiteral("登録件数 %1 件").arg(eras().size()));
}

// An era that an estimate uses: a new row holding its name and offset, the
// cursor on its letter; typed and posted, it is in the table.
TEST_F(EraFormTest, NewRowForAnEstimatesEra) {
    TFrmRki& f = openRki();
    // AppendEra leaves a row in Insert with the name and offset filled in, and the cursor on
    // column 1 for the letter.
    f.AppendEra("新元", 2030);
    EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
    EXPECT_EQ(f.DBGrd1->SelectedIndex(), 1);
    EXPECT_EQ(f.Tbl.FieldByName("fMei1").AsString(), "新元");
    EXPECT_EQ(f.Tbl.FieldByName("fSa1").AsInteger(), 2030);
    f.Tbl.FieldByName("fMei2").SetText("N");
    // Closing, even with Rejected, posts the row.
    f.done(QDialog::Rejected);  // closing posts the row
    EXPECT_EQ(eras().front(), (EraRow{"新元", "N", 2030}));
}

// ---- Customers ----------------------------------------------------------------

class CustomerFormTest : public MasterGridTest {
protected:
    void SetUp() override {
        MasterGridTest::SetUp();
        // Starts with the group flag off and no column files. It adds groups 5 and 7, customers 1
        // and 2 in group 5, and customers 3 to 9 in group 7.
        RegSettings::SetGrpFlg(false);
        QFile::remove(workFile("h1tiscol.dat"));
        QFile::remove(workFile("h1grpcol.dat"));
        for (int g : {5, 7}) append(dbm->DbTbl, "M8GRP.DB", {{"fCD", g}, {"fMei", QStringLiteral("組%1").arg(g)}});
        int code = 1;
        for (int i = 0; i < 2; ++i) append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", code++}, {"fCD2", 5}});
        for (int i = 0; i < 7; ++i) append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", code++}, {"fCD2", 7}});
    }
    TFrmTis& openTis() { return static_cast<TFrmTis&>(open("TFrmTis")); }
    // Moves the group table to the given group, resyncs, and lets the customer grid follow.
    void toGroup(TFrmTis& f, int group) {
        ASSERT_TRUE(f.TblGrp.FindKey({group}));
        f.DsrGrp->Resync();
        settle();
    }
};

TEST_F(CustomerFormTest, GroupModeShowsAGroupsCustomersAndFillsTheGroup) {
    TFrmTis& f = openTis();
    EXPECT_EQ(f.StatusPanel1->text(), "登録件数 9 件");
    EXPECT_TRUE(f.GrpPanel->isHidden());
    f.SpGrp1->click();
    toGroup(f, 7);
    // The text shows the number of groups and the customers in the current group.
    EXPECT_EQ(f.StatusPanel1->text(), "グループ件数 2 件／登録件数 7 件");
    toGroup(f, 5);
    EXPECT_EQ(f.StatusPanel1->text(), "グループ件数 2 件／登録件数 2 件");
    f.Dsr->Insert();
    f.Tbl.FieldByName("fTeiCD").SetText("50");
    f.Dsr->Post();
    db::Table t(dbm->DbTbl, "M8TIS.DB");
    t.Open();
    ASSERT_TRUE(t.FindKey({50}));
    // A customer added while group 5 is shown gets fCD2 5.
    EXPECT_EQ(t.FieldByName("fCD2").AsInteger(), 5);
    EXPECT_EQ(f.StatusPanel1->text(), "グループ件数 2 件／登録件数 3 件");
    form.reset();
    // After close, the group flag is kept on and the customer column file has been written.
    EXPECT_TRUE(RegSettings::GrpFlg());  // kept at close
    EXPECT_TRUE(QFile::exists(workFile("h1tiscol.dat")));
}

TEST_F(CustomerFormTest, RoundingRateAndGroupDefaults) {
    TFrmTis& f = openTis();
    f.Dsr->Insert();
    // A new row starts with rate 100.
    EXPECT_EQ(f.Tbl.FieldByName("fTRitsu").AsInteger(), 100);  // the rate starts at 100
    f.Tbl.FieldByName("fTRitsu").SetText("80");
    f.Tbl.FieldByName("fTeiCD").SetText("60");
    const struct {
        const char* typed;
        int stored;
        const char* shown;
    } roundings[] = {{"２ 切り捨て", 2, "２ 切り捨て"}, {"3", 3, "３ 切り上げ"}, {"", 1, "１ 四捨五入"}};
    for (const auto& r : roundings) {
        f.Tbl.FieldByName("fHasu").SetText(QString::fromUtf8(r.typed));
        EXPECT_EQ(f.Tbl.FieldByName("fHasu").AsInteger(), r.stored);
        EXPECT_EQ(f.Tbl.FieldByName("fHasu").Text(), QString::fromUtf8(r.shown));
    }
    EXPECT_THROW(f.Tbl.FieldByName("fHasu").SetText("4"), Abort);
    f.Tbl.FieldByName("fTRitsu").SetText("");
    EXPECT_EQ(f.Tbl.FieldByName("fTRitsu").AsInteger(), 100);
    // An empty rate goes back to 100, and 301 is refused.
    EXPECT_THROW(f.Tbl.FieldByName("fTRitsu").SetText("301"), Abort);
    f.Dsr->Post();
    db::Table t(dbm->DbTbl, "M8TIS.DB");
    t.Open();
    ASSERT_TRUE(t.FindKey({60}));
    EXPECT_FALSE(t.FieldByName("fCD2").IsNull());
    // Without a group, fCD2 is stored as 0, not null.
    EXPECT_EQ(t.FieldByName("fCD2").AsInteger(), 0);
}

// F4 in the rounding column drops its pick list; the choice is stored as
// its position.
TEST_F(CustomerFormTest, RoundingPickListDropsDown) {
    TFrmTis& f = openTis();
    f.show();
    ASSERT_TRUE(f.Tbl.FindKey({1}));
    f.Dsr->Resync();
    f.DBGrd1->setFocus();
    // Column index 9 is fHasu.
    f.DBGrd1->SetSelectedIndex(9);  // fHasu
    settle();
    QStringList offered;
    // The timer runs inside the popup's own event loop once F4 has opened it. There it reads the
    // entries and picks the second, which is stored as 2.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions()) offered << a->text();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The key goes to the cell editor when it is open, otherwise to the grid.
    QTest::keyClick(f.DBGrd1->EditorMode() ? static_cast<QWidget*>(f.DBGrd1->InplaceEditor()) : f.DBGrd1, Qt::Key_F4);
    settle();
    EXPECT_EQ(offered, QStringList({"１ 四捨五入", "２ 切り捨て", "３ 切り上げ"}));
    EXPECT_EQ(f.Tbl.FieldByName("fHasu").AsInteger(), 2);
    f.Dsr->Post();
    db::Table t(dbm->DbTbl, "M8TIS.DB");
    t.Open();
    ASSERT_TRUE(t.FindKey({1}));
    EXPECT_EQ(t.FieldByName("fHasu").AsInteger(), 2);
}

TEST_F(CustomerFormTest, ColumnFilesAndTheirReset) {
    {
        TFrmTis& f = openTis();
        std::vector<TColumn> columns = f.DBGrd1->Columns();
        std::swap(columns[1], columns[2]);
        columns[1].Width = 210;
        f.DBGrd1->SetColumns(columns);
        // Closing writes h1tiscol.dat with the swapped order and the 210 width.
        form.reset();
    }
    TFrmTis& again = openTis();
    EXPECT_EQ(again.DBGrd1->Columns()[1].FieldName, "fTei2");
    EXPECT_EQ(again.DBGrd1->Columns()[1].Width, 210);

    // Without the customer file only the group file goes, silently.
    QFile::remove(workFile("h1tiscol.dat"));
    shown.clear();
    // Without h1tiscol.dat, Button2 deletes only the group file, shows nothing and leaves ResetFlg
    // false.
    again.Button2Click();
    EXPECT_FALSE(QFile::exists(workFile("h1grpcol.dat")));
    EXPECT_TRUE(shown.texts().isEmpty());
    EXPECT_FALSE(again.ResetFlg);
    form.reset();
    // Because ResetFlg stayed false, the close writes the customer file again.
    ASSERT_TRUE(QFile::exists(workFile("h1tiscol.dat")));  // written again at close

    TFrmTis& reset = openTis();
    reset.Button2Click();
    EXPECT_EQ(shown.texts(), QStringList({"表示を有効にするには一旦画面を閉じてください。"}));
    // With the file present, Button2 asks for a reopen and sets ResetFlg, so the close does not
    // write the file.
    EXPECT_TRUE(reset.ResetFlg);
    form.reset();
    EXPECT_FALSE(QFile::exists(workFile("h1tiscol.dat")));  // not written after a reset

    // A damaged file gives the built-in columns.
    QFile damaged(workFile("h1tiscol.dat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // An unreadable column file gives the built-in columns, with fTei1 back at index 1.
    damaged.write("\x01\x02garbage");
    damaged.close();
    TFrmTis& built = openTis();
    EXPECT_EQ(built.DBGrd1->Columns().size(), built.CustomerColumns().size());
    EXPECT_EQ(built.DBGrd1->Columns()[1].FieldName, "fTei1");
}

// ---- Formula forms ------------------------------------------------------------

class FormulaFormTest : public MasterGridTest {
protected:
    TFrmKis2& openKis() { return static_cast<TFrmKis2&>(open("TFrmKis2")); }
    // A new row with range kind 1 and the given numbers.
    void newRow(TFrmKis2& f, std::initializer_list<std::pair<const char*, const char*>> values) {
        // Fills a new row with range kind 1, the kind range 100 to 200 and item range 1 from 1001
        // to 1002. The given values are set afterwards, so they override these.
        f.Dsr->Insert();
        for (const auto& [field, text] : {std::pair{"fCD1", "100"}, {"fCD2", "1001"}, {"fSyuTai", "1 ｺｰﾄﾞ"},
                                          {"fKeiKu", "1 再計算しない"}, {"fHSyuS", "100"}, {"fHSyuE", "200"},
                                          {"fHinS1", "1001"}, {"fHinE1", "1002"}})
            f.Tbl.FieldByName(field).SetText(QString::fromUtf8(text));
        for (const auto& [field, text] : values) f.Tbl.FieldByName(field).SetText(QString::fromUtf8(text));
    }
};

TEST_F(FormulaFormTest, PickFieldsStorePositions) {
    TFrmKis2& f = openKis();
    f.Dsr->Insert();
    // A new row starts with fKeiKu2 1.
    EXPECT_EQ(f.Tbl.FieldByName("fKeiKu2").AsInteger(), 1);  // a new row
    const struct {
        const char* field;
        const char* typed;
        int stored;
    } cases[] = {{"fSyuTai", "4 労務費", 4}, {"fSyuTai", "", 1}, {"fKeiKu", "2 再計算する", 2},
                 {"fKeiKu", "3", 3},        {"fKeiKu2", "", 1}, {"fSyuTai", "2", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        f.Tbl.FieldByName(c.field).SetText(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.Tbl.FieldByName(c.field).AsInteger(), c.stored);
    }
    EXPECT_EQ(f.Tbl.FieldByName("fSyuTai").Text(), "2 材料");
    // fSyuTai accepts only 1 to 4, so 5 is refused.
    EXPECT_THROW(f.Tbl.FieldByName("fSyuTai").SetText("5"), Abort);
}

TEST_F(FormulaFormTest, RangeKindOpensAndClosesTheRangeColumns) {
    TFrmKis2& f = openKis();
    newRow(f, {{"fHinS2", "2001"}, {"fHinE2", "2005"}});
    settle();
    EXPECT_FALSE(f.DBGrd1->Columns()[4].ReadOnly);
    // Range kind 3 clears the six range fields and makes columns 4 to 9 read-only. The formula
    // column 10 stays editable.
    f.Tbl.FieldByName("fSyuTai").SetText("3 経費");
    settle();
    for (const char* field : {"fHSyuS", "fHSyuE", "fHinS1", "fHinE1", "fHinS2", "fHinE2"})
        EXPECT_TRUE(f.Tbl.FieldByName(field).IsNull()) << field;
    for (int c = 4; c <= 9; ++c) EXPECT_TRUE(f.DBGrd1->Columns()[c].ReadOnly) << c;
    EXPECT_FALSE(f.DBGrd1->Columns()[10].ReadOnly);
    f.Dsr->Post();  // no range checks, the range fields not required
    f.Dsr->Edit();
    // Back on kind 1, the range columns reopen, and the post fails once with one message because
    // the range fields are required again.
    f.Tbl.FieldByName("fSyuTai").SetText("1");
    settle();
    EXPECT_FALSE(f.DBGrd1->Columns()[9].ReadOnly);
    shown.clear();
    EXPECT_THROW(f.Dsr->Post(), Abort);  // the four range fields are required again
    EXPECT_EQ(shown.texts().size(), 1);
}

// With the range columns closed, Tab from the range kind lands on the
// formula and Left from the formula back on the range kind.
TEST_F(FormulaFormTest, ClosedRangeColumnsArePassedOver) {
    append(dbm->DbTbl, "M9KIS.DB", {{"fCD1", 100}, {"fCD2", 1001}, {"fSyuTai", 3}, {"fKeiKu", 1}});
    TFrmKis2& f = openKis();
    f.show();
    f.DBGrd1->setFocus();
    f.DBGrd1->SetSelectedIndex(3);  // fSyuTai
    settle();
    auto target = [&]() -> QWidget* {
        return f.DBGrd1->EditorMode() ? static_cast<QWidget*>(f.DBGrd1->InplaceEditor()) : f.DBGrd1;
    };
    QTest::keyClick(target(), Qt::Key_Tab);
    // Tab skips the read-only columns 4 to 9 and lands on 10. qWaitFor lets the queued move
    // finish.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.DBGrd1->SelectedIndex() == 10; }));
    EXPECT_EQ(f.StatusPanel0->text(), "単価計算式 入力（半角３６文字以内）");
    // The editor is closed so Left moves between cells rather than inside the text.
    f.DBGrd1->SetEditorMode(false);
    QTest::keyClick(target(), Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.DBGrd1->SelectedIndex() == 3; }));
}

TEST_F(FormulaFormTest, RecalculationOptionsExcludeEachOther) {
    TFrmKis2& f = openKis();
    newRow(f, {});
    f.Tbl.FieldByName("fKeiKu2").SetText("2 内訳を含む");
    shown.clear();
    // Choosing 3 while fKeiKu2 is 2 shows the notice and sets fKeiKu2 back to 1.
    f.Tbl.FieldByName("fKeiKu").SetText("3 自動計算");
    EXPECT_EQ(shown.texts(), QStringList({"自動計算の場合、工事項目行の内訳を含むことはできません。\n\r"
                                          "工事項目行の内訳を含まないに変更します。"}));
    EXPECT_EQ(f.Tbl.FieldByName("fKeiKu2").AsInteger(), 1);
    shown.clear();
    // Once fKeiKu is 3, fKeiKu2 2 is refused with Abort and stays 1.
    EXPECT_THROW(f.Tbl.FieldByName("fKeiKu2").SetText("2"), Abort);
    EXPECT_EQ(shown.texts(), QStringList({"\n\r自動計算の場合、工事項目行の内訳を含むことはできません。"}));
    EXPECT_EQ(f.Tbl.FieldByName("fKeiKu2").AsInteger(), 1);
}

// The checks before a post, in order; each puts the cursor into its field.
TEST_F(FormulaFormTest, RangeChecksBeforeAPost) {
    // The cases show the order of the checks. With a bad kind range (300 to 200) and a bad item
    // range 1 (1005 to 1002), the kind range is reported first. With item 1 and item 2 both bad,
    // item 1 is reported first.
    const struct {
        std::initializer_list<std::pair<const char*, const char*>> values;
        const char* message;
        const char* field;
    } cases[] = {
        {{{"fHSyuS", "300"}, {"fHinS1", "1005"}}, "\r\n品種範囲の誤り", "fHSyuS"},
        {{{"fHinS1", "1005"}, {"fHinS2", "2001"}}, "\r\n品番１範囲の誤り", "fHinS1"},
        {{{"fHinS2", "2001"}}, "\r\n品番２範囲の誤り", "fHinS2"},
        {{{"fHinE2", "2001"}}, "\r\n開始品番２を入力してください", "fHinS2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TFrmKis2& f = openKis();
        newRow(f, c.values);
        shown.clear();
        EXPECT_THROW(f.Dsr->Post(), Abort);
        EXPECT_EQ(shown.texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(f.Tbl.State(), db::DataSetState::Insert);
        EXPECT_EQ(f.DBGrd1->SelectedField()->FieldName(), c.field);
    }
    TFrmKis2& ok = openKis();
    // A start equal to its end, 2001 to 2001, passes the checks.
    newRow(ok, {{"fHinS2", "2001"}, {"fHinE2", "2001"}, {"fSiki1", "k*0.05"}});
    ok.Dsr->Post();
    EXPECT_EQ(ok.StatusPanel1->text(), "登録件数 1 件");
}

TEST_F(FormulaFormTest, FormulaKeysAreFilteredByMaster) {
    TFrmFuk1& f = static_cast<TFrmFuk1&>(open("TFrmFuk1"));
    f.show();
    f.Dsr->Insert();
    f.Tbl.FieldByName("fCD").SetText("1");
    f.DBGrd1->setFocus();
    f.DBGrd1->SetSelectedIndex(2);  // fSiki1
    settle();
    // Each key goes to the cell editor once it is open, as a keyboard's would.
    auto target = [&]() -> QWidget* {
        return f.DBGrd1->EditorMode() ? static_cast<QWidget*>(f.DBGrd1->InplaceEditor()) : f.DBGrd1;
    };
    // Keys are sent one at a time so that each goes to the editor once the first key has opened
    // it.
    for (char c : std::string("a*nu+2")) QTest::keyClicks(target(), QString(QLatin1Char(c)));
    EXPECT_EQ(f.DBGrd1->InplaceEditor()->text(), "a*u+2");
    QTest::keyClick(target(), Qt::Key_Tab);
    settle();
    // The editor drops "n" as it is typed, and the stored text is in upper case.
    EXPECT_EQ(f.Tbl.FieldByName("fSiki1").AsString(), "A*U+2");  // n dropped
}

TEST_F(FormulaFormTest, ConstantsAskAgainUntilANumber) {
    TFrmFuk1& f = static_cast<TFrmFuk1&>(open("TFrmFuk1"));
    EXPECT_EQ(f.StrGrd1->rowCount(), 20);
    EXPECT_EQ(f.StrGrd1->item(0, 0)->text(), "計算式記号");
    QStringList answers = {"abc", "1.5"};
    QStringList asked;
    // AskText is replaced. It answers "abc" and then "1.5", and gives up once the answers run out.
    f.AskText = [&](const QString& caption, const QString& prompt) -> std::optional<QString> {
        asked << caption + "|" + prompt;
        return answers.isEmpty() ? std::nullopt : std::optional<QString>(answers.takeFirst());
    };
    shown.clear();
    // "abc" is refused with one message and the question is asked again. "1.5" is then accepted,
    // so the question is asked twice.
    f.fFLSu1->click();
    EXPECT_EQ(asked, QStringList({"定数 Ｌの入力|定数 Ｌの値を入力してください",
                                  "定数 Ｌの入力|定数 Ｌの値を入力してください"}));
    ASSERT_EQ(shown.texts().size(), 1);
    EXPECT_TRUE(shown.texts()[0].startsWith("\r\n'abc' "));
    // Refresh lets TblDrv see the value the form wrote.
    dbm->TblDrv.Refresh();
    EXPECT_DOUBLE_EQ(dbm->TblDrv.FieldByName("fFLSu1").AsFloat(), 1.5);
    // Row 18 of the list shows the constant's letter and its new value.
    EXPECT_EQ(f.StrGrd1->item(18, 1)->text(), "定数＝ 1.5");
    EXPECT_EQ(f.StrGrd1->item(18, 0)->text(), "L");
}

}  // namespace
}  // namespace nm::test
