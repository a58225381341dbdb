// A virtual X server (Xvfb) of its own for one test, and a keyboard and
// mouse on it that send real input events through the XTest extension
// (xdotool), as a user's keyboard would: the program under test cannot tell
// them from typing.
#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace nm::test {

class XSession {
public:
    // Starts Xvfb on the first free display number from a number drawn from
    // the process id, so that tests running side by side do not meet; the
    // server is taken once the display's lock file names it.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Running() const { return server_.state() == QProcess::Running && !display_.isEmpty(); }
    // ":123".
    const QString& Display() const { return display_; }

    // Runs xdotool with the arguments (several commands may be chained in
    // one call); false when it fails or takes longer than `timeoutMs`.
    bool Xdo(const QStringList& arguments, int timeoutMs = 60000, QString* output = nullptr) const;
    // The first window whose name matches the pattern, waiting up to
    // `timeoutMs` for one to appear; empty when none did.
    QString WaitForWindow(const QString& namePattern, int timeoutMs) const;
    // How many visible windows match the pattern now.
    int VisibleWindows(const QString& namePattern) const;
    // Waits up to `timeoutMs` until no visible window matches the pattern.
    bool WaitUntilGone(const QString& namePattern, int timeoutMs) const;
    // Gives the keyboard focus to the window (no window manager runs
    // unless started).
    bool Focus(const QString& window) const;
    // Starts a window manager (openbox) on the display, as a user's desktop
    // has one; false when none is installed or it did not start.
    bool StartWindowManager();
    // The window manager's top-level windows from the bottom to the top (its
    // _NET_CLIENT_LIST_STACKING), by their ids as xdotool gives them.
    QStringList StackingOrder() const;
    // Where the window stands on the screen with its window manager's frame
    // (the window's ancestor below the root), as the X server has it; an
    // empty rectangle for no such window.
    QRect FrameGeometry(const QString& window) const;

private:
    // Binds the keysyms of the Unicode key names ("UFF11") among the
    // arguments that no key of the server has yet to spare key codes, for
    // good: xdotool would bind each to one scratch key code only while it
    // presses it, and a busy program that reads the press after the next
    // binding would take it for the next character.
    void BindUnicodeKeys(const QStringList& arguments) const;

    QProcess server_;
    QProcess windowManager_;
    QString display_;
};

// Keys and text for one xdotool call, with a delay in milliseconds between
// the keys: Keys("Return Down") presses Return, then Down; Text("L01") types
// the characters (letters, digits and the punctuation of file paths; other
// characters, full-width digits and kanji, by their Unicode keysyms).
class KeyScript {
public:
    explicit KeyScript(int delayMs) : delay_(QString::number(delayMs)) {}
    KeyScript& Keys(const QString& keys);
    KeyScript& Text(const QString& text);
    // Waits without input (a user reading the screen).
    KeyScript& Pause(double seconds);
    const QStringList& Arguments() const { return args_; }

private:
    QString delay_;
    QStringList args_;
};

}  // namespace nm::test
