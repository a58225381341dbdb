// The recalculation options dialog and the zero-line deletion dialog: texts,
// defaults, which controls are enabled, and what they hand back, driven by
// mouse clicks and keys.
#include "editortools/recalc/delete_lines_dialog.h"
#include "editortools/recalc/recalc_dialog.h"

#include "support/scratch.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nm {
namespace {

// A click near the left edge: a check box or radio button stretched by
// its layout takes clicks on its indicator and text only.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

// Looks through every QLabel below the dialog, at any depth, and wants the whole text to match; a
// label that merely contains the text does not count.
bool hasLabel(QWidget& dialog, const QString& text) {
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (l->text() == text) return true;
    return false;
}

// Besides the fixed texts, this checks the starting state: the box is off, the first radio button
// is already checked yet all three are disabled, and one click on the box enables all of them.
TEST(RecalcDialogTest, TextsAndDefaults) {
    TFrSai1 d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("再計算"));
    EXPECT_TRUE(hasLabel(d, QStringLiteral("見積書の明細金額を初期設定（端数処理など）に従い、全て再計算します。")));
    EXPECT_TRUE(hasLabel(d, QStringLiteral("複合値計算で使用する単価、原価、歩掛")));
    EXPECT_EQ(d.findChild<QGroupBox*>()->title(), QStringLiteral("複合単価ｵﾌﾟｼｮﾝ"));
    EXPECT_EQ(d.CbFuku1->text(), QStringLiteral("複合単価を再計算する"));
    EXPECT_EQ(d.RbFuk1->text(), QStringLiteral("ﾏｽﾀ値"));
    EXPECT_EQ(d.RbFuk2->text(), QStringLiteral("ﾏｽﾀ値または入力値（ﾏｽﾀ値が0なら入力値を使用）"));
    EXPECT_EQ(d.RbFuk3->text(), QStringLiteral("入力値（見積書の入力値を使用）"));
    EXPECT_EQ(d.BtOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.BtCancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_FALSE(d.CbFuku1->isChecked());
    EXPECT_TRUE(d.RbFuk1->isChecked());
    for (QRadioButton* rb : {d.RbFuk1, d.RbFuk2, d.RbFuk3}) EXPECT_FALSE(rb->isEnabled());
    click(d.CbFuku1);
    for (QRadioButton* rb : {d.RbFuk1, d.RbFuk2, d.RbFuk3}) EXPECT_TRUE(rb->isEnabled());
}

TEST(RecalcDialogTest, ChoiceOnOk) {
    // Each case first turns the box on, because a disabled radio button takes no click, then picks
    // the radio, and for box false turns the box off again. So {false, 3, 0} shows that a choice
    // made while the box was on is dropped: myFukuSW is 0 whenever the box is off, and otherwise
    // the radio's number from 1 to 3.
    const struct {
        bool box;   // the box as OK finds it
        int radio;  // the radio button chosen while the box was on
        int expected;
    } cases[] = {{false, 3, 0}, {false, 1, 0}, {true, 1, 1}, {true, 2, 2}, {true, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " " << c.radio);
        TFrSai1 d;
        d.show();
        click(d.CbFuku1);
        // Any radio number other than 1 or 2 clicks RbFuk3.
        click(c.radio == 1 ? d.RbFuk1 : c.radio == 2 ? d.RbFuk2 : d.RbFuk3);
        if (!c.box) click(d.CbFuku1);
        click(d.BtOK);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.myFukuSW, c.expected);
    }
}

// Enter takes the default button; Cancel gives nothing and beeps only once,
// before the dialog.
TEST(RecalcDialogTest, AskAnswersByButton) {
    // The recorder counts across both calls, so the final 2 is one beep per call.
    test::MessageRecorder recorder;
    // AskRecalcOptions only returns once its modal dialog closes. The clicks are therefore queued
    // with a zero-delay timer that fires inside the dialog's event loop, where the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrSai1*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        click(d->CbFuku1);
        click(d->RbFuk2);
        // With the box on and the second radio chosen, Return gives 2.
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(AskRecalcOptions(nullptr), std::optional<int>(2));
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrSai1*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        click(d->BtCancel);
    });
    // Cancel closes the dialog with no value, whatever the controls hold.
    EXPECT_EQ(AskRecalcOptions(nullptr), std::nullopt);
    EXPECT_EQ(recorder.beeps, 2);
}

// Unlike the recalculation dialog, CbSu starts checked here, so the delete button is enabled from
// the start.
TEST(DeleteLinesDialogTest, TextsAndDefaults) {
    TFrDelMei d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("明細行削除"));
    EXPECT_TRUE(hasLabel(d, QStringLiteral("明細行を削除した後、見積書を再計算します。")));
    EXPECT_EQ(d.findChild<QGroupBox*>()->title(), QStringLiteral("削除条件"));
    EXPECT_EQ(d.CbSu->text(), QStringLiteral("見積数量=0"));
    EXPECT_EQ(d.CbTan->text(), QStringLiteral("見積単価=0"));
    EXPECT_EQ(d.BtDel->text(), QStringLiteral("削除"));
    EXPECT_EQ(d.BtCancel->text(), QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    EXPECT_TRUE(d.CbSu->isChecked());
    EXPECT_FALSE(d.CbTan->isChecked());
    EXPECT_TRUE(d.BtDel->isEnabled());
}

// With both conditions cleared neither the button nor Enter confirms.
TEST(DeleteLinesDialogTest, DeleteNeedsACondition) {
    TFrDelMei d;
    d.show();
    // CbSu is the only condition checked by default, so this click leaves none.
    click(d.CbSu);
    EXPECT_FALSE(d.BtDel->isEnabled());
    click(d.BtDel);
    QTest::keyClick(&d, Qt::Key_Return);
    // The dialog stays open and unaccepted after both the click and the Return.
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);

    click(d.CbTan);
    EXPECT_TRUE(d.BtDel->isEnabled());
    // CbSu is turned back on, so both conditions are returned.
    click(d.CbSu);
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.conditions().zeroQuantity);
    EXPECT_TRUE(d.conditions().zeroPrice);
}

// CbTan is added to the default CbSu, so the answer carries both conditions; Cancel afterwards
// gives no value.
TEST(DeleteLinesDialogTest, AskAnswersByButton) {
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrDelMei*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        click(d->CbTan);
        click(d->BtDel);
    });
    const auto chosen = AskDeleteConditions(nullptr);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(chosen->zeroQuantity);
    EXPECT_TRUE(chosen->zeroPrice);

    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrDelMei*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        click(d->BtCancel);
    });
    EXPECT_FALSE(AskDeleteConditions(nullptr).has_value());
}

}  // namespace
}  // namespace nm
