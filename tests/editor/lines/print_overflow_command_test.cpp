// The print-overflow editor on the estimate window: "明細画面を表示" shows
// the line's item and makes the line the current and only selected row; a
// row posted in the editor is a change of the estimate, shown at once.
#include "editor/lines/print_overflow_command.h"

#include "controls/nm_grid.h"
#include "editor/line_window_fixture.h"
#include "editortools/print_overflow/print_overflow_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace nm::test {
namespace {

class PrintOverflowCommand : public LineWindowFixture {};

TEST_F(PrintOverflowCommand, ShowLineMovesTheWindowToTheLine) {
    TFrmMis* w = openSample("見積.nm8");
    ASSERT_TRUE(w);
    select(w, {1, 3});
    ASSERT_EQ(w->LKouNo->text(), "0");
    struct Case {
        int kouNo, gyoNo;
    };
    for (const Case& c : {Case{5, 2}, Case{5, 1}, Case{0, 3}}) {
        ShowLineInWindow(*w, c.kouNo, c.gyoNo);
        EXPECT_EQ(w->LKouNo->text(), QString::number(c.kouNo));
        EXPECT_EQ(w->nodeNumber(w->selectedNode()), c.kouNo);
        EXPECT_EQ(w->TblMei.FieldByName("fKouNo").AsInteger(), c.kouNo);
        EXPECT_EQ(w->TblMei.FieldByName("fGyoNo").AsInteger(), c.gyoNo);
        const auto rows = w->DBGrd1->SelectedRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(w->DsrMei.RowOfBookmark(rows[0]), w->DsrMei.CurrentRow());
    }
}

TEST_F(PrintOverflowCommand, APostedRowMarksTheEstimateChangedAndShowsAtOnce) {
    TFrmMis* w = openSample("見積.nm8");
    ASSERT_TRUE(w);
    w->state().SaveFlg = false;
    append("M10PrtMei.DB", {{"fMisNo", w->Name()}, {"fKouNo", 0}, {"fGyoNo", 3}, {"fHinCD", "1002"}, {"fMei", "c"}});
    // The window shows line 3 before the editor opens, standing on line 1.
    goToRow(w, 0);
    ASSERT_EQ(w->DsrMei.FieldValue(2, "fMei").toString(), "c");
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFrPrtOver*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        ran = true;
        d->DsrPMei.Edit();
        d->TblPMei.FieldByName("fMei").SetAsString("c-短縮");
        d->BtnPost->click();
        d->BtnClose->click();
    });
    MnPrtOverClick(*w);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(w->state().SaveFlg);  // closing asks to save
    EXPECT_TRUE(w->state().EditMeiFlg);
    EXPECT_EQ(w->DsrMei.FieldValue(2, "fMei").toString(), QStringLiteral("c-短縮"));
    int nameColumn = -1;
    for (size_t i = 0; i < w->DBGrd1->Columns().size(); ++i)
        if (w->DBGrd1->Columns()[i].FieldName == "fMei") nameColumn = int(i);
    ASSERT_GE(nameColumn, 0);
    EXPECT_EQ(w->DBGrd1->ShownText(2, nameColumn), QStringLiteral("c-短縮"));
}

}  // namespace
}  // namespace nm::test
