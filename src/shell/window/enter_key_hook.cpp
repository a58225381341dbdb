// Turning Enter into Tab or Down in the estimate window.
#include "shell/window/enter_key_hook.h"

#include "shell/window/estimate_link.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace nm {

// Starts from Return, so Enter stays itself unless a rule below applies; the data-edit and
// radio-button rule comes last and wins. Example: the grid accepts typing, table-form input is on
// and a line is being inserted, which gives Tab rather than Down.
int translatedEnterKey(const EstimateWindowLink& link, const QWidget* focus) {
    using Kind = EstimateWindowLink::FocusKind;
    const Kind kind = link.focusKind(focus);
    int key = Qt::Key_Return;
    if (link.gridEntryState().gridAcceptsTyping && kind == Kind::DetailGrid)
        key = link.tableFormInput() && !link.lineInserting() ? Qt::Key_Down : Qt::Key_Tab;
    if (kind == Kind::DataEdit || kind == Kind::RadioButton) key = Qt::Key_Tab;
    return key;
}

EnterKeyHook::EnterKeyHook(std::function<EnterKeyTarget()> target, QObject* parent)
    : QObject(parent), target_(std::move(target)) {}

bool EnterKeyHook::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only key presses and mouse presses are looked at; returning false lets every event go on to
    // its widget.
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    const EnterKeyTarget target = target_();
    // The filter sits on the whole application, so it stops here for widgets outside the window
    // the target names.
    if (!target.link || !target.window || !target.window->isAncestorOf(widget)) return false;
    EstimateWindowLink& mis = *target.link;

    if (type == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A left click while the focus is in the detail grid clears the last key, and the click
        // itself still goes through.
        if (mouse->button() == Qt::LeftButton &&
            mis.focusKind(QApplication::focusWidget()) == EstimateWindowLink::FocusKind::DetailGrid)
            mis.setLastKey(0);
        return false;
    }

    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
    // Key events travel up to the parents; act once, at the focused control.
    if (!enter || widget != QApplication::focusWidget() || mis.errIX() != 999) return false;
    const int key = translatedEnterKey(mis, widget);
    // Recorded even when Enter stays Return.
    mis.setLastKey(key);
    if (key == Qt::Key_Return) return false;
    // The keypad flag is dropped so Tab or Down looks like a main-keyboard key; the replacement
    // goes straight to the focused control and the original Enter is swallowed.
    QKeyEvent replaced(QEvent::KeyPress, key, keyEvent->modifiers() & ~Qt::KeypadModifier);
    QApplication::sendEvent(widget, &replaced);
    return true;
}

}  // namespace nm
