// fcitx5's switch against a stand-in controller on a session bus of the
// test's own: the controller acts on the input context that last had the
// focus, and a switch that reaches it before any context of the program
// has had the focus (as at the start, or while the front end still makes a
// window's context) is lost there. The switch checks what it asked and
// sends it again until it took, and never waits on a controller that does
// not answer.
#include "platform/input_method.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <optional>

#include <gtest/gtest.h>

namespace nm {
namespace {

const char* const kConnection = "input-method-test";

// fcitx5's controller as the switch meets it: State 0 while no context has
// the focus, when Activate and Deactivate do nothing; 1 closed, 2 open.
// It answers in the test's thread: the switch's own blocking question
// (asked once, to learn that a framework runs) times out as Pending.
class StandInController : public QDBusVirtualObject {
public:
    std::atomic<bool> focused{false};
    std::atomic<bool> silent{false};  // answers nothing
    std::atomic<int> state{1};
    std::atomic<int> switches{0};

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (silent) return true;
        const QString member = message.member();
        if (member == QLatin1String("Activate") || member == QLatin1String("Deactivate")) {
            ++switches;
            if (focused) state = member == QLatin1String("Activate") ? 2 : 1;
            return true;
        }
        if (member == QLatin1String("State")) {
            connection.send(message.createReply(focused ? state.load() : 0));
            return true;
        }
        return false;
    }
    QString introspect(const QString&) const override { return {}; }
};

class InputMethodSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForReadyRead(30000)) << "the test's session bus did not start";
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        QDBusConnection owner = QDBusConnection::connectToBus(address, QStringLiteral("input-method-owner"));
        ASSERT_TRUE(owner.isConnected());
        ASSERT_TRUE(owner.registerVirtualObject(QStringLiteral("/controller"), &controller));
        ASSERT_TRUE(owner.registerService(QStringLiteral("org.fcitx.Fcitx5")));
        ASSERT_TRUE(QDBusConnection::connectToBus(address, QLatin1String(kConnection)).isConnected());
        ime = Fcitx5SwitchForTesting(QLatin1String(kConnection));
    }
    void TearDown() override {
        ime.reset();
        QDBusConnection::disconnectFromBus(QLatin1String(kConnection));
        QDBusConnection::disconnectFromBus(QStringLiteral("input-method-owner"));
        daemon.kill();
        daemon.waitForFinished(10000);
    }

    QProcess daemon;
    StandInController controller;
    std::unique_ptr<InputMethodSwitch> ime;
};

// Asked before the program's context has the focus, the switch takes once
// the context has it; a switch that took at once is sent once.
TEST_F(InputMethodSwitchTest, SwitchLostBeforeTheContextHasTheFocusIsSentAgainUntilItTakes) {
    EXPECT_EQ(ime->State(), InputMethodState::Pending);
    ime->Open();
    QTest::qWait(120);
    EXPECT_EQ(controller.state, 1);
    controller.focused = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.state == 2; }, 5000)) << "the lost switch was not sent again";
    QTest::qWait(300);
    const int sent = controller.switches;
    ime->Close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.state == 1; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(controller.switches, sent + 1) << "a switch that took was sent again";
}

// A context that never takes the focus gets a bounded number of tries; a
// controller that does not answer never holds the program.
TEST_F(InputMethodSwitchTest, SwitchIsTriedABoundedTimeAndNeverWaitsOnTheController) {
    EXPECT_EQ(ime->State(), InputMethodState::Pending);
    ime->Open();
    QTest::qWait(4000);
    const int tried = controller.switches;
    EXPECT_GT(tried, 1);
    EXPECT_LE(tried, 40);
    QTest::qWait(500);
    EXPECT_EQ(controller.switches, tried);

    controller.silent = true;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < 5; ++n) {
        ime->Close();
        ime->Open();
    }
    QObject receiver;
    std::optional<InputMethodState> answered;
    ime->AskState(&receiver, [&](InputMethodState state) { answered = state; });
    EXPECT_LT(clock.elapsed(), 200);
    EXPECT_FALSE(answered);
    // Not answered in time: asked again later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, 5000));
    EXPECT_EQ(answered, InputMethodState::Pending);
}

}  // namespace
}  // namespace nm
