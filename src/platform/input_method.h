// The desktop's input method opened for Japanese or closed, as a field asks.
//
// Entry fields say which input they take (Japanese names and remarks, half-
// width codes and numbers). Qt's input-method hints carry that to any input
// method, but none of the desktop frameworks switches on them; fcitx5 can be
// switched through its controller on the session bus (org.fcitx.Fcitx5,
// /controller, org.fcitx.Fcitx.Controller1: Activate, Deactivate, State),
// which acts on the input context that last had the focus: the program's
// window while a field of it has the focus. Where fcitx5 does not run, the
// switch does nothing and the hints stay the only word.
#pragma once

#include <functional>
#include <memory>

class QObject;
class QString;

namespace nm {

// Pending: the framework runs but no input context of the program has its
// focus yet (a window's context is made while the program starts), or it
// did not answer in time; asked again a moment later, it knows.
enum class InputMethodState { Unknown, Pending, Closed, Open };

class InputMethodSwitch {
public:
    virtual ~InputMethodSwitch() = default;
    // The state of the program's input context; Unknown where no framework
    // answers, Pending while none of the program's contexts has its focus.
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
    // closes it (direct, half-width input). Neither waits: the switch is
    // checked afterwards and sent again while it did not take (about 2 s at
    // most), and again when the context of the window it was asked in
    // comes up late; the last switch asked wins.
    virtual void Open() = 0;
    virtual void Close() = 0;
};

// The switch of this desktop: fcitx5's controller, or one that does nothing.
InputMethodSwitch& DesktopInputMethod();
// Puts a switch of a test in place of the desktop's (nullptr: the desktop's
// again).
void SetDesktopInputMethodForTesting(InputMethodSwitch* replacement);
// fcitx5's switch over the named D-Bus connection of a test, to a bus where
// a stand-in controller answers, whatever Qt's platform.
std::unique_ptr<InputMethodSwitch> Fcitx5SwitchForTesting(const QString& connectionName);

}  // namespace nm
