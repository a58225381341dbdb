// The input-method mode of an entry control, and the desktop's input method
// set for it while it has the focus.
//
// A control says which input it takes: Japanese (hiragana), half-width
// letters and digits, or what the user chooses. Qt's input-method hints
// carry that to every framework; where the desktop's input method can be
// switched (platform/input_method.h) it is opened or closed while the
// control has the focus, and the state the user had when the focus came in
// is given back when it leaves. The data grid keeps a mode per column; an
// edit box takes one through SetImeMode.
#pragma once

#include "platform/input_method.h"

#include <QObject>
#include <functional>

class QWidget;

namespace nm {

// Opened for Japanese (imHira), in half-width alphanumerics (imSAlpha) or
// closed (imClose), or left as the user has it (imDontCare).
enum TImeMode { imDontCare, imClose, imHira, imSAlpha };

// The user's input-method state across one stay of the focus in a control:
// learned when the focus comes in (asked again a moment later while the
// framework does not yet know the window's input context), given back when
// it leaves. The control's own mode is set only once that state is known:
// switched first, the state learned would be the control's, and leaving
// would not give back the user's.
class TImeKeeper {
public:
    // `owner`: the control, whose life bounds the questions asked again;
    // `learned`: called when the state has become known while the focus is
    // still in, to set the control's mode.
    TImeKeeper(QObject* owner, std::function<void()> learned);

    // The focus came into the control.
    void Enter();
    // The focus left it: the state the user had goes back.
    void Leave();
    // The user pressed a key in the control while its state was still being
    // learned: the state he has now is his own choice, so nothing is
    // switched for this stay and nothing given back. The same holds when
    // the switch learns that he set the input method with the framework's
    // own keys meanwhile.
    void UserKey();
    // The focus is in and the user's state known: the control may set its
    // mode.
    bool Ready() const { return inside_ && onEntry_ != InputMethodState::Pending; }
    bool Inside() const { return inside_; }

    // Opens the desktop's input method for imHira, closes it for imClose and
    // imSAlpha; imDontCare leaves it.
    static void Apply(TImeMode mode);
    // A Pending answer is asked again this long after.
    static constexpr int kAskAgainMs = 50;

private:
    void Learn(int triesLeft, unsigned stay);

    // Questions of the user's state, 50 ms apart after each answer: some
    // 10 s, and more while the input method does not answer in time.
    static constexpr int kTries = 200;
    QObject* owner_;
    std::function<void()> learned_;
    bool inside_ = false;
    unsigned stay_ = 0;  // counts the stays: a question of an earlier one ends
    InputMethodState onEntry_ = InputMethodState::Unknown;
    unsigned userSwitchesOnEntry_ = 0;
};

// Gives an edit box (a line edit, a text edit, an editable combo box) its
// mode: the input-method hints (none for Japanese, Latin preferred for
// half-width input, Latin only with the input method closed), and while the
// box has the focus the desktop's input method opened or closed, the user's
// state given back when the focus leaves the box or its window closes.
// Called again, the new mode applies at once; imDontCare leaves the input
// method to the user.
void SetImeMode(QWidget* box, TImeMode mode);
// The mode SetImeMode gave the box (imDontCare when none).
TImeMode ImeModeOf(const QWidget* box);

}  // namespace nm
