// Undo in the estimate window through the snapshot files; see
// editor_undo.h.
#include "editor/lines/editor_undo.h"

#include "app/data_module.h"
#include "editor/lines/edit_menu.h"
#include "editor/window/faces/line_host.h"
#include "app/calc/item_tree.h"
#include "editor/window/main_window_port.h"
#include "editortools/recalc/recalc_choices.h"
#include "editortools/common/wait_cursor.h"
#include "estimatefile/undo_backup.h"
#include "platform/errors.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace nm {

namespace {

// Posts a pending line edit and a header that is not in browse state, so that the snapshot or undo
// works on what has been typed.
void postPending(LineHost& w) {
    if (w.lineEditing()) w.DsrMei.Post();
    if (w.TblKen.State() != db::DataSetState::Browse) w.DsrKen.Post();
}

// Undo without a snapshot: the focused control's own undo.
void undoText(LineHost& w, const QString& sender) {
    // On the cover page, the focused QLineEdit or the memo undoes its own typing. On other pages,
    // only the grid's in-place editor undoes; every other target does nothing.
    if (w.activePage() == kPageCover) {
        QWidget* focus = QApplication::focusWidget();
        if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->undo();
        else if (focus && focus == w.DBMemo1) w.DBMemo1->undo();
        return;
    }
    if (editTargetOf(w, sender) == EditTarget::GridEditor) w.DBGrd1->Undo();
}

// Snapshot 2 of the current state, snapshot 1 restored, then snapshot 2
// becomes the one the next Undo goes back to.
void swapWithSnapshot(const QString& key) {
    // The header must hold the window's key, otherwise Abort is thrown before any snapshot file is
    // written. The current state is saved as snapshot 2 before snapshot 1 is loaded, so loading
    // does not lose it. The work tables go out of scope before the files are touched. If the copy
    // fails, temp001 has already been removed, and the Error is raised.
    const QString folder = FrmDbm->GetAliasPath(QStringLiteral("NMRAINI8"));
    {
        db::Table header(FrmDbm->DbIni, FrmDbm->TblKen.TableName());
        db::Table lines(FrmDbm->DbIni, FrmDbm->TblMei.TableName());
        db::Table items(FrmDbm->DbIni, FrmDbm->TblKbn.TableName());
        header.Open();
        if (!header.FindKey({key})) throw Abort();
        lines.Open();
        items.Open();
        nm8::SaveUndoFile(2, folder, header, lines, items);
        nm8::LoadUndoFile(folder, key, header, lines, items);
    }
    const QString first = nm8::undoFileName(folder, 1);
    const QString second = nm8::undoFileName(folder, 2);
    QFile::remove(first);
    if (!QFile::copy(second, first))
        throw Error(QStringLiteral("ファイル %1 を作成できません。").arg(first));
}

// The tree anew, without running the tree's change handler meanwhile.
void rebuildTree(LineHost& w) {
    w.buildTree(w.rootNodeText());
}

}  // namespace

// Pending edits are posted first so the snapshot holds them. The undo flag is set only after
// TakeRecalcUndoSnapshot returns, so a snapshot that throws leaves the flag as it was.
void TakeUndoSnapshot(LineHost& w) {
    postPending(w);
    TakeRecalcUndoSnapshot(*FrmDbm, w.Name(), &w.state().UndoLines);
    mainWindowPort().setUndoFlg(true);
}

void Undo1Click(LineHost& w, const QString& sender) {
    // With no valid snapshot, only the focused control's own text undo runs.
    if (!mainWindowPort().undoFlg()) {
        undoText(w, sender);
        return;
    }
    WaitCursor wait;
    postPending(w);
    const bool detail = w.activePage() == kPageDetail;
    // Remembers the line to return to. On the detail page it is the current fGyoNo raised to at
    // least 1 (fGyoNo 0 gives 1), or 1 when the item has no lines. On other pages the value is 0
    // and is not used.
    const int gyoNo = detail && !w.TblMei.IsEmpty() ? std::max(1, w.TblMei.FieldByName("fGyoNo").AsInteger())
                                                     : detail ? 1 : 0;
    w.DsrMei.DisableControls();
    // The guard re-enables the grid's controls even when swapWithSnapshot throws.
    struct Enable {
        LineHost& w;
        ~Enable() { w.DsrMei.EnableControls(); }
    } enable{w};
    swapWithSnapshot(w.Name());

    // The snapshot files changed the data under the window's tables, so all three are read anew
    // before the tree and grid are rebuilt.
    w.TblKen.Refresh();
    w.TblMei.Refresh();
    w.TblKbn.Refresh();
    w.DsrKen.Resync();
    rebuildTree(w);
    if (detail) {
        const int kouNo = w.ShownItem();
        w.Tree1->setCurrentItem(w.nodeOfItem(kouNo));
        w.SetMeisai(kouNo);
        // If line gyoNo no longer exists after the restore, Locate fails and the grid stays where
        // SetMeisai left it.
        if (w.TblMei.Locate(QStringLiteral("fMisNo;fKouNo;fGyoNo"), {w.Name(), kouNo, gyoNo})) w.DsrMei.Resync();
    }
    WriteBackupCopy(w);
}

// Runs the "SaveBackupFile" handler with an empty argument, and only when the window's register
// has one. Otherwise it does nothing.
void WriteBackupCopy(EstimateHost& w) {
    const QString handler = QStringLiteral("SaveBackupFile");
    if (w.hasHandler(handler)) w.runHandler(handler, QString());
}

}  // namespace nm
