// The input-method switch over fcitx5's D-Bus controller; see input_method.h.
#include "platform/input_method.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>

namespace nm {

namespace {

const char* const kService = "org.fcitx.Fcitx5";
const char* const kPath = "/controller";
const char* const kInterface = "org.fcitx.Fcitx.Controller1";
// A question to the input method stops the program while it waits: a hung
// framework must not hold it for long. A busy one that does not answer in
// time is asked again, up to this many times in a row (about 2 s).
constexpr int kStateTimeoutMs = 300;
constexpr int kUnansweredTries = 6;

class Fcitx5Switch final : public InputMethodSwitch {
public:
    // Asked when a field takes the focus: whether fcitx5 runs is found out
    // here, once, for the switches that follow.
    InputMethodState State() override {
        running_ = Running();
        if (!running_) return InputMethodState::Unknown;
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
        // 0: no input context has the focus, 1: inactive, 2: active.
        switch (reply.arguments().constFirst().toInt()) {
        case 0: return InputMethodState::Pending;
        case 1: return InputMethodState::Closed;
        case 2: return InputMethodState::Open;
        default: return InputMethodState::Unknown;
        }
    }
    void Open() override { Send("Activate"); }
    void Close() override { Send("Deactivate"); }

private:
    // fcitx5's Qt front end talks to it over a session-bus connection of its
    // own named "fcitx". Sent on that connection, a switch reaches fcitx5
    // after the focus changes the front end sent before it, so it acts on
    // the program's input context and not on the one that had the focus
    // before; without the front end, the program's own connection.
    static QDBusConnection bus() {
        const QDBusConnection frontEnd(QStringLiteral("fcitx"));
        return frontEnd.isConnected() ? frontEnd : QDBusConnection::sessionBus();
    }
    static QDBusMessage Call(const char* method) {
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                              QLatin1String(kInterface), QLatin1String(method));
        message.setAutoStartService(false);
        return message;
    }
    // The switch goes out without waiting for the answer: a move between
    // columns never waits on the input method.
    void Send(const char* method) {
        if (running_) bus().send(Call(method));
    }
    // Only a program on the desktop's display has an input context there;
    // one on Qt's offscreen platform (the widget tests) leaves the user's
    // input method alone.
    static bool Running() {
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) return false;
        if (!bus().isConnected()) return false;
        const QDBusConnectionInterface* names = bus().interface();
        return names && names->isServiceRegistered(QLatin1String(kService)).value();
    }

    bool running_ = false;
    int unanswered_ = 0;  // questions in a row not answered in time
};

InputMethodSwitch* gReplacement = nullptr;

}  // namespace

InputMethodSwitch& DesktopInputMethod() {
    if (gReplacement) return *gReplacement;
    static Fcitx5Switch desktop;
    return desktop;
}

void SetDesktopInputMethodForTesting(InputMethodSwitch* replacement) { gReplacement = replacement; }

}  // namespace nm
