// The material summary tools in the estimate window: the name and price
// change of a summary row changes the row's lines in every construction
// item after an undo snapshot, rebuilds the summary and shows again the
// item shown before; "編集" of the detail list edits the line in the window.
#include "app/calc/totals/koji_check.h"
#include "editor/summary/material_summary_page.h"
#include "editor/tools/summary_commands.h"
#include "editor/tools/tool_window_fixture.h"
#include "editortools/lines/line_property_dialogs.h"
#include "editortools/summary/row_change_dialog.h"
#include "editortools/summary/row_lines_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace nm::test {
namespace {

// The handler names this fixture passes to ToolWindowFixture; its TearDown removes each of them
// from estimateCommands() after every test, so nothing registered here is left for the next test.
const char* const kSummaryHandlers[] = {"AttachSummaryTools", "MnZaiTanClick", "SaveBackupFile"};

class SummaryCommands : public ToolWindowFixture {
protected:
    SummaryCommands() : ToolWindowFixture({std::begin(kSummaryHandlers), std::end(kSummaryHandlers)}) {}
    // ToolWindowFixture defines no SetUp, so the line window setup runs first and the summary tool
    // commands are registered only after it.
    void SetUp() override {
        LineWindowFixture::SetUp();
        registerSummaryToolCommands();
        // SaveBackupFile is replaced by a handler that does nothing, so any call to it while a
        // summary command runs has no effect on the test.
        estimateCommands().add(QStringLiteral("SaveBackupFile"), [](TFrmMis&, const QString&) {});
    }

    // The sample estimate with code 1001 on the root page and in item 8, both
    // of kind 100; the window shows item 5.
    TFrmMis* openWithRow() {
        // Each line is {item, line, code, name}; {5, 0} and {8, 5} put item 5 under the root and
        // item 8 under item 5; the last list gives each line's amount, with 0 on the two lines
        // that call items 5 and 8.
        TFrmMis* w = open("集計.nm8",
                          {{0, 1, "1001", "a"}, {0, 2, "5", "屋根工事"}, {5, 1, "1006", "five"}, {5, 2, "8", "雨樋"},
                           {8, 1, "1001", "a"}, {8, 2, "1008", "eight-b"}},
                          {{5, 0}, {8, 5}}, {{0, 1, 10}, {0, 2, 0}, {5, 1, 50}, {5, 2, 0}, {8, 1, 10}, {8, 2, 200}});
        // A file that fails to open yields null, which each test stops on with ASSERT_TRUE.
        if (!w) return nullptr;
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        // Marks the four lines that call no item as kind 100 directly in M9MEISAI.DB; a key that
        // is not found is skipped.
        for (auto [kouNo, gyoNo] : {std::pair{0, 1}, {5, 1}, {8, 1}, {8, 2}}) {
            if (!t.FindKey({w->Name(), kouNo, gyoNo})) continue;
            t.Edit();
            t.FieldByName("fHinsyu").SetAsInteger(100);
            t.Post();
        }
        // Refresh is needed because the kinds were written through a separate table, not through
        // the window's TblMei.
        w->TblMei.Refresh();
        // Item 5 is shown first so that the tests can check that a command shows item 5 again.
        w->Tree1->setCurrentItem(w->nodeOfItem(5));
        return w;
    }
    // Reads the stored line, keyed by window name, item and line, as text, so callers convert
    // numbers themselves.
    QString lineField(TFrmMis* w, int kouNo, int gyoNo, const char* f) {
        return value("M9MEISAI.DB", {w->Name(), kouNo, gyoNo}, f).toString();
    }
    // Scans from grid row 1 onward and takes only rows whose column 2 is not empty; it returns 0
    // when no row matches, which the tests reject with ASSERT_GT.
    int summaryRow(TFrmMis* w, const QString& code) {
        const SummaryGrid& g = w->SummaryPage->grid();
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.Cell(0, r) == code && !g.Cell(2, r).isEmpty()) return r;
        return 0;
    }
    // The grid's rows are numbered from 1 while the view's model counts from 0, hence r - 1.
    void selectRow(TFrmMis* w, int r) {
        QTableView* grid = w->SummaryPage->StrGrd1;
        grid->setCurrentIndex(grid->model()->index(r - 1, 1));
    }
};

TEST_F(SummaryCommands, RowChangeEditsEveryItemUndoablyAndReturnsToTheItem) {
    TFrmMis* w = openWithRow();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->ShownItem(), 5);
    w->SummaryPage->BtnMeisaiClick(kSummaryDetails);
    w->showPage(kPageSummary);  // with rows built, the page builds again without asking
    const int row = summaryRow(w, "1001");
    ASSERT_GT(row, 0);
    // Column 6 sums the two 1001 lines: 10 + 10 = 20.
    EXPECT_EQ(w->SummaryPage->grid().Cell(6, row), "20");
    selectRow(w, row);
    ASSERT_TRUE(w->SummaryPage->BtnTan1->isEnabled());
    const std::string before = rowsOf(w->Name());
    // Both flags are cleared so the checks after the change prove that the command set them.
    w->state().SaveFlg = false;
    mainWindowPort().setUndoFlg(false);

    // The reaction is queued before the click because the click blocks until the modal dialog
    // closes.
    whenShown<TFrZaiTan1>([](TFrZaiTan1& d) {
        EXPECT_EQ(d.EdCD1->text(), "1001");
        d.EdNewTan->setText("15");
        d.EdName2->setText("新品名");
        d.BtnOK->click();
    });
    w->SummaryPage->BtnTan1->click();

    for (int kouNo : {0, 8}) {
        EXPECT_EQ(lineField(w, kouNo, 1, "fMTan").toDouble(), 15);
        EXPECT_EQ(lineField(w, kouNo, 1, "fKin").toDouble(), 15);
        EXPECT_EQ(lineField(w, kouNo, 1, "fMei"), "新品名");
    }
    // 15 + 15 for the two changed 1001 lines, 50 for item 5's line and 200 for item 8's second
    // line; the call lines add 0.
    EXPECT_EQ(headerKin(w->Name()), 15 + 50 + 15 + 200);
    EXPECT_FALSE(CheckKoujiGoukei(*dbm, w->Name()));
    EXPECT_TRUE(w->state().SaveFlg);
    EXPECT_TRUE(mainWindowPort().undoFlg());
    // After the change the same row sums 15 + 15 = 30.
    EXPECT_EQ(w->SummaryPage->grid().Cell(6, summaryRow(w, "1001")), "30") << "the summary was built again";
    EXPECT_EQ(w->ShownItem(), 5) << "the detail page shows the item it showed before";
    EXPECT_EQ(w->nodeNumber(w->Tree1->currentItem()), 5);

    // Undo restores every row to the snapshot taken before the dialog opened.
    w->runHandler("Undo1Click", "Undo2");
    EXPECT_TRUE(rowsOf(w->Name()) == before);
}

TEST_F(SummaryCommands, CancelledRowChangeChangesNothing) {
    TFrmMis* w = openWithRow();
    ASSERT_TRUE(w);
    w->SummaryPage->BtnMeisaiClick(kSummaryDetails);
    selectRow(w, summaryRow(w, "1001"));
    const std::string before = rowsOf(w->Name());
    whenShown<TFrZaiTan1>([](TFrZaiTan1& d) {
        d.EdNewTan->setText("15");
        d.BtnCancel->click();
    });
    // Runs the menu handler rather than the button; it opens the same dialog, and Cancel must
    // discard the price entered.
    w->runHandler("MnZaiTanClick", "MnZaiTan");
    EXPECT_TRUE(rowsOf(w->Name()) == before);
    EXPECT_EQ(w->ShownItem(), 5);
}

TEST_F(SummaryCommands, EditOfTheDetailListRunsTheLineProperties) {
    TFrmMis* w = openWithRow();
    ASSERT_TRUE(w);
    w->SummaryPage->BtnMeisaiClick(kSummaryDetails);
    const int row = summaryRow(w, "1001");
    selectRow(w, row);
    ASSERT_TRUE(w->SummaryPage->BtMeisai->isEnabled());
    QStringList listed;
    whenShown<TFrZaiMei>([&](TFrZaiMei& d) {
        for (int r = 0; r < d.DBGrid1->rowCount(); ++r)
            listed << d.DBGrid1->item(r, 0)->text() + "/" + d.DBGrid1->item(r, 1)->text();
        int item8 = 0;
        for (int r = 0; r < d.DBGrid1->rowCount(); ++r)
            if (d.DBGrid1->item(r, 0)->text() == "8") item8 = r;
        d.DBGrid1->setCurrentCell(item8, 0);
        // Queued before BtEdit is clicked, because the click blocks while the line dialog is
        // modal.
        whenShown<TFrMeiEd1>([](TFrMeiEd1& e) { e.accept(); });
        d.BtEdit->click();
        // Checked while the list dialog is still open, right after the line dialog has closed.
        EXPECT_EQ(w->ShownItem(), 8) << "the line's item is shown";
        d.accept();
    });
    w->SummaryPage->BtMeisai->click();
    // Sorted because the order of the list is not part of the rule.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"0/1", "8/1"}));
}

}  // namespace
}  // namespace nm::test
