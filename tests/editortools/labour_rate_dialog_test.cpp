// The labour-rate selection dialog: rows named by the item kind, the line's
// rates as "0.0000", and what OK, a double click and an empty row choose.
#include "editortools/lines/labour_rate_dialog.h"

#include "app/calc/calc_master_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Kind 12 names five rates. The line sets rates 1, 3, 4 and 5, leaves rate 2 unset and sets rate 4
// to zero.
class LabourRateDialogTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        append(dbm->DbTbl, "M7HINCD.DB",
               {{"fCD", 12}, {"fMei", QStringLiteral("配管")}, {"fKakeMei1", QStringLiteral("標準")},
                {"fKakeMei2", QStringLiteral("改修")}, {"fKakeMei3", QStringLiteral("夜間作業")},
                {"fKakeMei4", QStringLiteral("高所")}, {"fKakeMei5", QStringLiteral("特殊")}});
        addLine(1, 1, {{"fHinCD", "12001"}, {"fMei", QStringLiteral("鋼管")}, {"fHinsyu", 12}, {"fMKake1", 1.5},
                       {"fMKake3", 0.25}, {"fMKake4", 0.0}, {"fMKake5", 2.0}});
        line = openLine(1, 1);
    }
    void TearDown() override {
        line.reset();
        CalcMasterFixture::TearDown();
    }
    std::unique_ptr<db::Table> line;
};

// Row 0 is a heading row with "歩掛" in the rate column. Rows 1 to 5 show the rate number, the
// kind's name and the rate with four decimals.
TEST_F(LabourRateDialogTest, RowsShowKindNamesAndLineRates) {
    TFrSelKake d;
    d.SetKakeValue(dbm->TblHsy, 12, *line);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("歩掛選択"));
    EXPECT_EQ(d.LbMsg1->text(), QStringLiteral("歩掛を選択してください。"));
    EXPECT_EQ(d.EdKake1->text(), QStringLiteral("12001"));
    EXPECT_EQ(d.EdKake2->text(), QStringLiteral("鋼管"));
    EXPECT_EQ(d.cellText(0, 2), QStringLiteral("歩掛"));
    const struct {
        const char* name;
        const char* value;
    } rows[] = {{"標準", "1.5000"}, {"改修", ""}, {"夜間作業", "0.2500"}, {"高所", "0.0000"}, {"特殊", "2.0000"}};
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(d.cellText(r, 0), QString::number(r));
        EXPECT_EQ(d.cellText(r, 1), QString::fromUtf8(rows[r - 1].name));
        EXPECT_EQ(d.cellText(r, 2), QString::fromUtf8(rows[r - 1].value));
    }
    EXPECT_EQ(d.CkDef->text(), QStringLiteral("ﾃﾞﾌｫﾙﾄにする"));
    EXPECT_FALSE(d.CkDef->isChecked());
}

// Kind 77 has no kind record, so the names stay empty, but the line's rates are still filled in.
TEST_F(LabourRateDialogTest, KindWithoutRowLeavesNamesEmpty) {
    TFrSelKake d;
    d.SetKakeValue(dbm->TblHsy, 77, *line);
    EXPECT_TRUE(d.cellText(1, 1).isEmpty());
    EXPECT_EQ(d.cellText(1, 2), QStringLiteral("1.5000"));
}

// OK returns the row number, its rate and its name. The unset rate 2 gives code 0 and value 0 but
// keeps its name, while rate 4, stored as 0.0, still gives code 4.
TEST_F(LabourRateDialogTest, ChoosingARow) {
    const struct {
        int row;
        int selCD;
        double selValue;
        const char* name;
    } cases[] = {{1, 1, 1.5, "標準"}, {2, 0, 0, "改修"}, {4, 4, 0, "高所"}, {5, 5, 2, "特殊"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TFrSelKake d;
        d.SetKakeValue(dbm->TblHsy, 12, *line);
        d.selectRow(c.row);
        d.BtnOkClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.SelCD, c.selCD);
        EXPECT_DOUBLE_EQ(d.SelValue, c.selValue);
        EXPECT_EQ(d.SelName, QString::fromUtf8(c.name));
    }
}

TEST_F(LabourRateDialogTest, DoubleClickChoosesLikeOk) {
    TFrSelKake d;
    d.SetKakeValue(dbm->TblHsy, 12, *line);
    d.show();
    d.selectRow(3);
    QTableWidget* grid = d.StrSelGrd1;
    const QRect cell = grid->visualItemRect(grid->item(2, 1));
    // Item views take a double click as a press and release followed by it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // Double-clicking the cell of rate row 3 accepts the dialog just as OK does, with code 3 and
    // rate 0.25.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.SelCD, 3);
    EXPECT_DOUBLE_EQ(d.SelValue, 0.25);
}

// While the Cancel button is hidden, reject leaves the dialog open. Once it is shown again, reject
// closes the dialog as Rejected.
TEST_F(LabourRateDialogTest, WithoutCancelButtonOnlyOkCloses) {
    TFrSelKake d;
    d.SetKakeValue(dbm->TblHsy, 12, *line);
    d.show();
    d.BtnCancel->hide();
    d.reject();
    EXPECT_TRUE(d.isVisible());
    d.BtnCancel->show();
    d.reject();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace nm::test
