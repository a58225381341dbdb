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

// Enter and Esc belong to a dialog (its default button, its rejection) unless
// the control asks for every key.
inline bool IsDialogKey(const QWidget* control, int key) {
    const bool dialogKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    return dialogKey && qobject_cast<const QDialog*>(control->window()) != nullptr;
}

// Focus that only passes to a pop-up (a menu, a combo box's list) or to
// another window is not entering or leaving the control.
inline bool IsPassingFocus(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

}  // namespace nm
