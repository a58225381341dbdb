// What the window probe (window_probe_plugin.cpp) reported of a program's
// windows, read from its file as the program appends to it: each object's
// texts of each kind in the order they appeared (a list box's rows, a status
// bar's texts, a button's "enabled" and "disabled", a combo box's or line
// edit's text, a toolbar's place, the column a grid set the input method for), the window
// with the focus, the modal dialog, the open
// popup and where named controls lie.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace nm::test {

// Waits up to `timeoutMs` until `done` holds, looking again every 50 ms.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

class WindowReport {
public:
    // What a text tells of its object; objects of one name but of different
    // kinds keep texts of their own.
    // ToolWindowFrame: a named tool window's place with its frame, "<x> <y>
    // <w> <h>"; StatusBarTop: where a status bar begins on the screen;
    // MenuBarMenus: the menus of a window's menu bar, "<owner>/<menu>" each,
    // separated by blanks.
    enum class Kind {
        ListRow,
        StatusText,
        MessageText,
        ButtonState,
        ComboText,
        ToolbarPlace,
        InputMethodColumn,
        ToolWindowFrame,
        StatusBarTop,
        MenuBarMenus
    };

    explicit WindowReport(QString file) : file_(std::move(file)) {}

    const QStringList& Texts(const QString& object, Kind kind);
    // Whether the window of this X window id takes keys: its program has
    // the focus there or in none of its windows, and no other dialog of it
    // blocks that window.
    bool Active(const QString& window);
    // Whether a modal dialog of its program other than the window itself
    // blocks the window of this X window id.
    bool Blocked(const QString& window);
    // Where the named control lies in its window as last reported; none for
    // a list or grid reported hidden again.
    std::optional<QRect> Place(const QString& name);
    // Whether a program reports an open popup (a menu, a combo box's list).
    bool PopupOpen();
    // The popup menu a program reports open, as "<owner>/<menu>" (the
    // objects' names); empty when none is.
    QString OpenMenu();
    // Whether a program reports a modal dialog.
    bool ModalOpen();
    // The class of the control with a program's focus, with a line edit's or
    // button's text after a tab; empty when none has it.
    QString Focused();
    // Whether a program reports itself busy in a routine rather than
    // waiting for input.
    bool Busy();
    // Waits up to `timeoutMs` until `done` holds.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs);

private:
    void Refresh();

    QString file_;
    qint64 read_ = 0;
    std::map<QString, QStringList> texts_;
    std::map<QString, QRect> places_;
    // Per process id, the window with the focus, the modal dialog, the open
    // popup, "busy", the visible windows and the control with the focus.
    std::map<QString, QString> active_, modal_, popup_, menu_, busy_, windows_, focus_;
};

}  // namespace nm::test
