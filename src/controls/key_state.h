// Small helpers for the key and focus handling of the controls.
#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace nm {

// The modifiers as key rules compare them: Shift, Ctrl, Alt and Meta only
// (the keypad flag that some platforms add to arrow keys is dropped).
inline Qt::KeyboardModifiers KeyShift(const QKeyEvent* e) {
    return e->modifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// A key that changes the text of an edit box: a printable character typed
// without Ctrl or Alt, Backspace, Delete, paste, cut or undo.
inline bool IsTextChangeKey(const QKeyEvent* e) {
    const QString text = e->text();
    const bool typing = !text.isEmpty() && text[0].isPrint() &&
                        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    return typing || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ||
           e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
           e->matches(QKeySequence::Undo);
}

// What a control does with Enter and Esc itself: a grid that can edit posts
// with Enter, and Esc takes back what it has to take back (a cell's typed
// text, a record's changes, selected rows).
struct OwnDialogKeys {
    bool enter = false;
    bool escape = false;
};

// The control stands in a dialog window.
inline bool InDialog(const QWidget* control) { return qobject_cast<const QDialog*>(control->window()) != nullptr; }

// Enter and Esc belong to a dialog (its default button, its rejection) unless
// the control uses them now; only once it has nothing left to take back does
// Esc close the dialog.
inline bool IsDialogKey(const QWidget* control, int key, OwnDialogKeys own = {}) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool dialogKey = (enter && !own.enter) || (key == Qt::Key_Escape && !own.escape);
    return dialogKey && InDialog(control);
}

// Focus that only passes to a pop-up (a menu, a combo box's list) or to
// another window is not entering or leaving the control.
inline bool IsPassingFocus(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

}  // namespace nm
