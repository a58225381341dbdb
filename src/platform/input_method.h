// The desktop's input method opened for Japanese or closed, as a field asks.
//
// Entry fields say which input they take (Japanese names and remarks, half-
// width codes and numbers). Qt's input-method hints carry that to any input
// method, but none of the desktop frameworks switches on them; fcitx5 can be
// switched through its controller on the session bus (org.fcitx.Fcitx5,
// /controller, org.fcitx.Fcitx.Controller1: Activate, Deactivate, State),
// which acts on the input context that has the focus, or had it last. The
// switch follows which of the program's contexts that is, and asks and
// switches for a window only once its own context is the one (a new
// window's context is made while the window first takes the focus). Where
// fcitx5 does not run, the switch does nothing and the hints stay the only
// word.
//
// The switch tells what it asks, hears and decides under the logging
// category "nm.inputmethod" (debug messages, off unless enabled).
#pragma once

#include <functional>
#include <memory>

class QObject;
class QString;

namespace nm {

// Pending: the framework runs but the context of the window with the focus
// does not have the framework's focus yet (a new window's context is still
// being made), or it did not answer in time; asked again a moment later, it
// knows.
enum class InputMethodState { Unknown, Pending, Closed, Open };

class InputMethodSwitch {
public:
    virtual ~InputMethodSwitch() = default;
    // The state of the input context of the window with the focus; Unknown
    // where no framework answers, Pending while that context does not have
    // the framework's focus yet.
    virtual InputMethodState State() = 0;
    // The same without waiting: `answer` gets it later in `receiver`'s
    // thread, and never once `receiver` is gone; a framework that did not
    // answer in time counts as Pending, to be asked again. This default
    // answers at once with State().
    virtual void AskState(QObject* receiver, std::function<void(InputMethodState)> answer) {
        (void)receiver;
        answer(State());
    }
    // Opens the input method (its Japanese mode: hiragana for mozc) or
    // closes it (direct, half-width input) for the window with the focus.
    // Neither waits: the switch is sent once that window's context has the
    // framework's focus (within a few seconds of the window having it, else
    // never), unless the state already is the one asked or the user sets it
    // himself meanwhile with the framework's own keys; then checked, and
    // sent again while it did not take, until the user presses a key. One
    // whose window lost the focus to another window (a pop-up) waits for
    // it to come back. The last switch asked wins.
    virtual void Open() = 0;
    virtual void Close() = 0;
    // How many times the user has set the input method with the
    // framework's own keys (its toggle key), which never reach the program,
    // as far as the switch learns of them; 0 where it cannot tell.
    virtual unsigned UserSwitches() const { return 0; }
};

// The switch of this desktop: fcitx5's controller, or one that does nothing.
InputMethodSwitch& DesktopInputMethod();
// Starts following the desktop's input method: called by a program once its
// application object exists, before its first window, so that every
// window's input context is seen as it comes.
void FollowDesktopInputMethod();
// Puts a switch of a test in place of the desktop's (nullptr: the desktop's
// again).
void SetDesktopInputMethodForTesting(InputMethodSwitch* replacement);
// fcitx5's switch over the named D-Bus connection of a test, to a bus where
// a stand-in controller answers, whatever Qt's platform.
std::unique_ptr<InputMethodSwitch> Fcitx5SwitchForTesting(const QString& connectionName);
// What such a switch follows: the input contexts it ties to windows, the
// windows whose end it watches, and whether it is idle (no switch waiting,
// no question of its own under way, no context waiting to be tied).
struct InputMethodFollowing {
    int contexts = 0;
    int watchedWindows = 0;
    bool idle = true;
};
// The bounds fcitx5's switch keeps. A question of the state may take this
// long before it counts as not answered (a busy desktop); a switch that did
// not take is sent again this long after, up to this many times, and one
// asked while its window's input context is still being made waits this
// long for the context at most (again from when its window has the focus
// back). The bus may take this long to tell whether fcitx5 runs before it
// counts as not running, and is asked again.
namespace fcitx5 {
inline constexpr int kOwnerTimeoutMs = 1000;
inline constexpr int kStateTimeoutMs = 300;
inline constexpr int kRetryMs = 50;
inline constexpr int kSwitchTries = 40;
inline constexpr int kNewContextGraceMs = 5000;
}  // namespace fcitx5
InputMethodFollowing Fcitx5FollowingForTesting(const InputMethodSwitch& fcitx5);

}  // namespace nm
