// The sort and batch-change commands of the range menu; see range_commands.h.
#include "editor/tools/range_commands.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/linetools/line_sort.h"
#include "app/sets/set_expansion.h"
#include "editor/lines/editor_undo.h"
#include "editor/tools/window_bulk_edit.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/tool_host.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/lines/batch_change_dialog.h"
#include "editortools/lines/range_dialog.h"
#include "editortools/lines/sort_dialog.h"
#include "platform/errors.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>
#include <algorithm>

namespace nm {

namespace {

// The lowest and highest line numbers among the grid's selected rows.
std::optional<std::pair<int, int>> selectedLines(ToolHost& w) {
    // Stays empty when no row is selected, so callers can tell "no selection" from a real range.
    std::optional<std::pair<int, int>> range;
    const int count = w.DsrMei.RowCount();
    for (int row = 0; row < count; ++row) {
        if (!w.DBGrd1->RowSelected(row)) continue;
        const int gyoNo = w.DsrMei.FieldValue(row, QStringLiteral("fGyoNo")).toInt();
        range = range ? std::pair{std::min(range->first, gyoNo), std::max(range->second, gyoNo)}
                      : std::pair{gyoNo, gyoNo};
    }
    return range;
}

// Runs `change` on the estimate as a bulk edit in one transaction, then
// recalculates the item (formula lines only when asked), shows it again and
// marks the estimate changed. On an error the transaction is undone and the
// item shown as it is.
template <class Change>
void changeItem(ToolHost& w, bool formulaLines, Change change) {
    TFrmDbm& d = DataModule();
    const int kouNo = w.ShownItem();
    // A mutable copy, because the change and the recalculation update kinHa and taniPer, which are
    // written back to the window state afterwards.
    EstimateContext ctx = estimateContextOf(w);
    {
        // The bulk edit is scoped to this block, so it ends before the header is read again below.
        WindowBulkEdit host(w);
        BulkEdit edit(host);
        try {
            db::Database::Transaction transaction(d.DbIni);
            change(d, ctx, kouNo);
            RecalcAfterLineChange(d, ctx, w.Name(), kouNo, formulaLines);
            transaction.Commit();
        } catch (...) {
            // A pending edit or insert on the lines is cancelled before Refresh, so Refresh does
            // not run on a half-edited record.
            if (w.TblMei.State() != db::DataSetState::Browse) w.TblMei.Cancel();
            w.TblMei.Refresh();
            throw;
        }
        // Reached only after the transaction has committed; an exception skips it.
        edit.commit();
    }
    // The rounding and unit percent left in the context by the recalculation become the window's
    // figures.
    w.state().mKinha = ctx.kinHa;
    w.state().mTaniPer = ctx.taniPer;
    w.TblKen.Refresh();
    w.DsrKen.Resync();
}

QString captionOf(ToolHost& w, const QString& sender, const QString& fallback) {
    QAction* a = w.menuItem(sender);
    // Captions of 7 characters or fewer fall back; otherwise the last 7 characters are cut, e.g.
    // "単価一括変換(&T)..." becomes "単価一括変換".
    if (!a || a->text().size() <= 7) return fallback;
    return a->text().left(a->text().size() - 7);
}

BatchDialogSetup setupOf(ToolHost& w) {
    BatchDialogSetup s;
    s.lineCount = w.DsrMei.RowCount();
    // The quantity decimals come from the set rounding for this header.
    s.quantityDecimals = ReadSetRounding(DataModule(), w.TblKen).suSyo;
    s.selected = selectedLines(w);
    s.unitPriceRate = w.TblKen.FieldByName("fTRitsu").AsString();
    return s;
}

BatchRun runIn(ToolHost& w) {
    // The closure holds w by reference, and each run of it from the dialog is a complete
    // BatchChangeInWindow, with its own transaction and backup copy.
    return [&w](const BatchInput& in) { BatchChangeInWindow(w, in.first, in.last, in.options); };
}

}  // namespace

void SortLinesInWindow(ToolHost& w, int first, int last, bool merge) {
    // A sort always recalculates formula lines, since moving lines can change what a formula line
    // covers.
    changeItem(w, true, [&](TFrmDbm& d, EstimateContext&, int kouNo) {
        SortItemLines(d.DbIni, w.Name(), kouNo, first, last, merge);
    });
    // The shown item is read again after the change to rebuild its tree node and lines.
    const int kouNo = w.ShownItem();
    w.TblMei.Refresh();
    // The child view is rebuilt and expanded only when a tree node is selected.
    if (QTreeWidgetItem* node = w.selectedNode()) {
        w.SetChildViewMod(node, kouNo);
        node->setExpanded(true);
    }
    w.SetMeisai(kouNo);
    w.DBGrd1->ClearSelectedRows();
}

void BatchChangeInWindow(ToolHost& w, int first, int last, const BatchOptions& options) {
    // The current line number is kept, or 0 with no line, so the cursor can go back to it after
    // the lines are read again.
    const int current = w.TblMei.IsEmpty() ? 0 : Int(w.TblMei, "fGyoNo");
    // Formula lines are recalculated for every target except the labour factor change.
    changeItem(w, options.target != BatchTarget::LabourFactor, [&](TFrmDbm& d, EstimateContext& ctx, int kouNo) {
        // The batch rounding uses the recalculating context together with the set's quantity
        // rounding suHa.
        BatchRounding rounding{ctx, ReadSetRounding(d, w.TblKen).suHa};
        RunBatchChange(d, rounding, w.TblKen, w.TblMei, w.Name(), kouNo, first, last, options);
    });
    // Not reached when the change throws, because changeItem rethrows; the backup copy is written
    // only after a committed change.
    WriteBackupCopy(w);
    const int kouNo = w.ShownItem();
    w.TblMei.Refresh();
    w.SetMeisai(kouNo);
    // The cursor is relocated only when a line was current before.
    if (current > 0) w.TblMei.Locate(QStringLiteral("fMisNo;fKouNo;fGyoNo"), {w.Name(), kouNo, current});
    w.DsrMei.Resync();
    w.DBGrd1->ClearSelectedRows();
}

void SMnSort1Click(ToolHost& w) {
    const int count = w.DsrMei.RowCount();
    const auto selected = selectedLines(w);
    int first = 0, last = 0;
    {
        // The range dialog starts at 0 and is bounded by the line count through SetMaxGyo.
        TFrmHani1 range(w.hostWidget(), 0, count);
        range.SetMaxGyo(count);
        // A grid selection fills the range in advance with its lowest and highest line numbers.
        if (selected) {
            range.Edit1->setText(QString::number(selected->first));
            range.Edit2->setText(QString::number(selected->second));
        }
        if (range.exec() != QDialog::Accepted) return;
        // Text that is not a number reads as 0.
        first = range.Edit1->text().trimmed().toInt();
        last = range.Edit2->text().trimmed().toInt();
    }
    // The sort dialog runs the sort itself through this callback, each time with its own range and
    // merge flag.
    TFrmSort1 sort(w.hostWidget(), count, [&w](int s, int e, bool merge) { SortLinesInWindow(w, s, e, merge); });
    sort.SetRange(first, last);
    sort.exec();
}

void MnTanHenClick(ToolHost& w, const QString& sender) {
    // Used when the menu item is missing or its caption is too short to cut.
    TFrmTan1 dialog(w.hostWidget(), captionOf(w, sender, QStringLiteral("単価一括変換")), setupOf(w), runIn(w));
    dialog.exec();
}

void MnSuHenClick(ToolHost& w) {
    // This dialog gets no sender and so no caption from the menu.
    TFrmTan2 dialog(w.hostWidget(), setupOf(w), runIn(w));
    dialog.exec();
}

void MnMSuHenClick(ToolHost& w, const QString& sender) {
    TFrmTan3 dialog(w.hostWidget(), captionOf(w, sender, QStringLiteral("見積数量一括変換")), setupOf(w), runIn(w));
    dialog.exec();
}

void MnKakeHenClick(ToolHost& w) {
    TFrmTan4 dialog(w.hostWidget(), setupOf(w), runIn(w));
    dialog.exec();
}

void registerRangeCommands() {
    EstimateCommands& c = estimateCommands();
    c.addOn<ToolHost>(QStringLiteral("SMnSort1Click"), [](ToolHost& w, const QString&) { SMnSort1Click(w); });
    c.addOn<ToolHost>(QStringLiteral("MnTanHenClick"), [](ToolHost& w, const QString& s) { MnTanHenClick(w, s); });
    c.addOn<ToolHost>(QStringLiteral("MnSuHenClick"), [](ToolHost& w, const QString&) { MnSuHenClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnMSuHenClick"), [](ToolHost& w, const QString& s) { MnMSuHenClick(w, s); });
    c.addOn<ToolHost>(QStringLiteral("MnKakeHenClick"), [](ToolHost& w, const QString&) { MnKakeHenClick(w); });
}

}  // namespace nm
