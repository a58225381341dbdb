// The print-overflow editor's "明細画面を表示" in the estimate window: the
// line's item is shown and the line becomes the current and only selected
// row.
#include "editor/lines/print_overflow_command.h"

#include "controls/nm_grid.h"
#include "editor/line_window_fixture.h"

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

}  // namespace
}  // namespace nm::test
