// The input-method switch over fcitx5's D-Bus controller; see input_method.h.
#include "platform/input_method.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodQueryEvent>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace nm {

// What the switch asks, hears and decides, for reading after the fact why
// the input method came out as it did; off unless enabled (QT_LOGGING_RULES
// "nm.inputmethod.debug=true").
Q_LOGGING_CATEGORY(lcInputMethod, "nm.inputmethod", QtWarningMsg)

namespace {

const char* const kService = "org.fcitx.Fcitx5";
const char* const kPath = "/controller";
const char* const kInterface = "org.fcitx.Fcitx.Controller1";
const char* const kContextInterface = "org.fcitx.Fcitx.InputContext1";
// fcitx5's Qt front end talks to it over a session-bus connection of its
// own by this name.
const char* const kFrontEndConnection = "fcitx";
using fcitx5::kNewContextGraceMs;
using fcitx5::kOwnerTimeoutMs;
using fcitx5::kRetryMs;
using fcitx5::kStateTimeoutMs;
using fcitx5::kSwitchTries;
// libdbus's timeout that never ends.
constexpr int kNoTimeout = std::numeric_limits<int>::max();

// fcitx5's controller: 0 no input context has ever had the focus, 1
// inactive, 2 active.
InputMethodState FromController(int state) {
    switch (state) {
    case 0: return InputMethodState::Pending;
    case 1: return InputMethodState::Closed;
    case 2: return InputMethodState::Open;
    default: return InputMethodState::Unknown;
    }
}

const char* Named(InputMethodState state) {
    switch (state) {
    case InputMethodState::Unknown: return "unknown";
    case InputMethodState::Pending: return "pending";
    case InputMethodState::Closed: return "closed";
    case InputMethodState::Open: return "open";
    }
    return "";
}

bool NotAnsweredInTime(const QString& error) {
    return error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           error == QLatin1String("org.freedesktop.DBus.Error.Timeout");
}

// fcitx5's controller acts on the input context that has the focus, else
// on the one that had it last, whichever program it belongs to. The Qt
// front end makes a window's context when the window first takes the
// focus, and focuses it only once fcitx5 has answered: until then the
// context fcitx5 acts on is another window's, and a switch or a question
// sent then would open the main window's input method and read its state
// instead of the new dialog's.
//
// So the switch follows which of the program's contexts fcitx5 last
// focused: fcitx5 tells the front end a context's input method (CurrentIM,
// on the front end's connection, where this switch listens too) each time
// the context takes the focus or changes its input method. A window is
// ready when its context is the one fcitx5 last told of; the state is
// asked, and a switch sent, only for a ready window. Messages sent on the
// front end's connection reach fcitx5 after the focus changes the front
// end sent before them, so what is sent for a ready window acts on its
// context.
//
// Which window a context is: the front end focuses a context only while its
// window has the focus, but the focus may have moved on by the time the
// program hears of it. Each time a window takes the focus, before the front
// end acts on it, the switch sends fcitx5 a mark (a question of the state)
// on the same connection. fcitx5 answers in order, so what it tells between
// the answers to two marks comes of what the front end sent while the first
// mark's window had the focus: a context first heard of then is that
// window's. The answer to any question says that fcitx5 has handled every
// mark sent before it, answered or not; a context first heard of while a
// mark is still on its way is tied once that mark is handled.
//
// The user's toggle key never reaches the program: fcitx5 tells of it as
// the context's new input method. So does it of the front end's disable
// (while the focus rests on a control that takes no input method, the
// context tells of the keyboard layout, though the controller still
// answers the state underneath) and of the enable after it. Only a change
// of what the controller answers is the user's: every answer is kept as
// the state of the context fcitx5 last told of, and a change of its input
// method is judged against the state it had before. The front end's
// disable and enable come of the program's own focus moving between a
// control that takes the input method and one that does not: a question sent
// after each such move tells, by its answer, that fcitx5 has handled the
// front end's change of the capability; a change of a context whose state
// was never answered yet is not the user's while such a question is on its
// way.
//
// fcitx5 answers a question with the state of the context that has its
// focus, which is the program's only while a window of the program has the
// focus: once the user is in another program, fcitx5 answers for that
// program's context and tells this program nothing of it. So an answer is
// the state of a context only when its question went out while that
// context had fcitx5's focus: after fcitx5 told of the context, and before
// the program's window lost the focus. A question sent as a window takes
// the focus back (its mark) is answered before the front end's focus
// reaches fcitx5, with another program's state. What the switch knew of its
// contexts' states is forgotten when the program loses the focus: with one
// state shared by all programs, the other program may change it.
class Fcitx5Switch final : public QObject, public InputMethodSwitch {
    Q_OBJECT

public:
    // `connection`: the named connection of a test, where a stand-in plays
    // fcitx5 and the front end; empty for the desktop's.
    explicit Fcitx5Switch(QString connection = {}) : connection_(std::move(connection)) {
        frontEnd_ = !connection_.isEmpty() || QDBusConnection(QLatin1String(kFrontEndConnection)).isConnected();
        if (!Reachable()) return;
        FollowOwner();
        // Any sender: fcitx5's contexts send to the front end's connection
        // only, from fcitx5's unique name.
        if (frontEnd_)
            bus().connect(QString(), QString(), QLatin1String(kContextInterface), QStringLiteral("CurrentIM"), this,
                          SLOT(ContextInputMethod(QDBusMessage)));
        if (!qGuiApp) return;
        qGuiApp->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Fcitx5Switch::FocusMoved);
        connect(qGuiApp, &QGuiApplication::focusObjectChanged, this, &Fcitx5Switch::FocusObjectMoved);
        acceptsInput_ = AcceptsInputMethod(QGuiApplication::focusObject());
        if (QWindow* focused = QGuiApplication::focusWindow()) Mark(focused);
    }

    // Waits for the answer, which teaches the switch nothing: answered
    // before the questions still under way, it would come out of their
    // order. The program's own boxes ask without waiting (AskState).
    InputMethodState State() override {
        if (const auto early = Unanswerable()) return *early;
        const QDBusMessage reply = bus().call(Call("State"), QDBus::Block, kStateTimeoutMs);
        if (reply.type() == QDBusMessage::ErrorMessage && NotAnsweredInTime(reply.errorName()))
            return InputMethodState::Pending;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return InputMethodState::Unknown;
        return FromController(reply.arguments().constFirst().toInt());
    }
    void AskState(QObject* receiver, std::function<void(InputMethodState)> answer) override {
        if (const auto early = Unanswerable()) return answer(*early);
        // What the switch learns of the answer first, then the receiver.
        auto* watcher = Ask(kStateTimeoutMs, receiver, "asked by a box");
        connect(watcher, &QDBusPendingCallWatcher::finished, receiver, [watcher, answer = std::move(answer)] {
            watcher->deleteLater();
            const QDBusPendingReply<int> reply = *watcher;
            if (!reply.isError()) return answer(FromController(reply.value()));
            answer(NotAnsweredInTime(reply.error().name()) ? InputMethodState::Pending : InputMethodState::Unknown);
        });
    }
    void Open() override { Switch(InputMethodState::Open); }
    void Close() override { Switch(InputMethodState::Closed); }
    unsigned UserSwitches() const override { return userSwitches_; }

    InputMethodFollowing Following() const {
        const bool idle = wanted_ == InputMethodState::Unknown && !checking_ && !confirming_ && !looking_ &&
                          ties_.isEmpty();
        return {int(windowOf_.size()), watched_, idle};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        // A window takes the focus: marked before the front end acts on it
        // (the application's filters see the event first).
        case QEvent::FocusIn:
            if (watched->isWindowType()) Mark(static_cast<QWindow*>(watched));
            break;
        // A window loses the focus: the front end takes the focus from its
        // context next. Until fcitx5 tells of a context again, what it
        // answers may be another program's.
        case QEvent::FocusOut:
            if (watched->isWindowType() && owned_) {
                owned_ = false;
                qCDebug(lcInputMethod) << "window" << watched << "lost the focus: answers are no context's";
            }
            break;
        // A key the user presses after a switch was sent ends its tries:
        // the user may have set the input method himself meanwhile.
        case QEvent::KeyPress:
            if (sent_) wanted_ = InputMethodState::Unknown;
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private slots:
    void OwnerChanged(const QString&, const QString&, const QString& owner) {
        owner_ = owner.isEmpty() ? Owner::None : Owner::Running;
        qCDebug(lcInputMethod) << "fcitx5" << (owner.isEmpty() ? "ended" : "started");
        Forget();
    }
    // fcitx5 told of a context's input method: the context took the focus,
    // or its input method changed while it kept it (the user's toggle key,
    // or a switch sent).
    void ContextInputMethod(const QDBusMessage& message) {
        const QString context = message.path();
        // (name shown, unique name, language): the unique name where told.
        const QList<QVariant> told = message.arguments();
        const QString method = told.value(told.value(1).toString().isEmpty() ? 0 : 1).toString();
        const bool sameStay = context == focused_ && marked_ == focusedMark_;
        const QString before = focusedMethod_;
        focused_ = context;
        focusedMark_ = marked_;
        focusedMethod_ = method;
        checked_ = false;
        // Told while the program has the focus: the front end's focus has
        // reached fcitx5.
        owned_ = !qGuiApp || QGuiApplication::focusWindow();
        qCDebug(lcInputMethod) << "told" << context << method << (sameStay ? "(a change)" : "(took the focus)")
                               << (owned_ ? "" : "while the program has no focus");
        // A context is its window's for the window's life.
        if (!windowOf_.contains(context)) TieLater(context);
        // A context taking the focus: its state is learned, to judge a
        // change of its input method by.
        if (!sameStay) Look();
        // The switch's own change is judged by its check.
        if (sameStay && method != before && !switching_) Confirm(before);
        Try();
    }
    void FocusMoved(QWindow* window) {
        checked_ = false;
        qCDebug(lcInputMethod) << "focus window" << window;
        // The program lost the focus (its window's focus-out ended
        // `owned_`).
        if (!window) stateOf_.clear();
        if (wanted_ == InputMethodState::Unknown) return;
        // A switch that waited while its window lost the focus (to a pop-up,
        // a completion list, a tool tip) is asked again.
        if (window && window == window_) {
            asked_ = QDeadlineTimer(kNewContextGraceMs);
            triesLeft_ = kSwitchTries;
        }
        Try();
    }
    // The focus moved between a control that takes the input method and one
    // that does not: the front end enables or disables the context, and the
    // question sent after it is answered once fcitx5 has handled that (the
    // front end acts on the focus object before the application says it
    // changed; the question goes out after what the front end posts too).
    void FocusObjectMoved(QObject* object) {
        const bool accepts = AcceptsInputMethod(object);
        if (accepts == acceptsInput_) return;
        acceptsInput_ = accepts;
        if (!frontEnd_ || owner_ != Owner::Running) return;
        QTimer::singleShot(0, this, [this, accepts] {
            auto* answer = Ask(kStateTimeoutMs, this, accepts ? "enabled" : "disabled");
            capabilityMark_ = questions_;
            connect(answer, &QDBusPendingCallWatcher::finished, answer, &QObject::deleteLater);
        });
    }
    void WindowGone(QObject* window) {
        --watched_;
        const auto context = contextOf_.constFind(window);
        if (context == contextOf_.cend()) return;
        windowOf_.remove(*context);
        stateOf_.remove(*context);
        contextOf_.erase(context);
    }

private:
    // Unanswered: the bus did not tell in time; asked again.
    enum class Owner { Asking, Unanswered, None, Running };

    QDBusConnection bus() const {
        if (!connection_.isEmpty()) return QDBusConnection(connection_);
        const QDBusConnection frontEnd{QLatin1String(kFrontEndConnection)};
        return frontEnd.isConnected() ? frontEnd : QDBusConnection::sessionBus();
    }
    static QDBusMessage Call(const char* method) {
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                              QLatin1String(kInterface), QLatin1String(method));
        message.setAutoStartService(false);
        return message;
    }
    // Only a program on the desktop's display has an input context there;
    // one on Qt's offscreen platform (the widget tests) leaves the user's
    // input method alone.
    bool Reachable() const {
        const QString platform = QGuiApplication::platformName();
        if (connection_.isEmpty() && platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
            return false;
        return bus().isConnected();
    }
    // Whether fcitx5 runs is asked once, without waiting, and then followed:
    // a fcitx5 started anew makes every context anew.
    void FollowOwner() {
        owner_ = Owner::Asking;
        bus().connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                      {QLatin1String(kService)}, QString(), this, SLOT(OwnerChanged(QString, QString, QString)));
        AskOwner();
    }
    void AskOwner() {
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("NameHasOwner"));
        ask << QLatin1String(kService);
        auto* answer = new QDBusPendingCallWatcher(bus().asyncCall(ask, kOwnerTimeoutMs), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this, [this, answer] {
            answer->deleteLater();
            const QDBusPendingReply<bool> reply = *answer;
            if (owner_ != Owner::Asking && owner_ != Owner::Unanswered) return;
            // A bus too busy to answer counts as one without fcitx5 (the
            // boxes do not wait on it), and is asked again.
            if (reply.isError() && NotAnsweredInTime(reply.error().name())) {
                qCDebug(lcInputMethod) << "the bus did not tell in time whether fcitx5 runs: asked again";
                owner_ = Owner::Unanswered;
                AskOwner();
                return;
            }
            owner_ = !reply.isError() && reply.value() ? Owner::Running : Owner::None;
            qCDebug(lcInputMethod) << "fcitx5" << (owner_ == Owner::Running ? "runs" : "does not run");
        });
    }
    // What a question of the state gets without asking fcitx5: Unknown
    // where it does not run, Pending while that is not yet known or the
    // window with the focus is not ready.
    std::optional<InputMethodState> Unanswerable() const {
        switch (owner_) {
        case Owner::None:
        case Owner::Unanswered: return InputMethodState::Unknown;
        case Owner::Asking: return InputMethodState::Pending;
        case Owner::Running: break;
        }
        if (!Ready(QGuiApplication::focusWindow())) return InputMethodState::Pending;
        return std::nullopt;
    }
    // Without the Qt front end (another Qt input module) no context is
    // told of: every window counts as ready, and the controller acts on
    // whatever context the framework focused.
    bool Ready(const QWindow* window) const {
        if (!frontEnd_) return true;
        const auto context = contextOf_.constFind(window);
        return context != contextOf_.cend() && *context == focused_;
    }

    // A question of the state, numbered in the order sent: its answer,
    // before any receiver of it hears it, tells the switch that fcitx5 has
    // handled all sent before it, and the state of the context it last
    // told of. A question not answered (in time, or at all) tells nothing.
    // `purpose` names it in the log. Whether fcitx5's focus is the
    // program's goes with it: only then is its answer a context's state.
    QDBusPendingCallWatcher* Ask(int timeoutMs, QObject* parent, const char* purpose) {
        const int question = ++questions_;
        const bool ours = owned_;
        qCDebug(lcInputMethod) << "ask" << question << purpose << (ours ? "" : "(fcitx5's focus not the program's)");
        auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(Call("State"), timeoutMs), parent);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, question, ours] {
            const QDBusPendingReply<int> reply = *watcher;
            if (reply.isError()) {
                qCDebug(lcInputMethod) << "answer" << question << "none:" << reply.error().name();
                return;
            }
            Heard(question, reply.value(), ours);
        });
        return watcher;
    }
    // Answers come in the order the questions were sent (one not answered
    // in time tells nothing).
    void Heard(int question, int state, bool ours) {
        handled_ = std::max(handled_, question);
        const bool charged = ours && !focused_.isEmpty() && (state == 1 || state == 2);
        qCDebug(lcInputMethod) << "answer" << question << state
                               << (charged ? qPrintable(QStringLiteral("of ") + focused_) : "of no context");
        if (charged) {
            stateOf_[focused_] = FromController(state);
            // Closed, the context tells of the keyboard layout: the input
            // method it also tells of while disabled.
            if (state == 1) keyboardMethod_ = focusedMethod_;
        }
        // Every mark sent before it is handled; one not answered is taken as
        // handled before what fcitx5 told since (its window's context is
        // made after it), one answered after a context was first told of as
        // handled after it.
        while (!marks_.isEmpty() && marks_.firstKey() <= question) {
            const int mark = marks_.firstKey();
            const QPointer<QWindow> window = marks_.take(mark);
            for (PendingTie& tie : ties_) {
                if (tie.decided || mark > tie.lastMark) continue;
                if (mark == question) tie.decided = true;
                else tie.window = window;
            }
            marked_ = mark;
            markedWindow_ = window;
            qCDebug(lcInputMethod) << "mark" << mark << "handled, of" << window.data();
        }
        for (auto tie = ties_.begin(); tie != ties_.end();) {
            if (!tie->decided && tie->lastMark > question) {
                ++tie;
                continue;
            }
            if (tie->window && !windowOf_.contains(tie->context)) Tie(tie->window, tie->context);
            tie = ties_.erase(tie);
        }
    }
    // Marks that `window` took the focus. The mark's answer comes after all
    // fcitx5 told of what the front end sent before it; a mark is never
    // timed out, since an answer made up early would come out of that
    // order.
    void Mark(QWindow* window) {
        if (!frontEnd_) return;
        auto* answer = Ask(kNoTimeout, this, "mark");
        marks_.insert(questions_, window);
        connect(answer, &QDBusPendingCallWatcher::finished, answer, &QObject::deleteLater);
    }
    // A context first told of is tied to the window of the last mark
    // answered, once every mark sent before it was told of is handled.
    void TieLater(const QString& context) {
        for (const PendingTie& tie : ties_)
            if (tie.context == context) return;
        if (marks_.isEmpty()) {
            if (markedWindow_) Tie(markedWindow_, context);
            return;
        }
        ties_.append({context, markedWindow_, marks_.lastKey(), false});
    }
    // Learns the state of the context that took the focus; its answer also
    // tells that the marks before it are handled.
    void Look() {
        if (looking_) return;
        looking_ = true;
        auto* answer = Ask(kStateTimeoutMs, this, "look");
        connect(answer, &QDBusPendingCallWatcher::finished, this, [this, answer] {
            answer->deleteLater();
            looking_ = false;
            Try();
        });
    }
    // A window's new context replaces the one it had; the window's end
    // ends its entry (watched once, whatever fcitx5's restarts).
    void Tie(QWindow* window, const QString& context) {
        if (const auto earlier = contextOf_.constFind(window); earlier != contextOf_.cend())
            windowOf_.remove(*earlier);
        windowOf_.insert(context, window);
        contextOf_.insert(window, context);
        qCDebug(lcInputMethod) << "tie" << context << "to" << window;
        if (connect(window, &QObject::destroyed, this, &Fcitx5Switch::WindowGone, Qt::UniqueConnection))
            ++watched_;
    }
    void Forget() {
        contextOf_.clear();
        windowOf_.clear();
        stateOf_.clear();
        ties_.clear();
        focused_.clear();
        checked_ = false;
    }
    // The focused context's input method changed while it kept the focus:
    // the user's toggle key, or the front end's disable or enable as the
    // focus moves to or from a control that takes no input method. Asked
    // once fcitx5 has handled all the front end sent so far, the state
    // differs from the one the context had before only for the user's
    // toggle. A context whose state was never answered yet (a new window's,
    // the key pressed as it came) changed for the user unless it tells of
    // the keyboard layout while open: disabled, nor while the front end's
    // change of the capability is on its way (enabled again before any
    // state of it was answered). A change under way when another comes is
    // judged with it. A switch waits meanwhile; one not answered in time is
    // not judged.
    void Confirm(const QString& methodBefore) {
        if (confirming_) return;
        confirming_ = true;
        const InputMethodState before = stateOf_.value(focused_, InputMethodState::Unknown);
        const bool capabilityMoving = capabilityMark_ > handled_;
        auto* answer = Ask(kStateTimeoutMs, this, "judge a change");
        connect(answer, &QDBusPendingCallWatcher::finished, this,
                [this, answer, before, methodBefore, capabilityMoving, context = focused_, mark = focusedMark_] {
                    answer->deleteLater();
                    confirming_ = false;
                    checked_ = false;
                    const QDBusPendingReply<int> reply = *answer;
                    if (reply.isError() || focused_ != context || focusedMark_ != mark) {
                        qCDebug(lcInputMethod) << "change of" << context << "not judged";
                        return Try();
                    }
                    const InputMethodState now = FromController(reply.value());
                    const bool known = before == InputMethodState::Open || before == InputMethodState::Closed;
                    const bool disabled = IsKeyboardLayout(focusedMethod_) && now == InputMethodState::Open;
                    const bool users = known ? now != before
                                             : focusedMethod_ != methodBefore && !disabled && !capabilityMoving;
                    qCDebug(lcInputMethod) << "change of" << context << methodBefore << "->" << focusedMethod_
                                           << "state" << Named(before) << "->" << Named(now)
                                           << (capabilityMoving ? "while the capability moved" : "")
                                           << (users ? ": the user's" : ": not the user's");
                    if (users) UserSwitched(windowOf_.value(context));
                    Try();
                });
    }
    // fcitx5's keyboard engine names its input methods "keyboard-<layout>";
    // the one a closed context told of counts too.
    bool IsKeyboardLayout(const QString& method) const {
        return method.startsWith(QLatin1String("keyboard-")) || (!method.isEmpty() && method == keyboardMethod_);
    }
    static bool AcceptsInputMethod(QObject* object) {
        if (!object) return false;
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(object, &query);
        return query.value(Qt::ImEnabled).toBool();
    }
    // The user set the input method with the framework's own keys, in
    // `window`: a switch for that window is not sent over his choice.
    void UserSwitched(const QWindow* window) {
        ++userSwitches_;
        if (window && window == window_ && wanted_ != InputMethodState::Unknown) {
            qCDebug(lcInputMethod) << "switch dropped: the user set the input method";
            wanted_ = InputMethodState::Unknown;
        }
    }

    // A switch is asked for the window that has the focus and sent once
    // that window is ready: the state is asked first, and the switch is
    // sent only if it differs and the user did not set the input method
    // meanwhile. Then it is checked, and sent again (a few times, a moment
    // apart) only while it did not take and nothing else happened. It waits
    // while its window has lost the focus, and is asked again when the
    // window has it again. It ends when it took, when its window is not
    // ready in time or closed, when a later switch is asked, when the user
    // sets the input method with its own keys, and when the user presses a
    // key after it was sent.
    void Switch(InputMethodState wanted) {
        if (owner_ != Owner::Running) return;
        wanted_ = wanted;
        window_ = QGuiApplication::focusWindow();
        qCDebug(lcInputMethod) << "switch asked:" << (wanted == InputMethodState::Open ? "open" : "close") << "in"
                               << window_.data();
        asked_ = QDeadlineTimer(kNewContextGraceMs);
        triesLeft_ = kSwitchTries;
        sent_ = false;
        checked_ = false;
        ++generation_;
        Try();
    }
    void Try() {
        if (wanted_ == InputMethodState::Unknown || checking_ || confirming_) return;
        if (!window_ || asked_.hasExpired() || triesLeft_ <= 0) {
            qCDebug(lcInputMethod) << "switch dropped:"
                                   << (!window_ ? "its window is gone"
                                                : triesLeft_ <= 0 ? "tried enough" : "its window was not ready in time");
            wanted_ = InputMethodState::Unknown;
            return;
        }
        // It waits while another window has the focus, unless its own
        // closed.
        if (window_ != QGuiApplication::focusWindow()) {
            if (!window_->isVisible()) {
                qCDebug(lcInputMethod) << "switch dropped: its window closed";
                wanted_ = InputMethodState::Unknown;
            }
            return;
        }
        // A closing window's switch (the user's state given back as it
        // closes) goes out at once: its context stops being fcitx5's as soon
        // as another window takes the focus.
        if (Ready(window_)) Check(checked_ || !window_->isVisible());
    }
    // Asks the state, after sending the switch when `send`.
    void Check(bool send) {
        checking_ = true;
        switching_ = send;
        const QString context = focused_;
        const QString method = focusedMethod_;
        if (send) {
            --triesLeft_;
            sent_ = true;
            // Sent as the check after it and the front end's own calls are
            // (QtDBus may put a message sent otherwise behind them).
            qCDebug(lcInputMethod) << "switch sent:" << (wanted_ == InputMethodState::Open ? "Activate" : "Deactivate")
                                   << "to" << context;
            (void)bus().asyncCall(Call(wanted_ == InputMethodState::Open ? "Activate" : "Deactivate"));
        }
        auto* answer = Ask(kStateTimeoutMs, this, send ? "check the switch" : "before the switch");
        connect(answer, &QDBusPendingCallWatcher::finished, this,
                [this, answer, send, context, method, generation = generation_] {
            answer->deleteLater();
            checking_ = false;
            switching_ = false;
            if (generation != generation_) return Try();  // a later switch waits
            if (wanted_ == InputMethodState::Unknown) return;
            const QDBusPendingReply<int> reply = *answer;
            // Read while a change of the input method is being confirmed:
            // asked again after.
            if (confirming_) {
                checked_ = false;
                return;
            }
            // Taken, or no answer: a hung framework is not asked again.
            if (reply.isError() || FromController(reply.value()) == wanted_) {
                qCDebug(lcInputMethod) << "switch over:" << (reply.isError() ? "no answer" : "the state is as asked");
                wanted_ = InputMethodState::Unknown;
                return;
            }
            // Changed, but not to what was wanted, while the switch was
            // checked: the user's choice.
            if (send && focused_ == context && focusedMethod_ != method) return UserSwitched(window_);
            if (!send) {
                checked_ = true;
                return Try();
            }
            checked_ = false;
            QTimer::singleShot(kRetryMs, this, [this, generation] {
                if (generation == generation_) Try();
            });
        });
    }

    const QString connection_;
    bool frontEnd_ = false;
    Owner owner_ = Owner::None;
    // The questions sent; the marks among them not yet handled (their
    // windows), the last handled and its window.
    int questions_ = 0;
    QMap<int, QPointer<QWindow>> marks_;
    int marked_ = 0;
    QPointer<QWindow> markedWindow_;
    // A context first told of while a mark was on its way: the window it is
    // tied to, unless a mark up to `lastMark` proves it later, and whether
    // one answered after it did that.
    struct PendingTie {
        QString context;
        QPointer<QWindow> window;
        int lastMark = 0;
        bool decided = false;
    };
    QList<PendingTie> ties_;
    // The contexts fcitx5 told of, each tied to its live window, and the
    // state each was last answered with; the one it last told of, under
    // which mark and with which input method; the input method a closed
    // context tells of (the keyboard layout); whether the state of a
    // context taking the focus is being learned.
    QHash<const QObject*, QString> contextOf_;
    QHash<QString, const QWindow*> windowOf_;
    QHash<QString, InputMethodState> stateOf_;
    int watched_ = 0;
    QString focused_;
    int focusedMark_ = 0;
    QString focusedMethod_;
    QString keyboardMethod_;
    bool looking_ = false;
    // Whether fcitx5's focus is on a context of the program (told of since a
    // window of it last lost the focus); the last question answered; the
    // question sent after the focus last moved between a control that takes
    // the input method and one that does not, and whether the focus object
    // takes it.
    bool owned_ = false;
    int handled_ = 0;
    int capabilityMark_ = 0;
    bool acceptsInput_ = false;
    unsigned userSwitches_ = 0;
    // The switch asked last: the state, the window that had the focus, until
    // when it may wait for that window's context, the tries left, whether
    // it went out, whether the state was asked before it and found other,
    // whether a question is under way (after sending it), whether a change
    // of the input method is being confirmed as the user's.
    InputMethodState wanted_ = InputMethodState::Unknown;
    QPointer<QWindow> window_;
    QDeadlineTimer asked_;
    int triesLeft_ = 0;
    bool sent_ = false;
    bool checked_ = false;
    bool checking_ = false;
    bool switching_ = false;
    bool confirming_ = false;
    int generation_ = 0;
};

InputMethodSwitch* gReplacement = nullptr;

}  // namespace

InputMethodSwitch& DesktopInputMethod() {
    if (gReplacement) return *gReplacement;
    static Fcitx5Switch desktop;
    return desktop;
}

void FollowDesktopInputMethod() { (void)DesktopInputMethod(); }

void SetDesktopInputMethodForTesting(InputMethodSwitch* replacement) { gReplacement = replacement; }

std::unique_ptr<InputMethodSwitch> Fcitx5SwitchForTesting(const QString& connectionName) {
    return std::make_unique<Fcitx5Switch>(connectionName);
}

InputMethodFollowing Fcitx5FollowingForTesting(const InputMethodSwitch& fcitx5) {
    const auto* followed = dynamic_cast<const Fcitx5Switch*>(&fcitx5);
    return followed ? followed->Following() : InputMethodFollowing{};
}

}  // namespace nm

#include "input_method.moc"
