// The detail grid's keys and characters, the double click, the table-form
// input switch, and the installation of the grid's handlers; see
// detail_grid.h.
#include "editor/lines/detail_grid.h"

#include "editor/guides/guide_follow.h"
#include "app/calc/calc_support.h"
#include "editor/lines/entry_services.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/line_host.h"
#include "editor/window/main_window_port.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

namespace nm {

namespace {


db::Field& codeField(LineHost& w) { return w.TblMei.FieldByName("fHinCD"); }

int columnIndex(const LineHost& w, const char* field) {
    const auto& columns = w.DBGrd1->Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (db::SameFieldName(columns[i].FieldName, field)) return int(i);
    return -1;
}

bool onLastLine(LineHost& w) {
    const int rows = w.DsrMei.RowCount();
    return rows > 0 && w.DsrMei.CurrentRow() == rows - 1;
}

int currentLineNumber(LineHost& w) { return w.TblMei.FieldByName("fGyoNo").AsInteger(); }

// When the code column is already selected, or the grid does not show it, DBGrd1ColEnter is run
// here so that the code column's mode, hint and buttons are set.
void focusCodeColumn(LineHost& w) {
    const int code = columnIndex(w, "fHinCD");
    if (code >= 0 && w.DBGrd1->SelectedIndex() != code)
        w.DBGrd1->SetSelectedIndex(code);
    else
        DBGrd1ColEnter(w);
}

// Enter in row-selection mode: the current line is edited from its code.
void startEntry(LineHost& w) {
    w.setEntryMode(1);
    if (w.DsrMei.RowCount() == 0) {
        w.state().InsGyoNo = 1;
        w.DsrMei.Append();
    } else {
        w.DsrMei.Edit();
    }
    focusCodeColumn(w);
}

// Delete1Click on the selected lines, when the command is there.
void deleteSelectedLines(LineHost& w) {
    if (w.hasHandler(QStringLiteral("Delete1Click"))) w.runHandler(QStringLiteral("Delete1Click"), QStringLiteral("Delete1"));
}

// Home or F8 in the code column: the column switches between item codes
// (mode 1) and construction-item calls (mode 0); the typed code goes.
void switchCodeMode(LineHost& w) {
    db::Field& code = codeField(w);
    if (w.lineEditing()) {
        // The validate handler is taken off while the code is cleared, so clearing does not fill
        // the line from an empty code; it is put back even when SetAsString throws.
        auto validate = std::move(code.OnValidate);
        code.OnValidate = nullptr;
        try {
            code.SetAsString(QString());
        } catch (...) {
            code.OnValidate = std::move(validate);
            throw;
        }
        code.OnValidate = std::move(validate);
    }
    if (QLineEdit* editor = w.DBGrd1->InplaceEditor(); editor && w.DBGrd1->EditorMode()) editor->clear();
    code.Tag = 0;
    // Mode 1 switches to 0 (hint 24, with the material guide hidden under the auto guide); mode 0
    // or 2 switches to 1, and the material guide shows the class list (hint 26).
    if (w.state().KouFLG == 1) {
        w.state().KouFLG = 0;
        mainWindowPort().SetStatusMsg(24);
        if (AutoGuideOn()) mainWindowPort().hideMaterialGuide();
    } else {
        w.state().KouFLG = 1;
        entryServices().DisplayMod(0);
        mainWindowPort().SetStatusMsg(26);
    }
    w.DBGrd1->viewport()->update();
}

}  // namespace

void attachDetailGrid(LineHost& w) {
    TNMGrid* grid = w.DBGrd1;
    // Every handler keeps a reference to the window, so detachDetailGrid must run before the
    // window goes.
    grid->OnKeyDown = [&w](int& key, Qt::KeyboardModifiers shift) { DBGrd1KeyDown(w, key, shift); };
    grid->OnKeyPress = [&w](QChar& key) { DBGrd1KeyPress(w, key); };
    grid->OnColEnter = [&w] { DBGrd1ColEnter(w); };
    grid->OnColExit = [&w] { DBGrd1ColExit(w); };
    grid->OnEnter = [&w] { DBGrd1Enter(w); };
    grid->OnExit = [&w] { DBGrd1Exit(w); };
    grid->OnDblClick = [&w] { DBGrd1DblClick(w); };
    // The line-number column keeps the painter it has; the kinds' colours
    // come first.
    auto lineNumbers = std::move(grid->OnDrawColumnCell);
    // The colours of line kinds are painted first, and the earlier painter runs after them, so it
    // has the last word on its own cells.
    grid->OnDrawColumnCell = [&w, lineNumbers](const TDrawCellArgs& args, TCellPaint& paint) {
        DBGrd1DrawColumnCell(w, args, paint);
        if (lineNumbers) lineNumbers(args, paint);
    };
    attachFieldHandlers(w);
    EstimateCommands& commands = estimateCommands();
    // The commands are registered once for all windows and receive the window they act on.
    if (!commands.has(QStringLiteral("MnDEditClick")))
        commands.addOn<LineHost>(QStringLiteral("MnDEditClick"), [](LineHost& window, const QString&) { MnDEditClick(window); });
    // The overwrite-protection menu item repaints the titles through this name.
    if (!commands.has(QStringLiteral("SetGridTitleColor")))
        commands.addOn<LineHost>(QStringLiteral("SetGridTitleColor"),
                     [](LineHost& window, const QString&) { SetGridTitleColor(window); });
}

void detachDetailGrid(LineHost& w) {
    TNMGrid* grid = w.DBGrd1;
    grid->OnKeyDown = nullptr;
    grid->OnKeyPress = nullptr;
    grid->OnColEnter = nullptr;
    grid->OnColExit = nullptr;
    grid->OnEnter = nullptr;
    grid->OnExit = nullptr;
    grid->OnDblClick = nullptr;
    // This also drops the line-number painter that attachDetailGrid chained.
    grid->OnDrawColumnCell = nullptr;
    detachFieldHandlers(w);
}

void DBGrd1KeyDown(LineHost& w, int& key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_Escape) codeField(w).Tag = 0;
    // A key arriving while the left button is down is recorded as 0, so the Left/Tab and Up/Down
    // tests in DBGrd1ColEnter see no key.
    w.state().LastKey = (QApplication::mouseButtons() & Qt::LeftButton) ? 0 : key;
    // ShiftFLG is set only when Shift is the sole modifier.
    w.state().ShiftFLG = shift == Qt::ShiftModifier;
    const bool ctrl = shift & Qt::ControlModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool tableForm = TableFormInput(w);

    // Row-selection mode: each key handled here is consumed by setting it to 0, and the key
    // reaches the grid only when no branch takes it.
    if (w.state().wEditFLG == 0) {
        const int lines = w.DsrMei.RowCount();
        // On an item without lines Insert, and Down as the key legend says,
        // start line 1.
        if ((key == Qt::Key_Insert || key == Qt::Key_Down) && shift == Qt::NoModifier && lines == 0) {
            startEntry(w);
            key = 0;
            return;
        }
        if (enter) {
            startEntry(w);
            key = 0;
        } else if (key == Qt::Key_Down && shift == Qt::NoModifier && onLastLine(w)) {
            key = 0;
            // A lone line with an empty code gets no second line after it.
            if (lines == 1 && codeField(w).AsString().trimmed().isEmpty()) return;
            w.setEntryMode(1);
            w.state().InsGyoNo = lines + 1;
            w.DsrMei.Append();
            focusCodeColumn(w);
        } else if (key == Qt::Key_Insert && shift == Qt::NoModifier) {
            key = 0;
            w.setEntryMode(1);
            // The new line takes the current line's number, and the lines from there on show one
            // higher until it is posted (lineNumberText).
            w.state().InsGyoNo = currentLineNumber(w);
            w.DsrMei.Insert();
            focusCodeColumn(w);
        } else if (key == Qt::Key_Right && shift == Qt::NoModifier) {
            key = 0;
            w.MnSitaKaiClick();
        } else if (key == Qt::Key_Left && shift == Qt::NoModifier) {
            key = 0;
            w.MnUeKaiClick();
        } else if (key == Qt::Key_Delete && ctrl) {
            key = 0;
            deleteSelectedLines(w);
        }
        return;
    }

    const QString field = w.selectedGridField();
    const bool codeColumn = db::SameFieldName(field, "fHinCD");
    if (key == Qt::Key_Escape) w.state().errIX = 999;
    // In entry mode Insert reaches the grid only with table-form input while no line is being
    // edited, and then records the insert point; otherwise it is swallowed.
    if (key == Qt::Key_Insert) {
        if (tableForm && !w.lineEditing())
            w.state().InsGyoNo = currentLineNumber(w);
        else
            key = 0;
    } else if (key == Qt::Key_Delete && ctrl) {
        if (tableForm && !w.lineEditing()) deleteSelectedLines(w);
        key = 0;
    } else if ((key == Qt::Key_Home || key == Qt::Key_F8) && !ctrl && codeColumn) {
        switchCodeMode(w);
        key = 0;
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && codeColumn && w.lineEditing()) {
        // A retyped item code fills the line again before the cursor moves.
        db::Field& code = codeField(w);
        QLineEdit* editor = w.DBGrd1->InplaceEditor();
        const QString typed = editor && w.DBGrd1->EditorMode() ? editor->text() : code.AsString();
        // Only an item code (above 999) typed over with digits and changed is applied again here,
        // so old 1200 typed as 1300 fills the line anew; DBGrd1ColExit handles the same code typed
        // again.
        if (code.Tag == 1 && w.state().myOldHinCD > 999 && typed != QString::number(w.state().myOldHinCD) && code.OnValidate)
            code.OnValidate(code);
    }
    // With table-form input, Down on the last line sets InsGyoNo to the line count plus one.
    if (key == Qt::Key_Down && tableForm && onLastLine(w)) w.state().InsGyoNo = w.DsrMei.RowCount() + 1;
}

void DBGrd1KeyPress(LineHost& w, QChar& key) {
    const QString field = w.selectedGridField();
    const ushort c = key.unicode();
    // Backspace, Tab, CR, LF and Escape count as control characters, which pass wherever a filter
    // applies.
    const bool control = c == '\b' || c == '\t' || c == '\r' || c == '\n' || c == 0x1b;
    const bool digit = c >= '0' && c <= '9';
    // Any character passes in the code column; a digit also marks the code as typed (Tag 1).
    if (db::SameFieldName(field, "fHinCD")) {
        if (digit) codeField(w).Tag = 1;
        return;
    }
    bool passes = true;
    if (db::SameFieldName(field, "fMSu") || db::SameFieldName(field, "fGSu"))
        passes = control || digit || QStringLiteral("()*+-./").contains(key);
    else if (db::SameFieldName(field, "fHinsyu"))
        passes = control || digit;
    // A refused character beeps and is replaced by a null QChar: 'a' typed into fMSu beeps, while
    // "2*3" passes.
    if (!passes) {
        messages().beep();
        key = QChar();
    }
}

void DBGrd1DblClick(LineHost& w) {
    // A double click acts as Enter only in row-selection mode.
    if (w.state().wEditFLG != 0) return;
    int key = Qt::Key_Return;
    DBGrd1KeyDown(w, key, Qt::NoModifier);
}

void MnDEditClick(LineHost& w) {
    QAction* item = w.menuItem(QStringLiteral("MnDEdit"));
    if (!item) return;
    MainWindowPort& main = mainWindowPort();
    // The menu has inverted the tick before the handler runs.
    const bool on = item->isChecked();
    // Unticking while a line is being edited ticks the item again, shows the button pressed, warns
    // and aborts.
    if (!on && w.lineEditing()) {
        item->setChecked(true);
        main.setButtonDown(QStringLiteral("SpDEdit"), true);
        showWarning(QStringLiteral("\r\n明細編集中は切換はできません"));
        throw Abort();
    }
    if (on) {
        if (w.activePage() == kPageDetail) {
            // Entry starts on the current line as with Enter.
            w.setEntryMode(0);
            int key = Qt::Key_Return;
            DBGrd1KeyDown(w, key, Qt::NoModifier);
        } else {
            w.setEntryMode(1);
        }
    } else {
        w.setEntryMode(0);
        if (w.activePage() == kPageDetail && w.DsrMei.RowCount() > 0)
            main.setButtonEnabled(QStringLiteral("SpPEdit"), LineCode(codeField(w)) > 999);
    }
    main.setButtonDown(QStringLiteral("SpDEdit"), on);
}

}  // namespace nm
