// The line property dialogs: bound to the current line, kind names,
// read-only rules, the readable formula, OK posting and Cancel (or Esc)
// cancelling the edit, and the master update.
#include "editortools/lines/line_property_dialogs.h"

#include "app/calc/calc_master_fixture.h"
#include "controls/data_source.h"
#include "controls/bound/db_edit.h"
#include "editortools/lines/formula_display.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Kinds 0 to 8 and 11 have names, while 9 and -1 give empty text.
TEST(LinePropertyText, KindNames) {
    const std::pair<int, const char*> cases[] = {
        {0, "通常"}, {1, "複合単価"}, {2, "計算式"}, {3, "自動計算式"}, {4, "消費税"}, {5, "小計"},
        {6, "注釈"}, {7, "単価文字"}, {8, "工事項目名"}, {11, "入金"}, {9, ""}, {-1, ""}};
    for (const auto& [kind, name] : cases) EXPECT_EQ(LineKindName(kind), QString::fromUtf8(name)) << kind;
}

// Each formula letter becomes a readable name. T becomes the rate of the given column and stays
// "T" for column 0. Text that has already been put in is not scanned again, so the C, D and E
// inside the new names are left alone.
TEST(LinePropertyText, FormulaInNames) {
    const struct {
        const char* formula;
        int column;
        const char* text;
    } cases[] = {
        {"A*T", 3, "単価*歩3"},
        {"A*T", 1, "単価*歩1"},
        {"B+V", 1, "原価+定価"},
        {"T*2", 0, "T*2"},  // no column: "T" stays
        {"C+D+Q+R+S", 1, "歩1+歩2+歩3+歩4+歩5"},
        {"E+F", 3, "労A+労B"},
        {"I+H+G", 2, "労E+労D+労C"},  // the letters brought in are not replaced again
        {"K*J/100", 1, "見積計*単価率/100"},
        {"L+M+N+O+P", 1, "原価計+歩計(見積)+歩計(原価)+数量計(見積)+数量計(原価)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(SikiToText(QString::fromLatin1(c.formula), c.column), QString::fromUtf8(c.text));
    }
}

// Kind 9900 refers to composite-price formula 3. Code 91500 has its own formulas, which are used
// by the master-update test.
class LinePropertyDialogTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 9900}, {"fMei", QStringLiteral("経費")}, {"fFTanCD", 3}});
        append(dbm->DbTbl, "M9FUK.DB", {{"fCD", 3}, {"fSiki1", "A*1.1"}, {"fSiki2", "B*1.1"}});
        addFormula(91500, {{"fSiki1", "A*T"}, {"fSiki2", "E+F"}});
        lines = std::make_unique<db::Table>(dbm->DbIni, "M9MEISAI.DB");
        lines->Open();
        source.SetDataSet(lines.get());
    }
    void TearDown() override {
        source.SetDataSet(nullptr);
        lines.reset();
        CalcMasterFixture::TearDown();
    }
    // One line of the given code and kind, current and in edit state.
    void standOn(const QString& code, int kind, const Values& more = {}) {
        // These are the defaults of every test line. The extra values are added after them.
        Values v = {{"fHinCD", code}, {"fGyoKu", kind}, {"fMei", QStringLiteral("旧名")}, {"fHinsyu", 9900},
                    {"fKake1", 3}, {"fMTan", "100"}, {"fMGen", "80"}};
        v.insert(v.end(), more.begin(), more.end());
        addLine(1, 1, v);
        // The table is reopened so that it sees the new line, and is moved to it with FindKey.
        // Resync then brings the source to that record before the edit begins, since the dialogs
        // expect a line in edit state.
        lines->Close();
        lines->Open();
        source.SetDataSet(lines.get());
        ASSERT_TRUE(lines->FindKey({kMisNo, 1, 1}));
        source.Resync();
        source.Edit();
    }
    // Japanese text arrives as the input method's commit, as it does when typed.
    static void type(TDBEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        // The commit replaces the selection made above, so the box ends up holding only the typed
        // text.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(e, &commit);
    }

    std::unique_ptr<db::Table> lines;
    TDataSource source;
};

// Kind 0 keeps the amount read-only and leaves the cost and list price editable, and kind 7 does
// the reverse. fGen and fHinCD are read-only in both cases, and the composite code 3 and raw
// formula come from kind 9900.
TEST_F(LinePropertyDialogTest, DetailDialogShowsTheLineAndItsRules) {
    const struct {
        int kind;
        bool kinEditable, genEditable, teiEditable;
    } cases[] = {{0, false, true, true}, {7, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        deleteLine(1, 1);
        standOn("12001", c.kind);
        TFrMeiEd1 d(nullptr, source, *dbm);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("明細プロパティ"));
        EXPECT_EQ(d.edit("fMei")->text(), QStringLiteral("旧名"));
        EXPECT_EQ(d.EdKuMei->text(), LineKindName(c.kind));
        EXPECT_EQ(!d.edit("fKin")->isReadOnly(), c.kinEditable);
        EXPECT_EQ(!d.edit("fMGen")->isReadOnly(), c.genEditable);
        EXPECT_EQ(!d.edit("fTeiTan")->isReadOnly(), c.teiEditable);
        EXPECT_TRUE(d.edit("fGen")->isReadOnly());
        EXPECT_TRUE(d.edit("fHinCD")->isReadOnly());
        EXPECT_EQ(d.EdFTanCD->text(), QStringLiteral("3"));
        EXPECT_EQ(d.EdFSiki1->text(), QStringLiteral("A*1.1"));
        // The edit is cancelled so that the next case can delete and re-add the line.
        source.Cancel();
    }
}

// The master button is enabled up to code 90999 and disabled from 91000. Code 91500 shows its
// formulas in names, with T read as rate 3 because fKake1 is 3.
TEST_F(LinePropertyDialogTest, MasterUpdateButtonAndFormulaFollowTheCode) {
    const struct {
        const char* code;
        bool masterUpdate;
        const char* siki1;
        const char* siki2;
    } cases[] = {{"90999", true, "", ""}, {"91000", false, "", ""}, {"91500", false, "単価*歩3", "労A+労B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        deleteLine(1, 1);
        standOn(QString::fromLatin1(c.code), 0);
        TFrMeiEd1 d(nullptr, source, *dbm);
        EXPECT_EQ(d.BtnHinMas->isEnabled(), c.masterUpdate);
        EXPECT_EQ(d.EdKSiki1->text(), QString::fromUtf8(c.siki1));
        EXPECT_EQ(d.EdKSiki2->text(), QString::fromUtf8(c.siki2));
        source.Cancel();
    }
}

// OK posts the typed name, while Cancel and Esc both drop it. In each case the table is back in
// Browse.
TEST_F(LinePropertyDialogTest, OkPostsCancelAndEscCancel) {
    const struct {
        const char* what;
        int how;  // 0 OK, 1 Cancel, 2 Esc
        const char* stored;
    } cases[] = {{"OK", 0, "新名"}, {"Cancel", 1, "旧名"}, {"Esc", 2, "旧名"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deleteLine(1, 1);
        standOn("12001", 0);
        TFrMeiEd1 d(nullptr, source, *dbm);
        d.show();
        type(d.edit("fMei"), QStringLiteral("新名"));
        if (c.how == 0) d.BtnOkClick();
        if (c.how == 1) d.BtnCancelClick();
        if (c.how == 2) QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), c.how == 0 ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(lines->State(), db::DataSetState::Browse);
        EXPECT_EQ(lineValue(1, 1, "fMei").toString(), QString::fromUtf8(c.stored));
    }
}

// The item-line dialog has no list-price box, its prices and rate are read-only, its quantity is
// editable, and OK posts the name.
TEST_F(LinePropertyDialogTest, ItemDialogForCallLines) {
    standOn("5", 0);
    TFrMeiEd2 d(nullptr, source);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("工事項目ﾌﾟﾛﾊﾟﾃｨ"));
    EXPECT_EQ(d.edit("fTeiTan"), nullptr);
    EXPECT_TRUE(d.edit("fMTan")->isReadOnly());
    EXPECT_TRUE(d.edit("fMGen")->isReadOnly());
    EXPECT_TRUE(d.edit("fKake")->isReadOnly());
    EXPECT_FALSE(d.edit("fMSu")->isReadOnly());
    d.show();
    type(d.edit("fMei"), QStringLiteral("外構工事"));
    d.BtnOkClick();
    EXPECT_EQ(lineValue(1, 1, "fMei").toString(), QStringLiteral("外構工事"));
}

// A No answer writes nothing. A Yes answer stores code 12001 with the line's fMasTan 300 as
// fTanka, and leaves the line still in edit state.
TEST_F(LinePropertyDialogTest, MasterUpdateAsksFirst) {
    standOn("12001", 0, {{"fMasTan", 300.0}});
    TFrMeiEd1 d(nullptr, source, *dbm);
    recorder.answers = {MsgResult::No};
    d.BtnHinMasClick();
    db::Table hin(dbm->DbHin, "M9HINMEI.DB");
    hin.Open();
    EXPECT_FALSE(hin.FindKey({12001}));
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].text, QStringLiteral("入力中の品名情報を品名マスタに保存しますか？"));

    recorder.answers = {MsgResult::Yes};
    d.BtnHinMasClick();
    hin.Close();
    hin.Open();
    ASSERT_TRUE(hin.FindKey({12001}));
    EXPECT_DOUBLE_EQ(hin.FieldByName("fTanka").AsFloat(), 300);
    EXPECT_EQ(lines->State(), db::DataSetState::Edit);
    source.Cancel();
}

}  // namespace
}  // namespace nm::test
