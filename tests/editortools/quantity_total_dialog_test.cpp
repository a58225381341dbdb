// The range dialog that keeps its range (TFrmHani0) and the quantity total
// of a range into the line being edited (TFrmHani5): the checks and their
// messages, "全行選択", the digit-only boxes, and which lines the total
// counts.
#include "editortools/lines/quantity_total_dialog.h"

#include "app/calc/calc_master_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

TEST(QuantityRangeDialog, OkKeepsOnlyRangesWithinTheLines) {
    struct Case {
        const char* first;
        const char* last;
        bool accepted;
        int strGyo, endGyo;
        QString message;
    };
    const Case cases[] = {
        {"1", "5", true, 1, 5, {}},
        {"2", "999", true, 2, 5, {}},  // up to the last line
        {"", "3", false, 0, 3, "行に 0 は指定できません。"},  // an empty box reads 0
        {"1", "6", false, 1, 6, "指定範囲が明細の最大行を超えています。"},
        {"4", "2", false, 4, 2, "開始行が終了行より大きい。"},
    };
    TFrmHani0::SetMaxGyo(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "-" + c.last);
        MessageRecorder boxes;
        TFrmHani0 d(nullptr);
        d.Edit1->setText(c.first);
        d.Edit2->setText(c.last);
        d.Button1->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(d.StrGyo, c.strGyo);
        EXPECT_EQ(d.EndGyo, c.endGyo);
        EXPECT_EQ(boxes.shown.empty() ? QString() : boxes.shown.back().text, c.message);
        EXPECT_EQ(boxes.beeps, c.accepted ? 0 : 1);
    }

    // 全行選択 puts 1 to 999 into the disabled boxes; an item without lines
    // refuses every range.
    TFrmHani0 all(nullptr);
    all.CbAll1->setChecked(true);
    EXPECT_EQ(all.Edit1->text(), "1");
    EXPECT_EQ(all.Edit2->text(), "999");
    EXPECT_FALSE(all.Edit2->isEnabled());
    all.Button1->click();
    EXPECT_EQ(all.result(), QDialog::Accepted);
    TFrmHani0::SetMaxGyo(0);
    MessageRecorder boxes;
    TFrmHani0 none(nullptr);
    none.Edit1->setText("1");
    none.Edit2->setText("1");
    none.Button1->click();
    EXPECT_NE(none.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.shown.back().text, "指定範囲が明細の最大行を超えています。");
}

TEST(QuantityRangeDialog, BoxesTakeDigitsOnly) {
    MessageRecorder boxes;
    TFrmHani0 d(nullptr);
    d.Edit1->clear();
    QTest::keyClicks(d.Edit1, "1a-2");
    EXPECT_EQ(d.Edit1->text(), "12");
    EXPECT_EQ(boxes.beeps, 2);
}

class QuantityTotal : public CalcMasterFixture {};

TEST_F(QuantityTotal, SumsTheItemLinesOfTheRangeIntoTheEditedLine) {
    addHeader();
    const struct {
        int gyoNo, kind;
        const char* code;
        const char* su;
        const char* unit;
    } lines[] = {
        {1, 0, "1001", "2.5", "m"}, {2, 7, "1002", "4", "m"},    {3, 0, "7", "100", "m"},
        {4, 5, "91001", "1", "m"},  {5, 0, "1003", "10", "個"}, {6, 0, "1004", "1000", "m"},
    };
    for (const auto& l : lines)
        addLine(0, l.gyoNo, {{"fHinCD", l.code}, {"fGyoKu", l.kind}, {"fMSu", l.su}, {"fTani", l.unit}});
    TFrmHani0::SetMaxGyo(6);
    struct Case {
        const char* last;
        const char* unit;  // nullptr: no unit filter
        double total;
    };
    const Case cases[] = {{"5", nullptr, 2.5 + 4 + 10}, {"5", "m", 6.5}, {"999", "個", 10}, {"999", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.last) + (c.unit ? std::string(" ") + c.unit : std::string()));
        std::optional<double> stored;
        // Line 6 is the one being edited: never counted.
        TFrmHani5 d(nullptr, {dbm->DbIni, kMisNo, 0}, 6, [&](double total) { stored = total; });
        d.Edit1->setText("1");
        d.Edit2->setText(c.last);
        d.CbTani->setChecked(c.unit != nullptr);
        EXPECT_EQ(d.EdTani->isEnabled(), c.unit != nullptr);
        if (c.unit) d.EdTani->setText(QString::fromUtf8(c.unit));
        d.Button1->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, c.total);
    }
}

}  // namespace
}  // namespace nm::test
