// The item registration dialog: the boxes of the chosen line, the checks of
// OK in their order with their messages, the overwrite question, and the
// line box that moves the window's cursor.
#include "editortools/lines/item_register_dialog.h"

#include "app/calc/calc_master_fixture.h"
#include "controls/data_source.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Item 1 holds three lines, while item 2's single line falls outside the table range set here.
// This gives a valid line-number range of 1 to 3.
class ItemRegisterDialogTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        // Classification 4 exists, so 4xxx codes pass the classification check, but 5001 fails
        // because classification 5 is missing.
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 4}});
        // The line's own rate fKake 0.5 in column fKake1 = 3 is what the fMKake3 box shows, in
        // place of the stored 3.0.
        addLine(1, 1, {{"fHinCD", "4001"}, {"fMei", QStringLiteral("鋼管")}, {"fMTan", "1500"},
                       {"fMKake1", 1.0}, {"fMKake2", 0.0}, {"fMKake3", 3.0}, {"fKake1", 3}, {"fKake", 0.5},
                       {"fHokyu", 0.125}});
        addLine(1, 2, {{"fHinCD", "5"}, {"fMei", QStringLiteral("外構")}});
        addLine(1, 3, {{"fHinCD", "91003"}, {"fMei", QStringLiteral("注釈")}});
        addLine(2, 1, {{"fHinCD", "4002"}});
        lines = std::make_unique<db::Table>(dbm->DbIni, "M9MEISAI.DB");
        lines->Open();
        lines->SetRange({kMisNo, 1}, {kMisNo, 1});
        source.SetDataSet(lines.get());
        source.First();
    }
    // The data source is detached before the table it points at is destroyed.
    void TearDown() override {
        source.SetDataSet(nullptr);
        lines.reset();
        CalcMasterFixture::TearDown();
    }
    // Opens the item master fresh and reports whether a record with this code exists.
    bool itemExists(int code) {
        db::Table hin(dbm->DbHin, "M9HINMEI.DB");
        hin.Open();
        return hin.FindKey({code});
    }
    std::unique_ptr<db::Table> lines;
    TDataSource source;
};

TEST_F(ItemRegisterDialogTest, ShowsTheCurrentLine) {
    TFrmHen1 d(nullptr, *dbm, source);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("品登録"));
    EXPECT_EQ(d.eGyoNo->text(), QStringLiteral("1"));
    EXPECT_EQ(d.eHinCD->text(), QStringLiteral("4001"));
    EXPECT_EQ(d.box("fMei")->text(), QStringLiteral("鋼管"));
    EXPECT_EQ(d.box("fMKake1")->text(), QStringLiteral("1"));
    EXPECT_EQ(d.box("fMKake2")->text(), QString());            // 0 is not shown
    EXPECT_EQ(d.box("fMKake3")->text(), QStringLiteral("0.5"));  // the line's own rate in its column
    EXPECT_EQ(d.box("fHokyu")->text(), QStringLiteral("0.125"));
}

// The checks run in order: line number 1 to 3, then code 1001 to 90999, then existing
// classification, then special line. Line and special-line errors put focus on the line box, code
// errors put it on the code box, and no case writes to the master.
TEST_F(ItemRegisterDialogTest, RefusalsKeepTheDialogAndTheMaster) {
    const QString lineRange = QStringLiteral("\r\n行番号は 1 から 3 までの値が許されます");
    const QString codeRange = QStringLiteral("\r\n品コードは 1001 から 90999 までの値が許されます");
    const QString special = QStringLiteral("\r\n工事項目及び特殊行の明細は品名マスターに登録できません");
    const struct {
        const char* gyo;
        const char* code;
        QString message;
        bool onLineBox;
    } cases[] = {
        {"0", "4005", lineRange, true},
        {"4", "4005", lineRange, true},
        {"1", "1000", codeRange, false},
        {"1", "91000", codeRange, false},
        {"1", "5001", QStringLiteral("このコードが属する分類 '5' がありません。分類 '5' を先に登録してください"), false},
        {"2", "4005", special, true},
        {"3", "4005", special, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gyo) + "/" + c.code);
        recorder.clear();
        source.First();
        TFrmHen1 d(nullptr, *dbm, source);
        d.show();
        d.eGyoNo->setText(QString::fromLatin1(c.gyo));
        d.eHinCD->setText(QString::fromLatin1(c.code));
        d.BtnOkClick();
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_FALSE(recorder.shown.empty());
        EXPECT_EQ(recorder.shown.back().text, c.message);
        EXPECT_EQ(d.focusWidget(), c.onLineBox ? d.eGyoNo : d.eHinCD);
        EXPECT_FALSE(itemExists(QString::fromLatin1(c.code).toInt()));
    }
}

// An empty code box fails number conversion, and only an error box is shown, with text starting
// with a line break.
TEST_F(ItemRegisterDialogTest, EmptyBoxGivesTheConversionError) {
    TFrmHen1 d(nullptr, *dbm, source);
    d.eHinCD->clear();
    d.BtnOkClick();
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(recorder.shown[0].text.startsWith(QStringLiteral("\r\n")));
}

// A new code is registered without any message. For an existing code, Cancel keeps the stored name
// "既存", while OK overwrites it with the line's name.
TEST_F(ItemRegisterDialogTest, RegistersAndAsksBeforeOverwriting) {
    {
        TFrmHen1 d(nullptr, *dbm, source);
        d.eHinCD->setText(QStringLiteral("4005"));
        d.BtnOkClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(recorder.shown.empty());
        EXPECT_TRUE(itemExists(4005));
    }
    append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 4007}, {"fMei", QStringLiteral("既存")}});
    for (MsgResult answer : {MsgResult::Cancel, MsgResult::Ok}) {
        recorder.clear();
        recorder.answers = {answer};
        TFrmHen1 d(nullptr, *dbm, source);
        d.eHinCD->setText(QStringLiteral("4007"));
        d.BtnOkClick();
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].text, QStringLiteral("品コード 4007 の品名マスターがすでに存在します。上書きしますか？"));
        EXPECT_EQ(d.result() == QDialog::Accepted, answer == MsgResult::Ok);
        db::Table hin(dbm->DbHin, "M9HINMEI.DB");
        hin.Open();
        ASSERT_TRUE(hin.FindKey({4007}));
        EXPECT_EQ(hin.FieldByName("fMei").AsString(), answer == MsgResult::Ok ? QStringLiteral("鋼管") : QStringLiteral("既存"));
    }
}

// Leaving the line box moves the table cursor to that line and refills the boxes. It returns false
// when that line cannot be registered, or when the number is out of range, in which case the
// previous text "2" comes back.
TEST_F(ItemRegisterDialogTest, LineBoxMovesTheCursor) {
    TFrmHen1 d(nullptr, *dbm, source);
    d.eGyoNo->setText(QStringLiteral("2"));
    EXPECT_FALSE(d.eGyoNoExit());
    EXPECT_EQ(lines->FieldByName("fGyoNo").AsInteger(), 2);
    EXPECT_EQ(d.box("fMei")->text(), QStringLiteral("外構"));
    EXPECT_EQ(d.eHinCD->text(), QStringLiteral("5"));
    ASSERT_EQ(recorder.shown.size(), 1u);
    // This message spells the master's name in half-width katakana, unlike the message from the OK
    // check.
    EXPECT_EQ(recorder.shown[0].text, QStringLiteral("\r\n工事項目及び特殊行の明細は品名ﾏｽﾀに登録できません"));

    d.eGyoNo->setText(QStringLiteral("9"));
    EXPECT_FALSE(d.eGyoNoExit());
    EXPECT_EQ(d.eGyoNo->text(), QStringLiteral("2"));
    EXPECT_EQ(recorder.shown.back().text, QStringLiteral("\r\n行番号は 1 から 3 までの値が許されます"));

    d.eGyoNo->setText(QStringLiteral("1"));
    EXPECT_TRUE(d.eGyoNoExit());
    EXPECT_EQ(d.eHinCD->text(), QStringLiteral("4001"));
}

// Only digits are kept: "4a0-0.8" loses a, - and ., which gives three beeps and "4008".
TEST_F(ItemRegisterDialogTest, BoxesTakeDigitsOnly) {
    TFrmHen1 d(nullptr, *dbm, source);
    d.show();
    d.eHinCD->setFocus();
    d.eHinCD->clear();
    QTest::keyClicks(d.eHinCD, QStringLiteral("4a0-0.8"));
    EXPECT_EQ(d.eHinCD->text(), QStringLiteral("4008"));
    EXPECT_EQ(recorder.beeps, 3);
}

}  // namespace
}  // namespace nm::test
