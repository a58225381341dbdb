// fcitx5's switch against a stand-in fcitx5 on a session bus of the test's
// own. Like fcitx5, the stand-in's controller acts on the input context that
// has the focus or had it last, and tells the program's front end of each
// context that takes the focus (CurrentIM). A new window's context comes
// some time after the window took the focus: a question or a switch for
// that window waits for it instead of reaching the window before's.
#include "platform/input_method.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace nm {
namespace {

const char* const kConnection = "input-method-test";
const char* const kOwner = "input-method-owner";
// Another program's front end on the same desktop.
const char* const kOtherProgram = "input-method-other-program";

// fcitx5 as the switch meets it: contexts with a state each (1 closed, 2
// open), the one the controller acts on, and the switches it was sent. The
// program's front end focuses a context, sets its capability and passes the
// user's toggle key to it over the program's own connection, as the switch
// sends its questions, so fcitx5 handles them all in the order they were
// sent. While `paused` (a busy fcitx5) it takes messages in and handles them
// only on Resume. QtDBus hands it messages on its own thread, and sends what
// is sent from there at once but what is sent from another thread later:
// the stand-in takes each message over to the test's thread and answers
// only from there, so that its answers and signals go out in the order it
// sends them.
//
// fcitx5 tells the front end a context's input method (CurrentIM) when the
// context takes the focus and when it changes: mozc while open, the group's
// keyboard layout while closed. While the focus rests on a control that
// takes no input method, the front end sets the context's capability with
// the disable bit: fcitx5 then tells of the keyboard layout, and takes no
// key there, while its controller still answers the state underneath.
//
// Another program on the desktop has contexts of its own: when one of them
// takes the focus, fcitx5 tells that program only, and its controller
// answers that context's state until the program's front end focuses a
// context of the program again.
class StandInFcitx : public QDBusVirtualObject {
public:
    bool silent = false;        // answers nothing
    bool stuck = false;         // a switch changes nothing
    bool paused = false;
    int ignoredStates = 0;      // questions of the state it never answers, the next ones
    int switches = 0;
    QHash<QString, int> state;  // per context
    QSet<QString> disabled;
    QString current;            // the context the controller acts on

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        QMetaObject::invokeMethod(&home_, [this, message] { Receive(message); }, Qt::QueuedConnection);
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

    void Resume() {
        paused = false;
        const QList<QDBusMessage> held = std::exchange(held_, {});
        for (const QDBusMessage& message : held) Handle(message);
    }
    // The front end focuses `context` (made now when new, closed): fcitx5
    // tells the program of its input method.
    void Focus(const QString& context) const { FrontEnd(context, QStringLiteral("FocusIn")); }
    // The user clicks into another program: its context takes the focus.
    void FocusOtherProgram(const QString& context) const {
        FrontEnd(context, QStringLiteral("FocusIn"), {}, kOtherProgram);
    }
    // The user presses the framework's toggle key in `context`, which has
    // the focus.
    void Toggle(const QString& context) const { FrontEnd(context, QStringLiteral("ProcessKeyEvent")); }
    // The focus moves to a control of `context`'s window that takes no input
    // method, and back to one that takes it.
    void Disable(const QString& context) const { FrontEnd(context, QStringLiteral("SetCapability"), kDisable); }
    void Enable(const QString& context) const { FrontEnd(context, QStringLiteral("SetCapability"), 0); }
    // The focus passes such a control: disabled for a moment.
    void Flicker(const QString& context) const {
        Disable(context);
        Enable(context);
    }

private:
    // The front end's capability bit that disables a context.
    static constexpr qulonglong kDisable = 0x10000000000ULL;

    void Receive(const QDBusMessage& message) {
        if (silent) return;
        if (paused) return held_.append(message);
        Handle(message);
    }
    void Handle(const QDBusMessage& message) {
        const QDBusConnection connection{QLatin1String(kOwner)};
        const QString member = message.member();
        const QString context = message.path();
        if (member == QLatin1String("Activate") || member == QLatin1String("Deactivate")) {
            ++switches;
            if (!current.isEmpty() && !stuck) Set(current, member == QLatin1String("Activate") ? 2 : 1);
            return;
        }
        if (member == QLatin1String("State")) {
            if (ignoredStates > 0) {
                --ignoredStates;
                return;
            }
            connection.send(message.createReply(current.isEmpty() ? 0 : state.value(current)));
            return;
        }
        if (member == QLatin1String("FocusIn")) {
            if (!state.contains(context)) state[context] = 1;
            programOf_[context] = message.service();
            current = context;
            Tell(context);
            connection.send(message.createReply());
            return;
        }
        if (member == QLatin1String("SetCapability")) {
            const bool disable = message.arguments().value(0).toULongLong() & kDisable;
            if (disable != disabled.contains(context)) {
                disable ? (void)disabled.insert(context) : (void)disabled.remove(context);
                Tell(context);
            }
            connection.send(message.createReply());
            return;
        }
        if (member == QLatin1String("ProcessKeyEvent")) {
            const bool taken = !disabled.contains(context);
            if (taken) Set(context, 3 - state.value(context));
            connection.send(message.createReply(taken));
            return;
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
    }
    void Set(const QString& context, int to) {
        if (state.value(context) == to) return;
        state[context] = to;
        Tell(context);
    }
    // CurrentIM: the input method the context now has.
    void Tell(const QString& context) const {
        const QString program =
            programOf_.value(context, QDBusConnection(QLatin1String(kConnection)).baseService());
        QDBusMessage told = QDBusMessage::createTargetedSignal(program, context,
            QStringLiteral("org.fcitx.Fcitx.InputContext1"), QStringLiteral("CurrentIM"));
        const bool open = state.value(context) == 2 && !disabled.contains(context);
        // The name shown, the unique name, the language.
        if (open) told << QStringLiteral("Mozc") << QStringLiteral("mozc") << QStringLiteral("ja");
        else told << QStringLiteral("Keyboard - Japanese") << QStringLiteral("keyboard-jp") << QStringLiteral("ja");
        QDBusConnection(QLatin1String(kOwner)).send(told);
    }
    static void FrontEnd(const QString& context, const QString& member, std::optional<qulonglong> argument = {},
                         const char* connection = kConnection) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.fcitx.Fcitx5"), context,
                                                           QStringLiteral("org.fcitx.Fcitx.InputContext1"), member);
        if (argument) call << *argument;
        // As the front end calls, and the switch asks: in the order sent.
        (void)QDBusConnection(QLatin1String(connection)).asyncCall(call);
    }

    QHash<QString, QString> programOf_;  // each context's front end
    QObject home_;
    QList<QDBusMessage> held_;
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
        QDBusConnection owner = QDBusConnection::connectToBus(address, QLatin1String(kOwner));
        ASSERT_TRUE(owner.isConnected());
        ASSERT_TRUE(owner.registerVirtualObject(QStringLiteral("/controller"), &fcitx));
        ASSERT_TRUE(owner.registerVirtualObject(QStringLiteral("/ic"), &fcitx, QDBusConnection::SubPath));
        ASSERT_TRUE(owner.registerService(QStringLiteral("org.fcitx.Fcitx5")));
        ASSERT_TRUE(QDBusConnection::connectToBus(address, QLatin1String(kConnection)).isConnected());
        ASSERT_TRUE(QDBusConnection::connectToBus(address, QLatin1String(kOtherProgram)).isConnected());
        ime = Fcitx5SwitchForTesting(QLatin1String(kConnection));
        // The main window, its context focused.
        Activate(mainWindow);
        fcitx.Focus(QStringLiteral("/ic/1"));
        ASSERT_TRUE(Answers(InputMethodState::Closed));
    }
    void TearDown() override {
        ime.reset();
        QDBusConnection::disconnectFromBus(QLatin1String(kConnection));
        QDBusConnection::disconnectFromBus(QLatin1String(kOtherProgram));
        QDBusConnection::disconnectFromBus(QLatin1String(kOwner));
        daemon.kill();
        daemon.waitForFinished(10000);
    }

    static void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The state as the switch answers it, once it answered.
    std::optional<InputMethodState> Asked() {
        QObject receiver;
        std::optional<InputMethodState> answered;
        ime->AskState(&receiver, [&](InputMethodState state) { answered = state; });
        (void)QTest::qWaitFor([&] { return answered.has_value(); }, 5000);
        return answered;
    }
    // Whether the switch comes to answer `state` (the context told of has
    // to reach it first).
    bool Answers(InputMethodState state) {
        return QTest::qWaitFor([&] { return Asked() == state; }, 5000);
    }
    // Whether fcitx5 comes to hold `context` in `state` (1 closed, 2 open)
    // within `timeoutMs`.
    bool Becomes(const QString& context, int state, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return fcitx.state.value(context) == state; }, timeoutMs);
    }
    // Two windows take the focus one after the other while fcitx5 is busy:
    // the first's context (/ic/2) is told of only once the second has the
    // focus, and the second's (when given) after it.
    void FocusTwoWhileBusy(QWidget& first, QWidget& second, const QString& secondContext = {}) {
        fcitx.paused = true;
        Activate(first);
        fcitx.Focus(QStringLiteral("/ic/2"));
        Activate(second);
        if (!secondContext.isEmpty()) fcitx.Focus(secondContext);
        fcitx.Resume();
    }
    // Waits until fcitx5 has handled all sent so far on the program's
    // connection, and the switch has heard all fcitx5 told before answering
    // (twice: what the switch sent on hearing it is handled too).
    static bool Heard() {
        for (int round = 0; round < 2; ++round) {
            bool answered = false;
            QDBusPendingCallWatcher barrier(QDBusConnection(QLatin1String(kConnection)).asyncCall(
                QDBusMessage::createMethodCall(QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                                               QStringLiteral("org.fcitx.Fcitx.Controller1"), QStringLiteral("State"))));
            QObject::connect(&barrier, &QDBusPendingCallWatcher::finished, [&] { answered = true; });
            if (!QTest::qWaitFor([&] { return answered; }, 5000)) return false;
        }
        return true;
    }
    bool Idle() const { return Fcitx5FollowingForTesting(*ime).idle; }
    // The user clicks into another program, whose context (in `state`)
    // takes fcitx5's focus: the program's window loses the focus. Qt's
    // offscreen platform always leaves some window of the program with the
    // focus: here one that no input context is made for.
    bool LeaveForAnotherProgram(int state) {
        const QString other = QStringLiteral("/ic/other");
        fcitx.state[other] = state;
        elsewhere.show();
        elsewhere.activateWindow();
        if (!QTest::qWaitForWindowActive(&elsewhere)) return false;
        fcitx.FocusOtherProgram(other);
        return QTest::qWaitFor([&] { return fcitx.current == other; }, 5000) && Heard();
    }
    // The same, and the switch has ended all it asked (a switch, a check, a
    // change of the input method judged).
    bool Settled() { return Heard() && QTest::qWaitFor([&] { return Idle(); }, 5000) && Heard(); }
    // Lets a timer of the switch started before now run out: one of the same
    // time started after it fires after it.
    static bool Elapsed(int ms) {
        bool fired = false;
        QTimer::singleShot(ms, [&] { fired = true; });
        return QTest::qWaitFor([&] { return fired; }, ms + 10000);
    }

    QProcess daemon;
    StandInFcitx fcitx;
    std::unique_ptr<InputMethodSwitch> ime;
    QWidget mainWindow;
    QWidget elsewhere;
};

// A dialog's first moments: its context is still being made, so the
// controller would act on the main window's. The question waits, and the
// switch goes to the dialog's context once it has the focus; the main
// window's keeps the user's state.
TEST_F(InputMethodSwitchTest, ANewWindowIsAskedAndSwitchedOnlyOnceItsContextHasTheFocus) {
    QWidget dialog;
    Activate(dialog);
    EXPECT_EQ(Asked(), InputMethodState::Pending);
    ime->Open();
    ASSERT_TRUE(Heard());
    EXPECT_EQ(fcitx.switches, 0) << "a switch went to the window before's context";
    EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/1")), 1);

    fcitx.Focus(QStringLiteral("/ic/2"));
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/2"), 2));
    EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/1")), 1);
    EXPECT_TRUE(Answers(InputMethodState::Open));

    // Back in the main window, whose context the front end focuses again:
    // known, so asked and switched at once.
    Activate(mainWindow);
    fcitx.Focus(QStringLiteral("/ic/1"));
    EXPECT_TRUE(Answers(InputMethodState::Closed));
    ime->Open();
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/1"), 2));

    // A switch asked in a window that loses the focus before its context
    // comes is never sent.
    QWidget other;
    Activate(other);
    ime->Close();
    Activate(mainWindow);
    fcitx.Focus(QStringLiteral("/ic/1"));
    EXPECT_TRUE(Answers(InputMethodState::Open));
    ASSERT_TRUE(Heard());
    EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/1")), 2);
}

// A switch that took is never sent again, whatever the user does with the
// input method afterwards; one that does not take is tried a bounded
// number of times, until the user presses a key.
TEST_F(InputMethodSwitchTest, ASwitchIsSentAgainOnlyWhileItDidNotTakeAndNoKeyWasPressed) {
    ime->Open();
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/1"), 2));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(fcitx.switches, 1);
    // The user closes it (his toggle key, which fcitx5 tells of).
    const unsigned toggled = ime->UserSwitches();
    fcitx.Toggle(QStringLiteral("/ic/1"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ime->UserSwitches(), toggled + 1);
    EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/1")), 1);
    EXPECT_EQ(fcitx.switches, 1) << "a switch that took was sent again";

    struct Case {
        const char* name;
        bool keyPressed;
    };
    for (const Case& c : {Case{"left alone", false}, Case{"a key pressed", true}}) {
        SCOPED_TRACE(c.name);
        fcitx.stuck = true;
        fcitx.switches = 0;
        ime->Open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return fcitx.switches >= 2; }, 5000));
        if (c.keyPressed) {
            QTest::keyClick(&mainWindow, Qt::Key_A);
            ASSERT_TRUE(Settled());
            const int sent = fcitx.switches;
            ASSERT_TRUE(Elapsed(fcitx5::kRetryMs));
            ASSERT_TRUE(Heard());
            EXPECT_EQ(fcitx.switches, sent) << "tried again after the user's key";
        } else {
            // Over after its tries or its time, whichever comes first.
            EXPECT_TRUE(QTest::qWaitFor([&] { return Idle(); }, 2 * fcitx5::kNewContextGraceMs));
            ASSERT_TRUE(Heard());
            const int tried = fcitx.switches;
            EXPECT_LE(tried, fcitx5::kSwitchTries);
            ASSERT_TRUE(Elapsed(fcitx5::kRetryMs));
            ASSERT_TRUE(Heard());
            EXPECT_EQ(fcitx.switches, tried);
        }
        fcitx.stuck = false;
    }
}

// A fcitx5 that does not answer never holds the program; one that ends is
// not asked; one started anew is followed, its contexts learned afresh.
TEST_F(InputMethodSwitchTest, TheControllerIsNeverWaitedOnAndItsRestartsAreFollowed) {
    fcitx.silent = true;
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, 5000));
    EXPECT_EQ(answered, InputMethodState::Pending) << "not answered in time: to be asked again";
    fcitx.silent = false;

    QDBusConnection owner{QLatin1String(kOwner)};
    ASSERT_TRUE(owner.unregisterService(QStringLiteral("org.fcitx.Fcitx5")));
    EXPECT_TRUE(Answers(InputMethodState::Unknown));
    ASSERT_TRUE(owner.registerService(QStringLiteral("org.fcitx.Fcitx5")));
    EXPECT_TRUE(Answers(InputMethodState::Pending))
        << "the contexts of the fcitx5 before were kept";
    fcitx.Focus(QStringLiteral("/ic/7"));
    EXPECT_TRUE(Answers(InputMethodState::Closed));
}

// Two windows take the focus one after the other while fcitx5 is busy (a
// program showing its main window and a guide at once): the first window's
// context is told of only after the second has the focus. Each context is
// still its own window's.
TEST_F(InputMethodSwitchTest, EachContextIsItsOwnWindowsWhateverWindowHasTheFocusWhenItIsToldOf) {
    QWidget first, second;
    FocusTwoWhileBusy(first, second, QStringLiteral("/ic/3"));
    EXPECT_TRUE(Answers(InputMethodState::Closed)) << "the second window's context was taken for the first's";
    ime->Open();
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/3"), 2));

    Activate(first);
    fcitx.Focus(QStringLiteral("/ic/2"));
    EXPECT_TRUE(Answers(InputMethodState::Closed));
    ime->Open();
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/2"), 2));
    EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/1")), 1);
}

// A context is its window's even when fcitx5 tells of it only once another
// window has the focus: neither asked nor switched for that window, which
// waits for its own. A mark fcitx5 never answers holds nothing up: what it
// answers after says the mark was handled, and the dialog's context is the
// dialog's, not the window's before.
TEST_F(InputMethodSwitchTest, AContextIsNeverTiedToAWindowItWasNotMadeFor) {
    QWidget first, second;
    FocusTwoWhileBusy(first, second);
    ASSERT_TRUE(Heard());
    EXPECT_EQ(Asked(), InputMethodState::Pending) << "the first window's context was taken for the second's";
    ime->Open();
    ASSERT_TRUE(Heard());
    EXPECT_EQ(fcitx.switches, 0);
    fcitx.Focus(QStringLiteral("/ic/3"));
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/3"), 2));
    EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/2")), 1);

    QWidget dialog;
    fcitx.ignoredStates = 1;  // the dialog's mark
    Activate(dialog);
    fcitx.Focus(QStringLiteral("/ic/4"));
    EXPECT_TRUE(Answers(InputMethodState::Closed)) << "the dialog's context was taken for the window's before";
    ime->Open();
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/4"), 2));
    EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/3")), 2);
}

// The user's toggle in a window that lost the focus to a pop-up before
// fcitx5 told of it is that window's: its switch, asked as the key was on
// its way, is not sent over it when the window has the focus again.
TEST_F(InputMethodSwitchTest, TheUsersToggleIsChargedToItsContextsWindow) {
    fcitx.paused = true;
    fcitx.Toggle(QStringLiteral("/ic/1"));
    ime->Close();
    QWidget popup;
    Activate(popup);
    fcitx.Resume();
    ASSERT_TRUE(Heard());
    Activate(mainWindow);
    fcitx.Focus(QStringLiteral("/ic/1"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/1")), 2) << "the user's toggle was undone";
}

// fcitx5 does not answer the question that judges a change of the input
// method: a switch asked after it waits no longer than a question's own
// time.
TEST_F(InputMethodSwitchTest, AChangeJudgedWithoutAnAnswerHoldsNoSwitch) {
    fcitx.ignoredStates = 1;
    fcitx.Toggle(QStringLiteral("/ic/1"));
    // The switch judges the change; fcitx5 does not answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Idle(); }, 5000));
    ASSERT_TRUE(Heard());
    ime->Close();
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/1"), 1, 20 * fcitx5::kStateTimeoutMs))
        << "the switch waited on the unanswered question";
}

// The front end gives a window a new context while fcitx5 keeps running:
// the window is asked and switched through its new context.
TEST_F(InputMethodSwitchTest, AWindowGivenANewContextIsSwitchedThroughIt) {
    fcitx.Focus(QStringLiteral("/ic/5"));
    EXPECT_TRUE(Answers(InputMethodState::Closed));
    ime->Open();
    EXPECT_TRUE(Becomes(QStringLiteral("/ic/5"), 2));
}

// A switch waits for its window's context when a pop-up (a completion list)
// takes the focus: nothing goes to the pop-up, and the switch is sent once
// its window has the focus again, though nobody asks for it again; also
// after the pop-up held the focus longer than a switch may wait for a new
// window's context, since its time starts again then.
TEST_F(InputMethodSwitchTest, ASwitchWhoseWindowLostTheFocusIsSentWhenItHasItAgain) {
    for (const bool pastItsTime : {false, true}) {
        SCOPED_TRACE(pastItsTime ? "the pop-up kept the focus past the switch's time" : "the pop-up for a moment");
        fcitx.state[QStringLiteral("/ic/1")] = 1;
        QWidget dialog;
        Activate(dialog);
        fcitx.Focus(QStringLiteral("/ic/2"));
        ASSERT_TRUE(Answers(InputMethodState::Closed));
        // Back in the main window; fcitx5 has not yet handled its refocus.
        fcitx.paused = true;
        Activate(mainWindow);
        fcitx.Focus(QStringLiteral("/ic/1"));
        ime->Open();
        QWidget popup;
        Activate(popup);
        fcitx.Focus(QStringLiteral("/ic/3"));
        fcitx.Resume();
        ASSERT_TRUE(Heard());
        if (pastItsTime) {
            const QDeadlineTimer grace(fcitx5::kNewContextGraceMs);
            ASSERT_TRUE(QTest::qWaitFor([&] { return grace.hasExpired(); }, 2 * fcitx5::kNewContextGraceMs));
        }
        EXPECT_EQ(fcitx.switches, 0) << "a switch went to another window's context";

        Activate(mainWindow);
        fcitx.Focus(QStringLiteral("/ic/1"));
        EXPECT_TRUE(Becomes(QStringLiteral("/ic/1"), 2));
        EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/3")), 1);
        ASSERT_TRUE(Settled());
        fcitx.switches = 0;
    }
}

// The user's toggle key never reaches the program, and fcitx5 tells of it
// only as the context's new input method. A switch asked around it is not
// sent over the user's choice: neither one waiting for a new window's
// context nor one asked in a ready window while the key is still on its
// way. A moment's change of the input method (the front end disabling the
// context as the focus passes) is not the user's, and stops nothing.
TEST_F(InputMethodSwitchTest, NoSwitchUndoesTheUsersToggle) {
    struct Case {
        const char* name;
        bool newWindow;  // the switch waits for a new window's context
        bool keyFirst;   // the key is on its way when the switch is asked
        bool flicker;    // no key: the input method changes for a moment
    };
    int made = 10;
    for (const Case& c : {Case{"waiting for a new window", true, false, false},
                          Case{"asked while the key is on its way", false, true, false},
                          Case{"a moment's change", false, true, true}}) {
        SCOPED_TRACE(c.name);
        QWidget dialog;
        QString context = QStringLiteral("/ic/1");
        if (c.newWindow) {
            Activate(dialog);
            context = QStringLiteral("/ic/%1").arg(++made);
        }
        const int before = fcitx.state.value(context, 1);
        // The switch goes against the user's toggle.
        const int wanted = c.flicker ? 3 - before : before;
        const unsigned toggled = ime->UserSwitches();
        auto user = [&] { c.flicker ? fcitx.Flicker(context) : fcitx.Toggle(context); };
        fcitx.paused = true;
        if (c.keyFirst) user();
        wanted == 2 ? ime->Open() : ime->Close();
        if (c.newWindow) fcitx.Focus(context);
        if (!c.keyFirst) user();
        fcitx.Resume();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(fcitx.state.value(context), c.flicker ? wanted : 3 - before) << "the user's toggle was undone";
        EXPECT_EQ(ime->UserSwitches(), toggled + (c.flicker ? 0 : 1));
        Activate(mainWindow);
        fcitx.Focus(QStringLiteral("/ic/1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Asked() != InputMethodState::Pending; }, 5000));
    }
}

// The focus rests on a control that takes no input method (a radio button,
// a push button) with the user's input method open: fcitx5 tells of the
// keyboard layout while its controller still answers open, and of mozc
// again when the focus comes back. Neither is the user's toggle, and the
// switch asked on the way back (a code column closing it) goes out.
TEST_F(InputMethodSwitchTest, AContextTheFrontEndDisablesIsNotTheUsersToggle) {
    const QString context = QStringLiteral("/ic/1");
    ime->Open();
    ASSERT_TRUE(Becomes(context, 2));
    ASSERT_TRUE(Settled());
    const unsigned toggled = ime->UserSwitches();
    fcitx.Disable(context);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ime->UserSwitches(), toggled) << "the front end's disable was taken for the user's toggle";
    EXPECT_EQ(Asked(), InputMethodState::Open);
    fcitx.Enable(context);
    ime->Close();
    EXPECT_TRUE(Becomes(context, 1))
        << "the switch on the way back was dropped";
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ime->UserSwitches(), toggled) << "enabled again, taken for the user's toggle";

    // A new window whose context comes open (one state shared by all
    // windows) and is disabled at once, before any state of it was
    // answered: the keyboard layout told of while open is the disable,
    // also to a switch that never heard a closed context (every context
    // open from its start).
    int made = 10;
    for (const bool heardClosed : {true, false}) {
        SCOPED_TRACE(heardClosed ? "a closed context heard before" : "every context open from the start");
        if (!heardClosed) {
            fcitx.state[context] = 2;
            ime = Fcitx5SwitchForTesting(QLatin1String(kConnection));
            ASSERT_TRUE(Heard());  // it listens
            fcitx.Focus(context);
            ASSERT_TRUE(Answers(InputMethodState::Open));
        }
        const unsigned before = ime->UserSwitches();
        const QString madeContext = QStringLiteral("/ic/%1").arg(++made);
        QWidget dialog;
        fcitx.state[madeContext] = 2;
        fcitx.paused = true;
        Activate(dialog);
        fcitx.Focus(madeContext);
        fcitx.Disable(madeContext);
        fcitx.Resume();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Asked(), InputMethodState::Open);
        EXPECT_EQ(ime->UserSwitches(), before) << "a new window's disable was taken for the user's toggle";
        Activate(mainWindow);
        fcitx.Focus(context);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Asked() != InputMethodState::Pending; }, 5000));
    }
}

// A dialog whose focus first rests on a control without input method: its
// context comes disabled (the keyboard layout told of, though open), and
// the focus moves on to an edit box before any state of it was answered.
// The enable is the front end's, not the user's toggle, and the box's
// switch goes out.
TEST_F(InputMethodSwitchTest, AContextThatComesDisabledAndIsEnabledAtOnceIsNotTheUsersToggle) {
    QWidget dialog;
    auto* button = new QPushButton(&dialog);
    auto* box = new QLineEdit(&dialog);
    button->setFocus();
    const QString context = QStringLiteral("/ic/9");
    fcitx.state[context] = 2;
    const unsigned toggled = ime->UserSwitches();
    fcitx.paused = true;
    Activate(dialog);
    fcitx.Disable(context);
    fcitx.Focus(context);
    fcitx.Enable(context);
    box->setFocus();
    ime->Close();
    fcitx.Resume();
    EXPECT_TRUE(Becomes(context, 1)) << "the box's switch was dropped";
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ime->UserSwitches(), toggled) << "the front end's enable was taken for the user's toggle";
}

// A bus that does not tell in time whether fcitx5 runs holds no box of the
// program: the switch answers that no input method answers, and asks
// again; once the bus answers, it follows fcitx5.
TEST_F(InputMethodSwitchTest, ABusThatDoesNotTellWhetherFcitx5RunsIsAskedAgain) {
    ime.reset();
    ASSERT_EQ(::kill(pid_t(daemon.processId()), SIGSTOP), 0);
    ime = Fcitx5SwitchForTesting(QLatin1String(kConnection));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Asked() == InputMethodState::Unknown; }, 5 * fcitx5::kOwnerTimeoutMs))
        << "the boxes wait on the bus";
    ASSERT_EQ(::kill(pid_t(daemon.processId()), SIGCONT), 0);
    fcitx.Focus(QStringLiteral("/ic/1"));
    EXPECT_TRUE(Answers(InputMethodState::Closed)) << "not asked again";
}

// The user comes back from another program, whose input method is in the
// other state, with one click into a column that wants his program's
// state other than it is: the question sent as the window takes the focus
// is answered with the other program's state, and the grid's cell editor
// passes a control without input method on the way. Neither is taken for
// the program's context, and the column's switch goes out.
TEST_F(InputMethodSwitchTest, ComingBackFromAnotherProgramTheColumnsSwitchGoesOut) {
    const QString context = QStringLiteral("/ic/1");
    for (const int ours : {2, 1}) {
        SCOPED_TRACE(ours == 2 ? "open here, closed in the other program" : "closed here, open in the other");
        ours == 2 ? ime->Open() : ime->Close();
        ASSERT_TRUE(Becomes(context, ours));
        ASSERT_TRUE(Settled());
        const unsigned toggled = ime->UserSwitches();
        ASSERT_TRUE(LeaveForAnotherProgram(3 - ours));

        fcitx.paused = true;
        Activate(mainWindow);
        fcitx.Focus(context);
        fcitx.Flicker(context);
        ours == 2 ? ime->Close() : ime->Open();
        fcitx.Resume();
        EXPECT_TRUE(Becomes(context, 3 - ours)) << "the column's switch was dropped";
        ASSERT_TRUE(Settled());
        EXPECT_EQ(ime->UserSwitches(), toggled) << "the other program's state was taken for the program's";
        EXPECT_EQ(fcitx.state.value(QStringLiteral("/ic/other")), 3 - ours);

        // The user's own toggle right after coming back is still his: the
        // switch asked as the key is on its way is not sent over it.
        ASSERT_TRUE(LeaveForAnotherProgram(ours));
        fcitx.paused = true;
        Activate(mainWindow);
        fcitx.Focus(context);
        fcitx.Toggle(context);
        ours == 2 ? ime->Close() : ime->Open();
        fcitx.Resume();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(fcitx.state.value(context), ours) << "the user's toggle was undone";
        EXPECT_EQ(ime->UserSwitches(), toggled + 1);
    }
}

// The switch follows only live windows, each watched once, however many
// windows came and went and however often fcitx5 started anew.
TEST_F(InputMethodSwitchTest, OnlyLiveWindowsAreFollowed) {
    int made = 10;
    for (int restart = 0; restart < 3; ++restart) {
        for (int shown = 0; shown < 3; ++shown) {
            QWidget dialog;
            Activate(dialog);
            fcitx.Focus(QStringLiteral("/ic/%1").arg(++made));
            ASSERT_TRUE(Answers(InputMethodState::Closed));
        }
        Activate(mainWindow);
        QDBusConnection owner{QLatin1String(kOwner)};
        ASSERT_TRUE(owner.unregisterService(QStringLiteral("org.fcitx.Fcitx5")));
        ASSERT_TRUE(Answers(InputMethodState::Unknown));
        ASSERT_TRUE(owner.registerService(QStringLiteral("org.fcitx.Fcitx5")));
        fcitx.Focus(QStringLiteral("/ic/%1").arg(++made));
        ASSERT_TRUE(Answers(InputMethodState::Closed));
    }
    const InputMethodFollowing followed = Fcitx5FollowingForTesting(*ime);
    EXPECT_EQ(followed.contexts, 1);
    EXPECT_EQ(followed.watchedWindows, 1);
}

}  // namespace
}  // namespace nm
