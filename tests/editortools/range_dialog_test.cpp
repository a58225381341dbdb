// The range dialog "範囲入力": which ranges OK accepts and the message of
// each refusal, the choices of its radio group, and the range-only form.
#include "editortools/lines/range_dialog.h"
#include "support/scratch.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace nm {
namespace {

TEST(RangeDialog, OkAcceptsOnlyRangesWithinTheLines) {
    struct Case {
        const char* first;
        const char* last;
        bool accepted;
        QString message;
    };
    const Case cases[] = {
        {"1", "5", true, {}},
        {"2", "2", true, {}},
        {"1", "999", true, {}},  // up to the last line
        {"3", "1000", true, {}},
        {"0", "3", false, "行に 0 は指定できません。"},
        {"1", "0", false, "行に 0 は指定できません。"},
        {"1", "6", false, "指定範囲が明細の最大行を超えています。"},
        {"6", "999", false, "指定範囲が明細の最大行を超えています。"},
        {"4", "2", false, "開始行が終了行より大きい。"},
        {"a", "2", false, "'a' は整数ではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "-" + c.last);
        test::MessageRecorder boxes;
        TFrmHani1 dialog(nullptr, 3, 5);
        dialog.Edit1->setText(c.first);
        dialog.Edit2->setText(c.last);
        dialog.Button1->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(boxes.shown.empty() ? QString() : boxes.shown.back().text, c.message);
        EXPECT_EQ(boxes.beeps, c.accepted ? 0 : 1);
        // The box keeps what was typed.
        EXPECT_EQ(dialog.Edit2->text(), c.last);
    }
}

TEST(RangeDialog, ChoicesFillTheBoxes) {
    test::MessageRecorder boxes;
    TFrmHani1 dialog(nullptr, 4, 5);
    EXPECT_EQ(dialog.Rg1ItemIndex(), 0);
    dialog.SetRg1ItemIndex(1);
    EXPECT_EQ(dialog.Edit1->text(), "1");
    EXPECT_EQ(dialog.Edit2->text(), "3");
    EXPECT_FALSE(dialog.Edit1->isEnabled());
    dialog.SetRg1ItemIndex(2);
    EXPECT_EQ(dialog.Edit2->text(), "999");
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.SetRg1ItemIndex(0);
    EXPECT_TRUE(dialog.Edit2->isEnabled());

    // On the first line "above the input line" is the range 1 to 0.
    TFrmHani1 first(nullptr, 1, 5);
    first.SetRg1ItemIndex(1);
    first.Button1->click();
    EXPECT_NE(first.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.shown.back().text, "行に 0 は指定できません。");
}

TEST(RangeDialog, RangeOnlyFormHidesTheChoicesAndTakesItsOwnMaximum) {
    test::MessageRecorder boxes;
    TFrmHani1 dialog(nullptr, 1, 0);
    dialog.SetMaxGyo(7);
    EXPECT_TRUE(dialog.Rg1->isHidden());
    dialog.Edit1->setText("1");
    dialog.Edit2->setText("7");
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.shown.empty());
    // An item without lines refuses every range ("to the last line" is 0).
    TFrmHani1 empty(nullptr, 1, 0);
    empty.Edit1->setText("1");
    empty.Edit2->setText("999");
    empty.Button1->click();
    EXPECT_NE(empty.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.shown.back().text, "行に 0 は指定できません。");
    empty.Edit2->setText("1");
    empty.Button1->click();
    EXPECT_NE(empty.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.shown.back().text, "指定範囲が明細の最大行を超えています。");
}

}  // namespace
}  // namespace nm
