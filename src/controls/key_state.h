// Small helpers for the key handling of the controls.
#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace nm {

// The modifiers as key rules compare them: Shift, Ctrl, Alt and Meta only
// (the keypad flag that some platforms add to arrow keys is dropped).
inline Qt::KeyboardModifiers KeyShift(const QKeyEvent* e) {
    return e->modifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Enter and Esc belong to a dialog (its default button, its rejection) unless
// the control asks for every key.
inline bool IsDialogKey(const QWidget* control, int key) {
    const bool dialogKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    return dialogKey && qobject_cast<const QDialog*>(control->window()) != nullptr;
}

}  // namespace nm
