// An input method as fcitx5 with mozc treats a Qt program, for widget tests,
// and a desktop input-method switch that records what the program asked.
//
// A composition goes to the object that has the focus as preedit text, one
// step per key, and ends with a commit. When the focus object changes while
// a composition is shown, the real front end ends the composition and the
// engine resets: what was composed so far is gone, and the keys after it
// compose anew. Events sent by hand to a widget never show that, which is
// how a grid lost the first key of each cell.
#pragma once

#include "platform/input_method.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace nm::test {

class FakeInputMethod : public QObject {
public:
    FakeInputMethod() {
        connect(qApp, &QGuiApplication::focusObjectChanged, this, [this](QObject*) {
            if (shown_.isEmpty()) return;
            dropped_ = composed_;
            shown_.clear();
        });
    }

    // Types `keys` one key at a time: each step shows the composition so far
    // (`keys` cut after that key), then the composition is committed as
    // `committed` (the converted text; the keys themselves when empty).
    void Compose(const QString& keys, const QString& committed = {}) {
        for (qsizetype n = 1; n <= keys.size(); ++n) Show(keys.left(n));
        Commit(committed.isEmpty() ? keys : committed);
    }
    // The composition shows `composition` (all keys typed since it began).
    void Show(const QString& composition) {
        composed_ = composition;
        shown_ = Unlost(composition);
        QInputMethodEvent event(shown_, {});
        Send(event);
    }
    // The composition ends with `text` committed: what the engine still
    // holds of it.
    void Commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(Unlost(text));
        lost_ = lost_ || !dropped_.isEmpty();
        composed_.clear();
        shown_.clear();
        dropped_.clear();
        Send(event);
    }
    // A composition was cut short by a move of the focus.
    bool Lost() const { return lost_; }

private:
    QString Unlost(const QString& text) const {
        return !dropped_.isEmpty() && text.startsWith(dropped_) ? text.mid(dropped_.size()) : text;
    }
    static void Send(QInputMethodEvent& event) {
        if (QObject* target = QGuiApplication::focusObject()) QCoreApplication::sendEvent(target, &event);
    }

    QString composed_, shown_, dropped_;
    bool lost_ = false;
};

// Put in place of the desktop's switch while it lives; the state it reports
// is what was last asked (or given at the start), as fcitx5 would report it.
class RecordingInputMethodSwitch : public InputMethodSwitch {
public:
    explicit RecordingInputMethodSwitch(InputMethodState start = InputMethodState::Closed) : state_(start) {
        SetDesktopInputMethodForTesting(this);
    }
    ~RecordingInputMethodSwitch() override { SetDesktopInputMethodForTesting(nullptr); }

    InputMethodState State() override {
        ++questions;
        if (pendingAnswers > 0) {
            --pendingAnswers;
            return InputMethodState::Pending;
        }
        return state_;
    }
    // Answered after `answerDelayMs`, as a busy input method answers, with
    // the state of that moment.
    void AskState(QObject* receiver, std::function<void(InputMethodState)> answer) override {
        if (answerDelayMs <= 0) return answer(State());
        QTimer::singleShot(answerDelayMs, receiver, [this, answer = std::move(answer)] { answer(State()); });
    }
    void Open() override {
        state_ = InputMethodState::Open;
        asked << QStringLiteral("open");
    }
    void Close() override {
        state_ = InputMethodState::Closed;
        asked << QStringLiteral("close");
    }
    // The user's own toggle (Ctrl+Space), which the program sees only as the
    // framework tells of it.
    void SetByUser(InputMethodState state) {
        state_ = state;
        ++userSwitches_;
    }
    unsigned UserSwitches() const override { return userSwitches_; }

    QStringList asked;
    // How many questions are answered Pending first, as while the program's
    // input context is still being made.
    int pendingAnswers = 0;
    int answerDelayMs = 0;
    // The questions of the state answered.
    int questions = 0;

private:
    InputMethodState state_;
    unsigned userSwitches_ = 0;
};

}  // namespace nm::test
