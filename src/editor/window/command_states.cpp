// The estimate window's command states kept current; see command_states.h.
#include "editor/window/command_states.h"

#include "editor/window/estimate_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>

namespace nm {

CommandStateKeeper::CommandStateKeeper(TFrmMis& window) : QObject(&window), window_(window) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { window_.refreshCommandStates(); });
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (isCurrentWindow()) stale();
    });
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { stale(); });
    qApp->installEventFilter(this);
}

CommandStateKeeper::~CommandStateKeeper() { qApp->removeEventFilter(this); }

void CommandStateKeeper::stale() { timer_.start(); }

bool CommandStateKeeper::isCurrentWindow() const { return FrmMis == &window_; }

bool CommandStateKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        // The key of the override seen last is being handled: the next
        // override is another key's, even in the same memory and with the
        // same (or no) time stamp, as every key an input method hands back
        // to Qt has (fcitx5 gives them none), which left Ctrl+C and Ctrl+V
        // with the states of the focus change before.
        lastKey_ = nullptr;
        return QObject::eventFilter(watched, event);
    case QEvent::ShortcutOverride: break;
    default: return QObject::eventFilter(watched, event);
    }
    // Qt asks the focused widget whether it overrides a key before it looks
    // for a shortcut of that key.
    if (!isCurrentWindow() || QApplication::activeModalWidget()) return QObject::eventFilter(watched, event);
    // The event climbs from the focused widget through its parents; one look
    // is enough.
    if (event == lastKey_) return QObject::eventFilter(watched, event);
    lastKey_ = event;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    if (window_.isShortcutOfItem(pressed)) {
        timer_.stop();
        window_.refreshCommandStates();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nm
