// The editing commands on lines and text; see line_commands.h.
#include "editor/lines/line_commands.h"

#include "app/clipboard/line_clipboard.h"
#include "app/data_module.h"
#include "controls/nm_grid.h"
#include "editor/lines/edit_menu.h"
#include "editor/lines/editor_undo.h"
#include "editor/lines/print_overflow_command.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/line_host.h"
#include "editor/lines/grid_still.h"
#include "editor/window/main_window_port.h"
#include "editortools/lines/paste_options_dialog.h"
#include "editortools/common/wait_cursor.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

namespace nm {

// The special line codes are kept as text because SetSpecialLine enters them through the code
// field's SetText.
const QString kMsgDeleteLines = QStringLiteral("明細を削除しますか？");
const QString kSubtotalCodeText = QStringLiteral("91001");
const QString kTaxCodeText = QStringLiteral("91002");
const QString kRemarkCodeText = QStringLiteral("91003");
const QString kPaymentCodeText = QStringLiteral("91004");

namespace {

// Returns null unless a QLineEdit has the focus. Callers use it only for the CoverEdit target, for
// which editTargetOf has already found one.
QLineEdit* focusedEdit() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

// After a paste or delete: the tables read anew, the item's tree node
// rebuilt and opened, the item shown again on line `gyoNo`, the backup
// copy written.
void showChangedItem(LineHost& w, int kouNo, int gyoNo) {
    // The header, item and line tables are read anew after the bulk change. The selected tree node
    // gets its children rebuilt for kouNo. The grid then moves to line gyoNo of this window and
    // item; if that line is gone, it stays where SetMeisai put it.
    w.TblKen.Refresh();
    w.TblKbn.Refresh();
    w.TblMei.Refresh();
    w.DsrKen.Resync();
    if (QTreeWidgetItem* node = w.selectedNode()) {
        w.SetChildViewMod(node, kouNo);
        node->setExpanded(true);
    }
    w.SetMeisai(kouNo);
    if (w.TblMei.Locate(QStringLiteral("fMisNo;fKouNo;fGyoNo"), {w.Name(), kouNo, gyoNo}))
        w.DsrMei.Resync();
    WriteBackupCopy(w);
}

// Walks every row and marks it selected, then returns to the row that was current. The grid is
// disabled during the walk, and the guard enables it again even if an exception leaves. An empty
// table returns at once.
void selectAllLines(LineHost& w) {
    if (w.DsrMei.RowCount() == 0) return;
    WaitCursor wait;
    TDataSource& lines = w.DsrMei;
    const int current = lines.CurrentRow();
    struct Enable {
        QWidget* grid;
        ~Enable() { grid->setEnabled(true); }
    } enable{w.DBGrd1};
    w.DBGrd1->setEnabled(false);
    for (int row = 0; row < lines.RowCount(); ++row) {
        lines.MoveTo(row);
        w.DBGrd1->SelectCurrentRow(true);
    }
    lines.MoveTo(current);
}

}  // namespace

// Bookmarks the data source cannot map to a row (-1) are dropped. With no selection, the current
// row is used alone. Lines whose fGyoNo is 0 or less are left out. For example, with nothing
// selected and a current row whose fGyoNo is 4, the result is {4}.
std::vector<int> SelectedGyoNos(LineHost& w) {
    TDataSource& lines = w.DsrMei;
    std::vector<int> rows;
    for (const db::Bookmark& mark : w.DBGrd1->SelectedRows())
        if (const int row = lines.RowOfBookmark(mark); row >= 0) rows.push_back(row);
    if (rows.empty() && lines.RowCount() > 0 && lines.CurrentRow() >= 0) rows.push_back(lines.CurrentRow());
    std::vector<int> gyoNos;
    for (int row : rows) {
        const int gyoNo = lines.FieldValue(row, QStringLiteral("fGyoNo")).toInt();
        if (gyoNo > 0) gyoNos.push_back(gyoNo);
    }
    return gyoNos;
}

// Posts a line being edited so it is copied as typed. The copy flag set here is what edit1Enabling
// reads as meiCopy to enable Paste.
void CopyMeisai(LineHost& w) {
    WaitCursor wait;
    if (w.lineEditing()) w.DsrMei.Post();
    CopyLines(*FrmDbm, w.Name(), w.ShownItem(), SelectedGyoNos(w));
    mainWindowPort().setMeiCopyFlg(true);
}

// Answering No to the question returns false with nothing changed. The undo snapshot is taken
// before any line is deleted, so Undo restores the lines. kinHa and taniPer come back from the
// deletion through ctx into the window's state.
bool DeleteMeisai(LineHost& w, bool ask) {
    if (ask) {
        messages().beep();
        if (showMessage(kMsgDeleteLines, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) return false;
    }
    WaitCursor wait;
    w.state().EditMeiFlg = true;
    w.state().SaveFlg = true;
    TakeUndoSnapshot(w);
    const std::vector<int> gyoNos = SelectedGyoNos(w);
    const int kouNo = w.ShownItem();
    // The current line number is read before the deletion so the grid returns to it afterwards; it
    // is 0 when the item has no lines.
    const int current = w.TblMei.IsEmpty() ? 0 : w.TblMei.FieldByName("fGyoNo").AsInteger();
    {
        GridStill still(w);
        EstimateContext ctx = estimateContextOf(w);
        DeleteLines(*FrmDbm, ctx, w.Name(), kouNo, gyoNos);
        w.state().mKinha = ctx.kinHa;
        w.state().mTaniPer = ctx.taniPer;
    }
    // The selection's bookmarks point at deleted rows, so it is cleared before the item is shown
    // again.
    w.DBGrd1->ClearSelectedRows();
    showChangedItem(w, kouNo, current);
    return true;
}

// Does nothing with more than one row selected, matching the menu's enabling.
void PasteMeisai(LineHost& w) {
    if (w.DBGrd1->SelectedRows().size() > 1) return;
    if (w.lineEditing()) w.DsrMei.Post();
    const int kouNo = w.ShownItem();
    const int current = w.TblMei.IsEmpty() ? 0 : w.TblMei.FieldByName("fGyoNo").AsInteger();
    // Lines are pasted at the current line's number, or at 1 for an empty item. The guard sets
    // InsGyoNo back to 0 when the function leaves, including by an exception.
    w.state().InsGyoNo = std::max(1, current);
    struct Reset {
        LineHost& w;
        ~Reset() { w.state().InsGyoNo = 0; }
    } reset{w};
    if (w.TblMei.RecordCount() == w.state().InsGyoNo && AskPasteAtEnd(w.hostWidget())) w.state().InsGyoNo = w.TblMei.RecordCount() + 1;

    WaitCursor wait;
    w.state().EditMeiFlg = true;
    w.state().SaveFlg = true;
    // As in DeleteMeisai, the snapshot comes before the change, and the grid stays still while
    // MeisaiPaste rewrites the lines.
    TakeUndoSnapshot(w);
    {
        GridStill still(w);
        EstimateContext ctx = estimateContextOf(w);
        MeisaiPaste(*FrmDbm, ctx, w.Name(), kouNo, w.state().InsGyoNo);
        w.state().mKinha = ctx.kinHa;
        w.state().mTaniPer = ctx.taniPer;
    }
    showChangedItem(w, kouNo, w.state().InsGyoNo);
}

void SelectAll1Click(LineHost& w, const QString& sender) {
    switch (editTargetOf(w, sender)) {
    case EditTarget::CoverEdit: focusedEdit()->selectAll(); break;
    case EditTarget::Memo: w.DBMemo1->selectAll(); break;
    case EditTarget::GridLines: selectAllLines(w); break;
    case EditTarget::GridEditor: w.DBGrd1->SelectAll(); break;
    case EditTarget::None: break;
    }
}

// Copying whole lines also clears the row selection.
void Copy1Click(LineHost& w, const QString& sender) {
    switch (editTargetOf(w, sender)) {
    case EditTarget::CoverEdit: focusedEdit()->copy(); break;
    case EditTarget::Memo: w.DBMemo1->copy(); break;
    case EditTarget::GridLines:
        CopyMeisai(w);
        w.DBGrd1->ClearSelectedRows();
        break;
    case EditTarget::GridEditor: w.DBGrd1->CopyToClipBoard(); break;
    case EditTarget::None: break;
    }
}

// A line cut is a copy followed by a deletion without the question. The deletion's snapshot lets
// Undo restore the lines.
void Cut1Click(LineHost& w, const QString& sender) {
    switch (editTargetOf(w, sender)) {
    case EditTarget::CoverEdit: focusedEdit()->cut(); break;
    case EditTarget::Memo: w.DBMemo1->cut(); break;
    case EditTarget::GridLines:
        CopyMeisai(w);
        DeleteMeisai(w, false);
        break;
    case EditTarget::GridEditor: w.DBGrd1->CutToClipBoard(); break;
    case EditTarget::None: break;
    }
}

// paste is true, so while a line is being edited the grid takes the paste even when another
// control has the focus.
void Paste1Click(LineHost& w, const QString& sender) {
    switch (editTargetOf(w, sender, true)) {
    case EditTarget::CoverEdit: focusedEdit()->paste(); break;
    case EditTarget::Memo: w.DBMemo1->paste(); break;
    case EditTarget::GridLines: PasteMeisai(w); break;
    case EditTarget::GridEditor: w.DBGrd1->PasteFromClipboard(); break;
    case EditTarget::None: break;
    }
}

// Only whole lines are confirmed and can be undone through a snapshot. For a cover edit or the
// memo, the header is put into edit state before the text is removed.
void Delete1Click(LineHost& w, const QString& sender) {
    switch (editTargetOf(w, sender)) {
    case EditTarget::GridLines: DeleteMeisai(w, true); break;
    case EditTarget::GridEditor: w.DBGrd1->ClearSelection(); break;
    case EditTarget::CoverEdit:
        if (w.TblKen.State() == db::DataSetState::Browse) w.DsrKen.Edit();
        focusedEdit()->del();
        break;
    case EditTarget::Memo:
        if (w.TblKen.State() == db::DataSetState::Browse) w.DsrKen.Edit();
        w.DBMemo1->textCursor().removeSelectedText();
        break;
    case EditTarget::None: break;
    }
}

// MnSyouClick, MnZeiClick, MnRemClick, MnNyuClick: the current line takes
// the special code through the code column's text entry, which makes it a
// line of that kind; the name column gets the focus.
void SetSpecialLine(LineHost& w, const QString& code) {
    // Subtotal and tax lines need existing lines, so an empty grid returns without change. The
    // code goes in through SetText, so the field's text handling applies. If more than one column
    // shows fMei, the last one found gets the selection.
    const bool needsLines = code == kSubtotalCodeText || code == kTaxCodeText;
    if (needsLines && w.DsrMei.RowCount() == 0) return;
    w.DsrMei.Edit();
    w.TblMei.FieldByName("fHinCD").SetText(code);
    const std::vector<TColumn>& columns = w.DBGrd1->Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].FieldName.compare(QLatin1String("fMei"), Qt::CaseInsensitive) == 0)
            w.DBGrd1->SetSelectedIndex(static_cast<int>(i));
    w.DBGrd1->setFocus();
}

// Sends an Insert key press to the grid so that the grid's own line insertion runs. It has no
// effect away from the detail page.
void MnGIns2Click(LineHost& w) {
    if (w.activePage() != kPageDetail) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QCoreApplication::sendEvent(w.DBGrd1, &press);
}

// Registers each command under its handler name for LineHost windows. Each special-line lambda
// holds its own copy of its code text.
void registerLineCommands() {
    EstimateCommands& commands = estimateCommands();
    commands.addOn<LineHost>(QStringLiteral("SelectAll1Click"), SelectAll1Click);
    commands.addOn<LineHost>(QStringLiteral("Copy1Click"), Copy1Click);
    commands.addOn<LineHost>(QStringLiteral("Cut1Click"), Cut1Click);
    commands.addOn<LineHost>(QStringLiteral("Paste1Click"), Paste1Click);
    commands.addOn<LineHost>(QStringLiteral("Delete1Click"), Delete1Click);
    commands.addOn<LineHost>(QStringLiteral("Undo1Click"), Undo1Click);
    const std::pair<const char*, QString> special[] = {
        {"MnSyouClick", kSubtotalCodeText}, {"MnZeiClick", kTaxCodeText}, {"MnRemClick", kRemarkCodeText}, {"MnNyuClick", kPaymentCodeText}};
    for (const auto& [handler, code] : special)
        commands.addOn<LineHost>(QLatin1String(handler), [code = code](LineHost& w, const QString&) { SetSpecialLine(w, code); });
    commands.addOn<LineHost>(QStringLiteral("MnGIns2Click"), [](LineHost& w, const QString&) { MnGIns2Click(w); });
    commands.addOn<LineHost>(QStringLiteral("MnPrtOverClick"), [](LineHost& w, const QString&) { MnPrtOverClick(w); });
}

}  // namespace nm
