// Dropping refused keys with a beep.
#include "shell/options/key_gate.h"

#include "platform/messages.h"

#include <QKeyEvent>

namespace nm {

// Control keys (Backspace, Enter, Esc, arrows, shortcuts) always pass; a
// typed character passes when accepted.
bool KeyGate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    for (const QChar c : text)
        if (!accepts_(c)) {
            messages().beep();
            return true;
        }
    return false;
}

}  // namespace nm
