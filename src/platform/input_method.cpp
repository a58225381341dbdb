// The input-method switch over fcitx5's D-Bus controller; see input_method.h.
#include "platform/input_method.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace nm {

namespace {

const char* const kService = "org.fcitx.Fcitx5";
const char* const kPath = "/controller";
const char* const kInterface = "org.fcitx.Fcitx.Controller1";
const char* const kContextInterface = "org.fcitx.Fcitx.InputContext1";
// A question to the input method stops the program while it waits: a hung
// framework must not hold it for long. A busy one that does not answer in
// time is asked again, up to this many times in a row (about 2 s).
constexpr int kStateTimeoutMs = 300;
constexpr int kUnansweredTries = 6;
// A switch that did not take is sent again this long after, up to this many
// times; a window's context that comes up within the grace after a switch
// asked in it gets the switch too.
constexpr int kRetryMs = 50;
constexpr int kSwitchTries = 40;
constexpr int kNewContextGraceMs = 5000;

// fcitx5's controller: 0 no input context has the focus, 1 inactive, 2 active.
InputMethodState FromController(int state) {
    switch (state) {
    case 0: return InputMethodState::Pending;
    case 1: return InputMethodState::Closed;
    case 2: return InputMethodState::Open;
    default: return InputMethodState::Unknown;
    }
}

class Fcitx5Switch final : public QObject, public InputMethodSwitch {
    Q_OBJECT

public:
    // `connection`: the named connection of a test; empty for the desktop's.
    explicit Fcitx5Switch(QString connection = {}) : connection_(std::move(connection)) {
        // The front end makes a window's input context when the window first
        // takes the focus, and focuses it once fcitx5 has answered.
        if (!qGuiApp) return;
        if (QGuiApplication::focusWindow()) Seen(QGuiApplication::focusWindow());
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            if (window && !windows_.contains(window)) {
                Seen(window);
                newWindow_ = window;
            }
        });
    }

    // Asked when a field takes the focus: whether fcitx5 runs is found out
    // here, once, for the switches that follow.
    InputMethodState State() override {
        running_ = Running();
        if (!running_) return InputMethodState::Unknown;
        WatchNewContexts();
        const QDBusMessage reply = bus().call(Call("State"), QDBus::Block, kStateTimeoutMs);
        // A framework that did not answer in time (a busy desktop) is asked
        // again a moment later, as one whose input context has no focus yet;
        // one that keeps silent counts as none.
        if (reply.type() == QDBusMessage::ErrorMessage &&
            (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
             reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))) {
            if (++unanswered_ < kUnansweredTries) return InputMethodState::Pending;
            unanswered_ = 0;
            return InputMethodState::Unknown;
        }
        unanswered_ = 0;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return InputMethodState::Unknown;
        return FromController(reply.arguments().constFirst().toInt());
    }
    void AskState(QObject* receiver, std::function<void(InputMethodState)> answer) override {
        running_ = Running();
        if (!running_) {
            answer(InputMethodState::Unknown);
            return;
        }
        WatchNewContexts();
        auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(Call("State"), kStateTimeoutMs), receiver);
        connect(watcher, &QDBusPendingCallWatcher::finished, receiver, [watcher, answer = std::move(answer)] {
            watcher->deleteLater();
            const QDBusPendingReply<int> reply = *watcher;
            if (!reply.isError()) {
                answer(FromController(reply.value()));
            } else {
                const QString error = reply.error().name();
                answer(error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                               error == QLatin1String("org.freedesktop.DBus.Error.Timeout")
                           ? InputMethodState::Pending
                           : InputMethodState::Unknown);
            }
        });
    }
    void Open() override { Switch(InputMethodState::Open); }
    void Close() override { Switch(InputMethodState::Closed); }

private slots:
    // fcitx5 tells a context's input method when the context takes the
    // focus (and when its input method changes): a context never heard of
    // before, while a window newly focused has the focus, may be that
    // window's, which the front end has just made and focused.
    void ContextInputMethod(const QDBusMessage& message) {
        const QString context = message.path();
        if (contexts_.contains(context)) return;
        contexts_.insert(context);
        // A switch asked in that window while its context was being made
        // went to the context that had the focus before: sent again, behind
        // the new context's focus.
        if (wanted_ != InputMethodState::Unknown && !asked_.hasExpired() && window_ && window_ == newWindow_ &&
            window_ == QGuiApplication::focusWindow())
            Send(++generation_, kSwitchTries);
    }

private:
    // fcitx5's Qt front end talks to it over a session-bus connection of its
    // own named "fcitx". Sent on that connection, a switch reaches fcitx5
    // after the focus changes the front end sent before it, so it acts on
    // the program's input context and not on the one that had the focus
    // before; without the front end, the program's own connection.
    QDBusConnection bus() const {
        if (!connection_.isEmpty()) return QDBusConnection(connection_);
        const QDBusConnection frontEnd(QStringLiteral("fcitx"));
        return frontEnd.isConnected() ? frontEnd : QDBusConnection::sessionBus();
    }
    static QDBusMessage Call(const char* method) {
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                              QLatin1String(kInterface), QLatin1String(method));
        message.setAutoStartService(false);
        return message;
    }
    // A move between columns never waits on the input method: the switch
    // goes out with the question of the state behind it, whose answer
    // comes later. The controller acts on the context that last had the
    // focus: while none of the program's has had it yet, or when the switch
    // did not take there, it is sent again a moment later.
    void Switch(InputMethodState wanted) {
        if (!running_) return;
        wanted_ = wanted;
        window_ = QGuiApplication::focusWindow();
        asked_ = QDeadlineTimer(kNewContextGraceMs);
        Send(++generation_, kSwitchTries);
    }
    void Send(int generation, int triesLeft) {
        if (generation != generation_) return;  // a later switch took over
        bus().send(Call(wanted_ == InputMethodState::Open ? "Activate" : "Deactivate"));
        auto* answer = new QDBusPendingCallWatcher(bus().asyncCall(Call("State"), kStateTimeoutMs), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this, [this, answer, generation, triesLeft] {
            answer->deleteLater();
            const QDBusPendingReply<int> reply = *answer;
            // No answer: a hung framework is not asked again.
            if (reply.isError() || generation != generation_ || triesLeft <= 1) return;
            if (FromController(reply.value()) == wanted_) return;
            QTimer::singleShot(kRetryMs, this, [this, generation, triesLeft] { Send(generation, triesLeft - 1); });
        });
    }
    void Seen(QWindow* window) {
        windows_.insert(window);
        connect(window, &QObject::destroyed, this, [this, window] { windows_.remove(window); });
    }
    void WatchNewContexts() {
        if (watching_) return;
        watching_ = bus().connect(QLatin1String(kService), QString(), QLatin1String(kContextInterface),
                                  QStringLiteral("CurrentIM"), this, SLOT(ContextInputMethod(QDBusMessage)));
    }
    // Only a program on the desktop's display has an input context there;
    // one on Qt's offscreen platform (the widget tests) leaves the user's
    // input method alone.
    bool Running() const {
        const QString platform = QGuiApplication::platformName();
        if (connection_.isEmpty() && platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
            return false;
        if (!bus().isConnected()) return false;
        const QDBusConnectionInterface* names = bus().interface();
        return names && names->isServiceRegistered(QLatin1String(kService)).value();
    }

    const QString connection_;
    bool running_ = false;
    bool watching_ = false;
    int unanswered_ = 0;  // questions in a row not answered in time
    // The last switch asked: the state, the window that had the focus, and
    // until when a context of that window coming up gets it.
    InputMethodState wanted_ = InputMethodState::Unknown;
    QPointer<QWindow> window_;
    QDeadlineTimer asked_;
    int generation_ = 0;
    QSet<QString> contexts_;  // the contexts fcitx5 has told of
    QSet<QWindow*> windows_;  // the windows that have had the focus
    QPointer<QWindow> newWindow_;  // the last to have it for the first time
};

InputMethodSwitch* gReplacement = nullptr;

}  // namespace

InputMethodSwitch& DesktopInputMethod() {
    if (gReplacement) return *gReplacement;
    static Fcitx5Switch desktop;
    return desktop;
}

void SetDesktopInputMethodForTesting(InputMethodSwitch* replacement) { gReplacement = replacement; }

std::unique_ptr<InputMethodSwitch> Fcitx5SwitchForTesting(const QString& connectionName) {
    return std::make_unique<Fcitx5Switch>(connectionName);
}

}  // namespace nm

#include "input_method.moc"
