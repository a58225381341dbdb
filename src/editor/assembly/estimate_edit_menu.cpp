// The estimate window's edit menu and grid popup enabled by what has the
// focus and the window's state; the rules are in editor/lines/edit_menu.h.
#include "editor/lines/edit_menu.h"
#include "editor/window/estimate_window.h"
#include "editor/window/main_window_port.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace nm {

EditMenuState TFrmMis::editMenuState() const {
    EditMenuState s;
    s.page = activePage();
    s.tableForm = state_.wEditFLG == 1;
    // The casts exist only to reach the non-const accessors of the data source and table for
    // reading; nothing is written through them.
    auto& lines = const_cast<TDataSource&>(DsrMei);
    auto& mei = const_cast<db::Table&>(TblMei);
    // The window has lines only when the source has rows and the current row's fGyoNo is not zero.
    s.hasLines = lines.RowCount() > 0 && mei.FieldByName("fGyoNo").AsInteger() != 0;
    s.selectedLines = static_cast<int>(DBGrd1->SelectedRows().size());
    MainWindowPort& main = mainWindowPort();
    s.meiCopy = main.meiCopyFlg();
    s.undoFlg = main.undoFlg();
    s.spPEdit = main.buttonEnabled(QStringLiteral("SpPEdit"));
    s.lineBrowse = DsrMei.State() == db::DataSetState::Browse;
    QWidget* focus = QApplication::focusWidget();
    // The grid also counts as focused while its in-place editor holds the focus.
    s.gridFocused = focus && (focus == DBGrd1 || focus == DBGrd1->InplaceEditor());
    // Undo and selection come from the grid in the table-form detail page, otherwise from a
    // focused line edit inside this window, otherwise from the memo. In any other case both keep
    // their defaults.
    if (s.page == kPageDetail && s.tableForm) {
        s.textCanUndo = DBGrd1->CanUndo();
        s.textHasSelection = DBGrd1->SelLength() > 0;
    } else if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && isAncestorOf(edit)) {
        s.textCanUndo = edit->isUndoAvailable();
        s.textHasSelection = edit->hasSelectedText();
    } else if (focus && focus == DBMemo1) {
        s.textCanUndo = DBMemo1->document()->isUndoAvailable();
        s.textHasSelection = DBMemo1->textCursor().hasSelection();
    }
    const QClipboard* clipboard = QApplication::clipboard();
    // The clipboard counts only when it holds non-empty text.
    s.clipboardHasText = clipboard && !clipboard->text().isEmpty();
    return s;
}

// Each menu takes a fresh snapshot of the state at the moment it opens.
void TFrmMis::Edit1Click() { applyMenuEnabling(edit1Enabling(editMenuState())); }

void TFrmMis::PopMn2Popup() { applyMenuEnabling(popMn2Enabling(editMenuState())); }

}  // namespace nm
