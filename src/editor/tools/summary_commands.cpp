// The tools of the material summary page; see summary_commands.h.
#include "editor/tools/summary_commands.h"

#include "app/data_module.h"
#include "app/summary/expense_category.h"
#include "app/summary/summary_chart.h"
#include "app/summary/summary_grid.h"
#include "app/summary/summary_row_edit.h"
#include "app/summary/summary_selection.h"
#include "editor/lines/editor_undo.h"
#include "editor/lines/line_item_services.h"
#include "editor/summary/material_summary_page.h"
#include "editor/tools/window_bulk_edit.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/tool_host.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/summary/chart_dialog.h"
#include "editortools/summary/conditions_dialog.h"
#include "editortools/summary/row_change_dialog.h"
#include "editortools/summary/row_lines_dialog.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace nm {

namespace {

// The summary row the page's grid stands on, as the name and price change
// opens on it.
SummaryRowValues rowValues(const MaterialSummaryPage& page) {
    using namespace summary_col;
    const SummaryGrid& g = page.grid();
    // The row index is the page's selection; every value is read as the grid's cell text.
    const int r = page.selectedRow();
    SummaryRowValues v;
    v.row = r;
    v.code = g.Cell(kCode, r);
    v.name = g.Cell(kName, r);
    v.price = g.Cell(kPrice, r);
    v.cost = g.Cell(kCost, r);
    v.hatCD = g.Cell(kHatCode, r);
    v.hatName = g.Cell(kHatName, r);
    // Only the kind is trimmed; the other cells are passed as shown.
    v.kind = g.Cell(kKind, r).trimmed();
    return v;
}

// The change of the dialog on the estimate: one bulk edit, undo snapshot
// first; on a failure nothing is changed and the window reads its lines
// again.
void changeRowLines(ToolHost& w, const SummaryRowChange& change) {
    TFrmDbm& d = DataModule();
    // A mutable copy, because the change updates kinHa and taniPer, which go to the window state
    // afterwards.
    EstimateContext ctx = estimateContextOf(w);
    {
        WindowBulkEdit host(w);
        BulkEdit edit(host);
        std::set<int> items;
        try {
            // The result is the set of items whose lines changed.
            items = ChangeSummaryRowLines(d, ctx, w.Name(), change);
        } catch (...) {
            w.TblMei.Refresh();
            throw;
        }
        // commit() is called only when at least one item changed.
        if (!items.empty()) edit.commit();
    }
    w.state().mKinha = ctx.kinHa;
    w.state().mTaniPer = ctx.taniPer;
    w.TblKen.Refresh();
    w.DsrKen.Resync();
    // The backup copy is written on every return without an error, whether or not any item
    // changed.
    WriteBackupCopy(w);
}

// Shows item kouNo's lines with its tree node selected, without the tree's
// change handling.
void showItem(ToolHost& w, int kouNo) {
    {
        // QSignalBlocker silences Tree1 until the block ends, so setCurrentItem does not start the
        // tree's own item switch; the lines are read here instead.
        const QSignalBlocker block(w.Tree1);
        if (QTreeWidgetItem* node = w.nodeOfItem(kouNo)) w.Tree1->setCurrentItem(node);
    }
    w.TblMei.Refresh();
    w.SetMeisai(kouNo);
}

// "編集" of the detail lines: the window shows the line and runs its line
// properties.
bool editSummaryLine(ToolHost& w, int kouNo, int gyoNo) {
    // On the same item it only switches to the detail page; otherwise selecting the item's node
    // lets the tree show that item.
    if (kouNo == w.ShownItem())
        w.showPage(kPageDetail);
    else if (QTreeWidgetItem* node = w.nodeOfItem(kouNo))
        w.Tree1->setCurrentItem(node);
    // Returns false when the line is not found, so the caller knows no edit ran.
    if (!w.TblMei.Locate(QStringLiteral("fMisNo;fKouNo;fGyoNo"), {w.Name(), kouNo, gyoNo})) return false;
    w.DsrMei.Resync();
    w.DBGrd1->ClearSelectedRows();
    // Runs the line properties as the BtEdit button would and returns their result.
    return MnMEditClick(w, QStringLiteral("BtEdit"));
}

void attachSummaryTools(ToolHost& w) {
    MaterialSummaryPage* page = w.SummaryPage;
    // Without a summary page there is nothing to attach to.
    if (!page) return;
    // The page's callbacks hold w by reference and route its buttons to the commands below;
    // OnChangePrices ignores its argument.
    page->OnConditions = [&w] { return SummaryConditionsClick(w); };
    page->OnChangePrices = [&w](int) { MnZaiTanClick(w); };
    page->OnShowLines = [&w](const SummaryRowDetail& row) { BtMeisaiClick(w, row); };
    page->OnChart = [&w] { SummaryChartClick(w); };
}

}  // namespace

bool SummaryConditionsClick(ToolHost& w) {
    // The dialog edits a copy, which replaces the window's conditions only on OK, so Cancel leaves
    // them as they were; the result says whether they changed.
    SummaryConditions c = w.state().summary;
    TFrmJyou dialog(w.hostWidget(), DataModule(), w.Name(), c);
    if (dialog.exec() != QDialog::Accepted) return false;
    w.state().summary = c;
    return true;
}

void MnZaiTanClick(ToolHost& w) {
    MaterialSummaryPage* page = w.SummaryPage;
    // Needs a page and a selected row above 0.
    if (!page || page->selectedRow() <= 0) return;
    // The item shown now is remembered, so it is shown again at the end after both OK and Cancel.
    const int kouNo = w.ShownItem();
    bool ok = false;
    {
        TFrZaiTan1 dialog(w.hostWidget(), DataModule(), rowValues(*page),
                          [&w](const SummaryRowChange& change) { changeRowLines(w, change); });
        // The dialog is destroyed at the end of this block, before the page is shown and
        // refreshed.
        ok = dialog.exec() == QDialog::Accepted;
    }
    if (ok) {
        w.showPage(kPageSummary);
        // After OK the summary page is shown with its details refreshed.
        page->BtnMeisaiClick(kSummaryDetails);
    }
    showItem(w, kouNo);
}

void BtMeisaiClick(ToolHost& w, const SummaryRowDetail& row) {
    // A row of 0 or below opens nothing.
    if (row.row <= 0) return;
    // The callback lets the dialog's 編集 jump to a line in the window and edit it there.
    TFrZaiMei dialog(w.hostWidget(), DataModule(), [&w](int kouNo, int gyoNo) { return editSummaryLine(w, kouNo, gyoNo); });
    SummaryRowQuery q;
    q.misNo = w.Name();
    q.kind = row.kind;
    q.row = row.row;
    q.code = row.codeText;
    q.priceText = row.priceText;
    q.costText = row.costText;
    q.lump = row.lump;
    q.masterPriceMode = row.masterPriceMode;
    dialog.SetZairyoMode(q);
    dialog.exec();
}

void SummaryChartClick(ToolHost& w) {
    if (!w.SummaryPage) return;
    TFrmDbm& d = DataModule();
    // The chart is built from the grid's current cells and the expense categories read from the
    // data module.
    TFrmChr dialog(w.hostWidget(), SummaryChartOf(w.SummaryPage->grid(), ExpenseCategories::Read(d)));
    dialog.exec();
}

void registerSummaryToolCommands() {
    EstimateCommands& c = estimateCommands();
    // The summary tools are hooked into the page only when the AttachSummaryTools command is run
    // on the window.
    c.addOn<ToolHost>(QStringLiteral("AttachSummaryTools"), [](ToolHost& w, const QString&) { attachSummaryTools(w); });
    c.addOn<ToolHost>(QStringLiteral("MnZaiTanClick"), [](ToolHost& w, const QString&) { MnZaiTanClick(w); });
}

}  // namespace nm
