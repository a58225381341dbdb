// TNMGrid: moving between rows and columns, keys, mouse, wheel and focus
// (see nm_grid.h).
#include "controls/nm_grid.h"

#include "common/half_width_input.h"
#include "controls/control_errors.h"
#include "controls/key_state.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

namespace nm {

using db::DataSetState;

// ---- moves ----------------------------------------------------------------------------

// Before a move up or down: with Shift (select) the row being left stays
// selected, without it every selection is dropped.
void TNMGrid::MarkRowLeft(bool select) {
    if (select) {
        SelectCurrentRow(true);
    } else {
        ClearSelectedRows();
    }
}

// Down: the next row; from the last row a new record is appended. A new
// record nobody has typed into is taken back instead of moving on.
void TNMGrid::NextRow(bool select) {
    TDataSource* source = DataSource();
    if (!source || !source->Active()) return;
    db::Table& table = *source->DataSet();
    if (table.State() == DataSetState::Insert && !table.Modified() && !editorModified_) {
        if (source->InsertRow() == source->RowCount() - 1) return;
        source->Cancel();
        return;
    }
    MarkRowLeft(select);
    source->Next();
    if (table.Eof() && CanModify()) {
        source->Append();
    } else if (select) {
        SelectCurrentRow(true);
    }
}

void TNMGrid::PriorRow(bool select) {
    TDataSource* source = DataSource();
    if (!source || !source->Active()) return;
    db::Table& table = *source->DataSet();
    if (table.State() == DataSetState::Insert && !table.Modified() && !editorModified_ &&
        source->InsertRow() == source->RowCount() - 1) {
        source->Cancel();
        return;
    }
    MarkRowLeft(select);
    source->Prior();
    if (select) SelectCurrentRow(true);
}

// Tab: the next visible column; past the last one the first column of the
// next row (appending from the last row, as Down does).
void TNMGrid::Tab(bool forward) {
    const int count = int(Columns().size());
    if (count == 0) return;
    int column = col_;
    for (int step = 0; step <= count; ++step) {
        column += forward ? 1 : -1;
        if (column >= count) {
            NextRow(false);
            column = 0;
        } else if (column < 0) {
            PriorRow(false);
            column = count - 1;
        }
        if (column == col_) return;
        if (Columns()[size_t(column)].Visible) {
            MoveToColumn(column);
            return;
        }
    }
}

// Another column of the current row: the cell left is written first (a
// refusal keeps the cell), then OnColExit, the move, and OnColEnter.
void TNMGrid::MoveToColumn(int column) {
    if (column < 0 || column >= int(Columns().size()) || column == col_) return;
    CommitEditor();
    if (OnColExit) OnColExit();
    const bool keepEditor = (options_ & dgAlwaysShowEditor) && focused_;
    if (EditorMode()) HideEditor();
    col_ = column;
    SyncCurrent();
    if (keepEditor) ShowEditor();
    if (OnColEnter) OnColEnter();
}

// Esc: the first takes back what was typed into the cell, the next cancels
// the record's changes (a new record goes away); either drops the selected
// rows.
void TNMGrid::ResetCell() {
    ClearSelectedRows();
    if (editorModified_) {
        LoadEditor();
        editor_->selectAll();
    } else if (TDataSource* source = DataSource(); source && link_.Editing()) {
        source->Cancel();
    }
    if (EditorMode() && !(options_ & dgAlwaysShowEditor)) HideEditor();
}

// ---- keys ---------------------------------------------------------------------------------

bool TNMGrid::KeyDown(QKeyEvent* event, bool inEditor) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = KeyShift(event);
    if (OnKeyDown) {
        OnKeyDown(key, shift);
        if (key == 0) return true;
    }
    TDataSource* source = DataSource();
    const bool ctrl = shift & Qt::ControlModifier;
    const bool select = (shift & Qt::ShiftModifier) && (options_ & dgMultiSelect);
    switch (key) {
    case Qt::Key_Up: PriorRow(select); return true;
    case Qt::Key_Down: NextRow(select); return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (source) {
            ClearSelectedRows();
            source->MoveBy(key == Qt::Key_PageUp ? -VisibleRowCount() : VisibleRowCount());
        }
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl) {
            if (source) {
                ClearSelectedRows();
                key == Qt::Key_Home ? source->First() : source->Last();
            }
            return true;
        }
        if (inEditor) return false;
        MoveToColumn(EdgeColumn(key == Qt::Key_Home));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(options_ & dgTabs) || ctrl || (shift & Qt::AltModifier)) return false;
        Tab(key == Qt::Key_Tab && !(shift & Qt::ShiftModifier));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (inEditor && !ctrl && !EditorAtEdge(key)) return false;
        MoveToColumn(VisibleColumnFrom(col_, key == Qt::Key_Left ? -1 : 1));
        return true;
    case Qt::Key_Insert:
        if (shift != Qt::NoModifier) return false;
        if (CanModify()) {
            ClearSelectedRows();
            source->Insert();
        }
        return true;
    case Qt::Key_Escape: ResetCell(); return true;
    case Qt::Key_F2: ShowEditor(); return true;
    default: return false;
    }
}

bool TNMGrid::KeyPress(QKeyEvent* event, bool inEditor) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const Qt::KeyboardModifiers shift = KeyShift(event);
    if ((shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && text[0].isPrint())
        return false;
    return TypeChar(text[0], inEditor);
}

// A character typed, or committed by the input method. In a half-width cell
// full-width digits, "－" and "．" count as their ASCII forms; OnKeyPress may
// change or consume the character. False when the in-place editor is to take
// the character as it came.
bool TNMGrid::TypeChar(QChar typed, bool inEditor) {
    QChar ch = HalfWidthCell() ? HalfWidthInputChar(typed) : typed;
    if (OnKeyPress) {
        OnKeyPress(ch);
        if (ch.isNull()) return true;
    }
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
        if (EditorMode()) {
            CommitEditor();
            // In a dialog Enter also posts the row: the dialog's own Enter
            // (its default button) does not reach it.
            if (TDataSource* source = DataSource(); source && InDialog(this)) source->CheckBrowseMode();
            if (!(options_ & dgAlwaysShowEditor)) HideEditor();
        } else {
            ShowEditor();
        }
        return true;
    }
    if (ch == QLatin1Char('\x1b') || ch == QLatin1Char('\t')) return true;
    const bool changes = ch.isPrint() || ch == QLatin1Char('\b');
    if (inEditor) {
        if (!changes) return false;
        if (!link_.Editing() && !BeginEdit()) return true;
        if (ch != typed) {
            editor_->insert(QString(ch));
            return true;
        }
        return false;  // the editor takes the key
    }
    if (!ch.isPrint()) return false;
    if (!BeginEdit()) return true;
    const QString start(ch);
    ShowEditor(&start);
    return true;
}

// Enter and Esc the grid keeps from its dialog: Enter while cells can be
// edited; Esc while something is left to take back.
OwnDialogKeys TNMGrid::OwnKeys() const {
    return {CanModify(), RecordModified() || !selectedRows_.isEmpty()};
}

bool TNMGrid::RecordModified() const {
    if (editorModified_ && editor_->text() != SelectedFieldText()) return true;
    const TDataSource* source = DataSource();
    return source && source->DataSet() && link_.Editing() && source->DataSet()->DiffersFromStored();
}

void TNMGrid::TypeCommitted(const QString& text) {
    for (QChar c : text) {
        const bool inEditor = EditorMode();
        if (!TypeChar(c, inEditor) && inEditor && c.isPrint()) editor_->insert(QString(c));
    }
}

// Committed text goes through TypeChar character by character, as typed keys
// do. A composition stays the editor's to show. One begun on a cell not in
// edit opens the editor there but leaves the focus on the grid until it ends:
// the input method takes a move of the focus for the end of the user's
// typing and drops what was composed, which lost the first key of every cell
// (a code 1001 stored as 001).
bool TNMGrid::InputMethod(QInputMethodEvent* event, bool inEditor) {
    const QString commit = event->commitString();
    const QString composing = event->preeditString();
    auto compose = [&](const QString& text) {
        QInputMethodEvent shown(text, text.isEmpty() ? QList<QInputMethodEvent::Attribute>()
                                                     : event->attributes());
        QCoreApplication::sendEvent(editor_, &shown);
    };
    if (commit.isEmpty()) {
        if (inEditor) return false;
        if (composing.isEmpty()) {
            if (!composingOnGrid_) return false;
            // The composition was taken back: the cell keeps its text.
            compose(QString());
            LoadEditor();
            if (options_ & dgAlwaysShowEditor) {
                EndCompositionOnGrid();
                editor_->selectAll();
            } else {
                HideEditor();
            }
            return true;
        }
        if (!EditorMode()) {
            ShowEditor(nullptr, false);
            composingOnGrid_ = EditorMode();
        }
        if (EditorMode()) compose(composing);
        return true;
    }
    if (EditorMode()) compose(QString());  // the composition shown so far ends
    TypeCommitted(commit);
    if (!composing.isEmpty() && EditorMode()) {
        compose(composing);
    } else if (composingOnGrid_) {
        EndCompositionOnGrid();
    }
    return true;
}

void TNMGrid::EndCompositionOnGrid() {
    composingOnGrid_ = false;
    if (EditorMode() && hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
}

void TNMGrid::inputMethodEvent(QInputMethodEvent* event) {
    bool consumed = false;
    const bool ran = RunReported([&] {
        if (TDataSource* source = DataSource()) source->Resync();
        consumed = InputMethod(event, false);
    });
    event->setAccepted(consumed || !ran);
}

void TNMGrid::keyPressEvent(QKeyEvent* event) {
    if (IsDialogKey(this, event->key(), OwnKeys())) {
        event->ignore();
        return;
    }
    bool consumed = false;
    const bool ran = RunReported([&] {
        if (TDataSource* source = DataSource()) source->Resync();
        consumed = KeyDown(event, false) || KeyPress(event, false);
    });
    event->setAccepted(consumed || !ran);
}

// Keys typed into the in-place editor: movement, Enter and Esc go to the
// grid; characters first put the table into edit state. Text the input
// method commits takes the way of typed characters.
bool TNMGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsDialogKey(this, key->key(), OwnKeys())) return false;
        bool consumed = false;
        const bool ran = RunReported([&] {
            if (TDataSource* source = DataSource()) source->Resync();
            consumed = KeyDown(key, true) || KeyPress(key, true);
        });
        return consumed || !ran;
    }
    case QEvent::InputMethod: {
        bool consumed = false;
        const bool ran = RunReported([&] {
            if (TDataSource* source = DataSource()) source->Resync();
            consumed = InputMethod(static_cast<QInputMethodEvent*>(event), true);
        });
        return consumed || !ran;
    }
    case QEvent::FocusIn: EnterGrid(); break;
    case QEvent::FocusOut: LeaveCheck(static_cast<QFocusEvent*>(event)->reason()); break;
    default: break;
    }
    return false;
}

// ---- mouse ------------------------------------------------------------------------------------

void TNMGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool focusByThisClick = focusByMouse_;
    focusByMouse_ = false;
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        if (!hasFocus() && !editor_->hasFocus()) setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    RunReported([&] {
        TDataSource* source = DataSource();
        if (!source) return;
        source->Resync();
        const bool onCurrent = index.row() == source->CurrentRow() && index.column() == col_;
        if (index.row() != source->CurrentRow()) source->MoveTo(index.row());
        if (index.column() != col_) MoveToColumn(index.column());
        if (options_ & dgMultiSelect) {
            if (event->modifiers() & Qt::ControlModifier) {
                SelectCurrentRow(!RowSelected(source->CurrentRow()));
            } else {
                selectedRows_.clear();
                SelectCurrentRow(true);
            }
        }
        // A click on the current cell of the focused grid opens the editor.
        if (onCurrent && !focusByThisClick && !EditorMode()) ShowEditor();
    });
    if (!hasFocus() && !editor_->hasFocus()) setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TNMGrid::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void TNMGrid::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void TNMGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid() &&
        OnDblClick)
        RunReported(OnDblClick);
    event->accept();
}

// A wheel notch acts as the Up or Down key (towards the user, or a zero
// delta, is Down): the key is posted to the grid or its editor and handled
// later like a pressed key, one row per notch, posting an edited record as
// Down would. Horizontal wheels scroll as usual.
void TNMGrid::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (delta.y() == 0 && delta.x() != 0) {
        QTableView::wheelEvent(event);
        return;
    }
    const Qt::Key key = delta.y() <= 0 ? Qt::Key_Down : Qt::Key_Up;
    QWidget* target = QApplication::focusWidget();
    if (!OwnsFocusWidget(target)) target = this;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    event->accept();
}

// ---- focus --------------------------------------------------------------------------------------

bool TNMGrid::OwnsFocusWidget(const QWidget* widget) const {
    return widget && (widget == this || widget == editor_ || isAncestorOf(widget));
}

void TNMGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    viewport()->update();
    if (event->reason() == Qt::MouseFocusReason && !focused_) focusByMouse_ = true;
    EnterGrid();
}

void TNMGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    viewport()->update();
    LeaveCheck(event->reason());
}

// The grid's window closing with the focus in the grid gives back the input
// method's state: the focus-out comes only once the window is gone, as focus
// passing to another window, and the grid stays focused for when the window
// is shown again.
void TNMGrid::hideEvent(QHideEvent* event) {
    QTableView::hideEvent(event);
    if (event->spontaneous() || !ime_.Inside()) return;
    SetImeColumn(-1);
    ime_.Leave();
}

// The focus came into the grid or its editor from outside. The input method's
// state is kept to be given back when the focus leaves the grid, and set for
// the current column.
void TNMGrid::EnterGrid() {
    if (focused_) {
        // Back in a window shown again after it closed with the focus here.
        if (!ime_.Inside()) {
            SetImeColumn(-1);
            ime_.Enter();
        }
        return;
    }
    focused_ = true;
    viewport()->update();
    SetImeColumn(-1);
    ime_.Enter();
    RunReported([&] {
        if (TDataSource* source = DataSource()) source->Resync();
        if ((options_ & dgAlwaysShowEditor) && !EditorMode()) ShowEditor();
        if (OnEnter) OnEnter();
    });
}

// The focus left the grid or its editor; it has left the grid when it went
// to a control outside (not to a pop-up menu or another window). The input
// method goes back to the state the user had.
void TNMGrid::LeaveCheck(Qt::FocusReason reason) {
    if (!focused_ || IsPassingFocus(reason)) return;
    if (OwnsFocusWidget(QApplication::focusWidget())) return;
    focused_ = false;
    viewport()->update();
    composingOnGrid_ = false;
    SetImeColumn(-1);
    ime_.Leave();
    GridExit();
}

// Leaving writes the edited cell, or with dgCancelOnExit takes back a new
// record nobody typed into. A refused value takes the focus back.
void TNMGrid::GridExit() {
    try {
        TDataSource* source = DataSource();
        db::Table* table = link_.DataSet();
        if ((options_ & dgCancelOnExit) && source && table && table->Active() &&
            table->State() == DataSetState::Insert && !table->Modified() && !editorModified_) {
            source->Cancel();
        } else {
            CommitEditor();
        }
    } catch (const std::exception& e) {
        QTimer::singleShot(0, this, [this] {
            if (EditorMode()) {
                editor_->setFocus(Qt::OtherFocusReason);
            } else {
                setFocus(Qt::OtherFocusReason);
            }
        });
        ReportControlException(e);
        return;
    }
    if (EditorMode() && !(options_ & dgAlwaysShowEditor)) HideEditor();
    RunReported([&] {
        if (OnExit) OnExit();
    });
}

}  // namespace nm
