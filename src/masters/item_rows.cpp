// TFrmHin: the commands on whole item rows (row selection on): select all,
// cut, copy, delete, paste, Undo, the range commands, the bulk changes and
// the backup of the item master. The rules without widgets are in
// app/masters/bulk/.
#include "app/data_module.h"
#include "app/masters/bulk/item_backup.h"
#include "app/masters/bulk/item_undo.h"
#include "app/masters/bulk/range_check.h"
#include "app/masters/bulk/row_clipboard.h"
#include "app/masters/item_codes.h"
#include "controls/control_errors.h"
#include "editortools/common/wait_cursor.h"
#include "masters/bulk_change_dialogs.h"
#include "masters/item_master_window.h"
#include "masters/paste_dialog.h"
#include "masters/range_dialogs.h"
#include "masters/set_window.h"
#include "platform/app_paths.h"
#include "platform/settings/ini_settings.h"
#include "platform/messages.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolBar>

namespace nm {

void TFrmHin::installRowCommands(QToolBar*) {
    connect(SpHani, &QAction::triggered, this, [this] { SpHaniClick(); });
    // Without row selection these act on the cell editor's text.
    auto rows = [this] { return SpGyoSel->isChecked(); };
    // Each handler checks SpGyoSel when it is triggered: with row selection on, the rows are cut,
    // copied, pasted or selected, and otherwise the cell editor's text is.
    connect(SpCut, &QAction::triggered, this, [=, this] { rows() ? CutOrCopyRows(true) : DBGrd5->CutToClipBoard(); });
    connect(SpCopy, &QAction::triggered, this,
            [=, this] { rows() ? CutOrCopyRows(false) : DBGrd5->CopyToClipBoard(); });
    connect(SpPaste, &QAction::triggered, this, [=, this] { rows() ? SpPasteClick() : DBGrd5->PasteFromClipboard(); });
    connect(SpAll, &QAction::triggered, this, [=, this] { rows() ? SpAllClick() : DBGrd5->SelectAll(); });
    connect(SpCdAdd, &QAction::triggered, this, [this] { SpCdAddClick(); });
    connect(SpClear, &QAction::triggered, this, [this] { SpClearClick(); });
    connect(SpTan1, &QAction::triggered, this, [this] { SpTanClick(0); });
    connect(SpTan2, &QAction::triggered, this, [this] { SpTanClick(1); });
    connect(SpTan3, &QAction::triggered, this, [this] { SpTanClick(2); });
    connect(SpKake1, &QAction::triggered, this, [this] { SpKake1Click(); });
    connect(SpRpl, &QAction::triggered, this, [this] { SpRplClick(); });
}

// SpPasteClick looks in this folder for the row clipboard file temphin.dat.
QString TFrmHin::workFolder() const { return dbm_.GetAliasPath(QStringLiteral("NMRAINI8")); }

// Ctrl+Delete, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z with row selection on.
bool TFrmHin::rowKey(int key, Qt::KeyboardModifiers shift) {
    // The keys count only with row selection on and Ctrl held; a true answer makes the grid drop
    // the key. Ctrl+Z is used up even when there is nothing to undo.
    if (!SpGyoSel->isChecked() || !(shift & Qt::ControlModifier)) return false;
    switch (key) {
    case Qt::Key_Delete: DeleteRows(); return true;
    case Qt::Key_C: CutOrCopyRows(false); return true;
    case Qt::Key_V: SpPasteClick(); return true;
    case Qt::Key_X: CutOrCopyRows(true); return true;
    case Qt::Key_Z:
        if (undoSw_ > 0) UndoRows();
        return true;
    default: return false;
    }
}

std::vector<int> TFrmHin::SelectedCodes() {
    std::vector<int> codes;
    const QSet<qint64>& chosen = DBGrd5->SelectedRowIds();
    if (!TblHin.Active() || chosen.isEmpty()) return codes;
    // One walk over the rows shown beats a look-up per selected row.
    db::Table look(TblHin.GetDatabase(), TblHin.TableName());
    look.Open();
    const int cls = ClassOfEntry(Combo1->currentText());
    if (cls != 0) {
        const CodeLimits limits = ClassCodeLimits(cls);
        look.SetRange({limits.low}, {limits.high});
    }
    db::Field& code = look.FieldByName("fCD");
    for (; !look.Eof() && codes.size() < size_t(chosen.size()); look.Next())
        if (chosen.contains(look.GetBookmark().rowid)) codes.push_back(code.AsInteger());
    return codes;
}

void TFrmHin::afterRowsChanged() {
    // The row selection is cleared before the grid, the set window and the count are read again.
    DBGrd5->ClearSelectedRows();
    ItemsChanged();
}

void TFrmHin::SpAllClick() {
    if (!SpGyoSel->isChecked() || !TblHin.Active() || TblHin.IsEmpty()) return;
    WaitCursor wait;
    std::vector<db::Bookmark> rows;
    for (qint64 id : TblHin.RowidsInOrder()) rows.push_back(db::Bookmark{id});
    DBGrd5->SelectRows(rows);
}

void TFrmHin::CutOrCopyRows(bool cut) {
    if (!SpGyoSel->isChecked() || !TblHin.Active()) return;
    const std::vector<int> codes = SelectedCodes();
    if (codes.empty()) return;
    const bool done = RunReported([&] {
        WaitCursor wait;
        if (cut) CutItemRows(dbm_, workFolder(), codes);
        else CopyItemRows(dbm_, workFolder(), codes);
    });
    // After a successful cut, undo is possible; a successful copy ends the undo; a failure leaves
    // undoSw_ as it was. The grid is re-read after any cut, even one that failed.
    if (done) undoSw_ = cut ? 1 : 0;
    if (cut) afterRowsChanged();
}

void TFrmHin::DeleteRows() {
    if (!SpGyoSel->isChecked() || !TblHin.Active() || TblHin.IsEmpty()) return;
    // Only a No answer stops here; the delete is then a cut, so the rows also go to the row
    // clipboard.
    if (showMessage(kDeleteRowsQuestion, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::No) return;
    CutOrCopyRows(true);
}

void TFrmHin::SpPasteClick() {
    if (!SpGyoSel->isChecked() || !TblHin.Active()) return;
    // A missing or empty temphin.dat means there is nothing to paste.
    if (QFileInfo(workFolder() + QStringLiteral("temphin.dat")).size() <= 0) return;
    TFrmHpt dialog(dbm_, this);
    // The paste start is proposed one above the current row's code.
    if (!TblHin.IsEmpty()) dialog.eStrHin->setText(QString::number(TblHin.FieldByName("fCD").AsInteger() + 1));
    int result = QDialog::Rejected;
    RunReported([&] { result = dialog.exec(); });
    if (result != QDialog::Accepted) return;
    undoSw_ = 1;
    DBGrd5->ClearSelectedRows();
    const int cls = ClassOfEntry(Combo1->currentText());
    // When the destination's class, Dest() / 1000, is not the class shown, the whole file is shown
    // instead: class 3 shown and Dest() 5012 give 5 ≠ 3. Combo1Change sets undoSw_ to 0, so it is
    // set to 1 again.
    if (cls != 0 && cls != dialog.Dest() / 1000) {
        const QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(0);
        Combo1Change();
        undoSw_ = 1;
    }
    ItemsChanged();
    // The cursor moves to the last pasted code when that code is found.
    if (TblHin.FindKey({dialog.LastCode()})) DsrHin->Resync();
}

void TFrmHin::UndoRows() {
    // While a row is being inserted or edited, Undo goes to the cell editor instead of the rows.
    if (TblHin.State() != db::DataSetState::Browse) {
        DBGrd5->Undo();
        return;
    }
    RunReported([this] {
        WaitCursor wait;
        UndoItemRows(dbm_, workFolder());
    });
    afterRowsChanged();
}

void TFrmHin::openRange(TFrmHani2& dialog) {
    dialog.BunCD = ClassOfEntry(Combo1->currentText());
    // With row selection off, it is only turned on, and the dialog's range fields stay empty.
    if (!SpGyoSel->isChecked()) {
        SpGyoSelClick(true);
        return;
    }
    const std::vector<int> codes = SelectedCodes();
    if (codes.empty()) return;
    const int start = codes.front();
    // The range ends at the last selected code when it is in the same thousand as the first;
    // otherwise it ends at the first code's thousand. For example, 3005 and 3010 give 3005 to
    // 3010, while 3005 and 4002 give 3005 to 3999.
    const int end = start / 1000 == codes.back() / 1000 ? codes.back() : start / 1000 * 1000 + 999;
    dialog.eStrHin->setText(QString::number(start));
    dialog.eEndHin->setText(QString::number(end));
}

void TFrmHin::SpHaniClick() {
    if (!TblHin.Active()) return;
    if (!SpGyoSel->isChecked()) SpGyoSelClick(true);
    TFrmHani2 dialog(dbm_, this);
    dialog.BunCD = ClassOfEntry(Combo1->currentText());
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog may change BunCD, so the rows are found on a separate cursor limited to the class
    // chosen in the dialog, not to the one shown in the grid.
    db::Table rows(TblHin.GetDatabase(), TblHin.TableName());
    rows.Open();
    if (dialog.BunCD != 0) {
        const CodeLimits limits = ClassCodeLimits(dialog.BunCD);
        rows.SetRange({limits.low}, {limits.high});
    }
    DBGrd5->SelectRows(RowsInRange(rows, dialog.Range()));
}

void TFrmHin::SpCdAddClick() {
    if (!TblHin.Active()) return;
    TFrmHani3 dialog(dbm_, this);
    openRange(dialog);
    int result = QDialog::Rejected;
    RunReported([&] { result = dialog.exec(); });
    if (result != QDialog::Accepted) return;
    undoSw_ = 1;
    afterRowsChanged();
    // On acceptance the cursor moves to the dialog's last code, when it is not 0 and is found.
    if (dialog.LastCode() != 0 && TblHin.FindKey({dialog.LastCode()})) DsrHin->Resync();
}

void TFrmHin::SpClearClick() {
    if (!TblHin.Active()) return;
    TFrmHani4 dialog(dbm_, this);
    openRange(dialog);
    int result = QDialog::Rejected;
    RunReported([&] { result = dialog.exec(); });
    if (result == QDialog::Accepted) undoSw_ = 1;
    // The grid is read again even when the dialog was cancelled.
    afterRowsChanged();
}

std::vector<int> TFrmHin::chosenForChange() {
    if (!TblHin.Active()) return {};
    // Without row selection, the range dialog chooses the rows and turns row selection on; with it
    // on and no row selected, the current row is taken.
    if (!SpGyoSel->isChecked()) {
        SpHaniClick();
        return SelectedCodes();
    }
    if (DBGrd5->SelectedRowIds().isEmpty()) DBGrd5->SelectCurrentRow(true);
    return SelectedCodes();
}

// target is passed on to TFrmTan5: 0 is the price, 1 the cost and 2 the list price.
void TFrmHin::SpTanClick(int target) {
    const std::vector<int> codes = chosenForChange();
    if (codes.empty()) return;
    TFrmTan5 dialog(dbm_, codes, target, this);
    int result = QDialog::Rejected;
    RunReported([&] { result = dialog.exec(); });
    if (result == QDialog::Accepted) undoSw_ = 1;
    afterRowsChanged();
}

void TFrmHin::SpKake1Click() {
    const std::vector<int> codes = chosenForChange();
    if (codes.empty()) return;
    TFrmKake1 dialog(dbm_, codes, this);
    int result = QDialog::Rejected;
    RunReported([&] { result = dialog.exec(); });
    if (result == QDialog::Accepted) undoSw_ = 1;
    afterRowsChanged();
}

void TFrmHin::SpRplClick() {
    const std::vector<int> codes = chosenForChange();
    if (codes.empty()) return;
    TFrmRpl dialog(dbm_, codes, this);
    int result = QDialog::Rejected;
    RunReported([&] { result = dialog.exec(); });
    if (result == QDialog::Accepted) undoSw_ = 1;
    afterRowsChanged();
}

void TFrmHin::BtBackUpClick() {
    // The backup goes under the HbkDir setting, or under the program folder when that setting is
    // empty; the folder must exist.
    QString folder = IniSettings::HbkDir();
    if (folder.isEmpty()) folder = ProgramDir();
    if (!QFileInfo(ExcludeTrailingDelimiter(folder)).isDir()) {
        showWarning(kBackupFolderMissing);
        return;
    }
    if (showMessage(kBackupQuestion, MsgIcon::Information, MsgButtons::OkCancel) != MsgResult::Ok) return;
    if (!RunReported([this] { DsrHin->CheckBrowseMode(); })) return;
    const QString destination = ItemBackupFolder(folder, QDateTime::currentDateTime());
    // The three item master cursors are closed while the NMRAHIN8 folder's files are copied. They
    // are opened again whether or not the copy succeeded, and Combo1Change then applies the class
    // range to the reopened TblHin.
    for (db::Table* t : {&TblHin, &TblHin2, &TblHme}) t->Close();
    bool copied = false;
    {
        WaitCursor wait;
        copied = CopyItemMasterFiles(dbm_.GetAliasPath(QStringLiteral("NMRAHIN8")), destination);
    }
    RunReported([this] {
        TblHin2.Open();
        TblHme.Open();
        TblHin.Open();
    });
    Combo1Change();
    if (copied) showMessage(BackupDoneMessage(destination), MsgIcon::Information);
    else showError(BackupFailedMessage(destination));
}

}  // namespace nm
