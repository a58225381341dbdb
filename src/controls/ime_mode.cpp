// Input-method modes of entry controls; see ime_mode.h.
#include "controls/ime_mode.h"

#include "controls/key_state.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

namespace nm {

TImeKeeper::TImeKeeper(QObject* owner, std::function<void()> learned)
    : owner_(owner), learned_(std::move(learned)) {}

void TImeKeeper::Enter() {
    inside_ = true;
    ++stay_;
    onEntry_ = InputMethodState::Pending;
    userSwitchesOnEntry_ = DesktopInputMethod().UserSwitches();
    Learn(kTries, stay_);
}

// The question does not hold the control: an input method whose context
// for the window is still coming up may take seconds to answer. Asked again
// kAskAgainMs after each Pending answer; still pending after the last, the
// control's mode is set anyway and leaving gives nothing back. An answer
// that comes after the focus left, or for an earlier stay, is dropped; one
// that comes after the user set the input method himself counts as his key.
void TImeKeeper::Learn(int triesLeft, unsigned stay) {
    if (!inside_ || stay != stay_) return;
    DesktopInputMethod().AskState(owner_, [this, triesLeft, stay](InputMethodState state) {
        if (!inside_ || stay != stay_) return;
        if (DesktopInputMethod().UserSwitches() != userSwitchesOnEntry_) return UserKey();
        onEntry_ = state;
        if (state == InputMethodState::Pending) {
            if (triesLeft > 0) {
                QTimer::singleShot(kAskAgainMs, owner_, [this, triesLeft, stay] { Learn(triesLeft - 1, stay); });
                return;
            }
            onEntry_ = InputMethodState::Unknown;
        }
        if (learned_) learned_();
    });
}

void TImeKeeper::Leave() {
    if (!inside_) return;
    inside_ = false;
    switch (onEntry_) {
    case InputMethodState::Open: DesktopInputMethod().Open(); break;
    case InputMethodState::Closed: DesktopInputMethod().Close(); break;
    case InputMethodState::Pending:
    case InputMethodState::Unknown: break;
    }
}

void TImeKeeper::UserKey() {
    if (!inside_ || onEntry_ != InputMethodState::Pending) return;
    ++stay_;  // the question under way is dropped
    onEntry_ = InputMethodState::Unknown;
}

void TImeKeeper::Apply(TImeMode mode) {
    switch (mode) {
    case imHira: DesktopInputMethod().Open(); break;
    case imClose:
    case imSAlpha: DesktopInputMethod().Close(); break;
    case imDontCare: break;
    }
}

namespace {

Qt::InputMethodHints HintsOf(TImeMode mode) {
    switch (mode) {
    case imSAlpha: return Qt::ImhPreferLatin;
    case imClose: return Qt::ImhPreferLatin | Qt::ImhLatinOnly;
    case imHira:
    case imDontCare: break;
    }
    return Qt::ImhNone;
}

// Watches the box's focus for its mode. The box enters on any focus that
// comes in (a dialog shown with the focus in the box gives it for the
// window's activation); focus that only passes to a pop-up or another
// window (a message box) does not leave it, while the box's window closing
// does, since its focus-out then comes only when the window is gone.
class BoxImeMode : public QObject {
public:
    BoxImeMode(QWidget* box, TImeMode mode)
        : QObject(box), box_(box), mode_(mode), keeper_(this, [this] { TImeKeeper::Apply(mode_); }) {
        box->installEventFilter(this);
    }

    TImeMode Mode() const { return mode_; }
    void SetMode(TImeMode mode) {
        mode_ = mode;
        if (keeper_.Ready()) TImeKeeper::Apply(mode_);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_) return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // A box left to the user neither switches nor gives back.
            if (!keeper_.Inside() && mode_ != imDontCare) keeper_.Enter();
            break;
        case QEvent::FocusOut:
            if (!IsPassingFocus(static_cast<QFocusEvent*>(event)->reason())) keeper_.Leave();
            break;
        case QEvent::KeyPress: keeper_.UserKey(); break;
        case QEvent::Hide:
            // Not when the window is only minimized.
            if (!event->spontaneous()) keeper_.Leave();
            break;
        default: break;
        }
        return false;
    }

private:
    QWidget* box_;
    TImeMode mode_;
    TImeKeeper keeper_;
};

BoxImeMode* ModeOf(const QWidget* box) {
    for (QObject* child : box->children())
        if (auto* watcher = dynamic_cast<BoxImeMode*>(child)) return watcher;
    return nullptr;
}

}  // namespace

void SetImeMode(QWidget* box, TImeMode mode) {
    box->setAttribute(Qt::WA_InputMethodEnabled);
    box->setInputMethodHints(HintsOf(mode));
    if (BoxImeMode* watcher = ModeOf(box)) {
        watcher->SetMode(mode);
    } else if (mode != imDontCare) {
        new BoxImeMode(box, mode);
    }
}

TImeMode ImeModeOf(const QWidget* box) {
    const BoxImeMode* watcher = ModeOf(box);
    return watcher ? watcher->Mode() : imDontCare;
}

}  // namespace nm
