// Edit boxes with an input-method mode: the desktop's input method opened or
// closed while the box has the focus, the user's state given back when the
// focus leaves the box or its window closes, focus that only passes to
// another window left alone, and the hints for the other frameworks.
#include "controls/ime_mode.h"

#include "support/fake_input_method.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class ImeModeTest : public ::testing::Test {
protected:
    ImeModeTest() {
        auto* layout = new QVBoxLayout(&dialog);
        for (QWidget* box : std::initializer_list<QWidget*>{japanese, closed, alpha, plain}) layout->addWidget(box);
        SetImeMode(japanese, imHira);
        SetImeMode(closed, imClose);
        SetImeMode(alpha, imSAlpha);
        Activate(dialog);
        plain->setFocus();
        QApplication::processEvents();
        ime.asked.clear();
    }

    // Waits until the box asks no more: a question it would ask again is
    // asked before a timer of the same time, started after its answer,
    // runs out.
    void WaitUntilNoMoreAsked() {
        int asked = -1;
        // A box that never stops is seen asking past its own tries.
        for (int round = 0; asked != ime.questions && round < 1000; ++round) {
            asked = ime.questions;
            bool fired = false;
            QTimer::singleShot(TImeKeeper::kAskAgainMs, [&] { fired = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, 10000));
        }
    }

    static void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    RecordingInputMethodSwitch ime{InputMethodState::Closed};
    QDialog dialog;
    QLineEdit* japanese = new QLineEdit(&dialog);
    QLineEdit* closed = new QLineEdit(&dialog);
    QTextEdit* alpha = new QTextEdit(&dialog);
    QLineEdit* plain = new QLineEdit(&dialog);  // no mode
};

TEST_F(ImeModeTest, BoxesSwitchTheInputMethodAndGiveBackTheUsersState) {
    QDialog message;  // another window, as a message box
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* asked;  // since the step before
        InputMethodState state;
    };
    const Step steps[] = {
        {"into the Japanese box", [&] { japanese->setFocus(); }, "open", InputMethodState::Open},
        {"to the closed box: given back, then closed", [&] { closed->setFocus(); }, "close close",
         InputMethodState::Closed},
        {"to a box without a mode: given back", [&] { plain->setFocus(); }, "close", InputMethodState::Closed},
        {"the user opens it himself", [&] { ime.SetByUser(InputMethodState::Open); }, "", InputMethodState::Open},
        {"into the Japanese box", [&] { japanese->setFocus(); }, "open", InputMethodState::Open},
        {"the user closes it there", [&] { ime.SetByUser(InputMethodState::Closed); }, "",
         InputMethodState::Closed},
        {"another window takes the focus and gives it back",
         [&] {
             Activate(message);
             message.hide();
             Activate(dialog);
         },
         "", InputMethodState::Closed},
        {"the box's mode changes while it has the focus", [&] { SetImeMode(japanese, imSAlpha); }, "close",
         InputMethodState::Closed},
        {"and back", [&] { SetImeMode(japanese, imHira); }, "open", InputMethodState::Open},
        {"leaving gives back the state met on entering", [&] { plain->setFocus(); }, "open",
         InputMethodState::Open},
        {"a text edit in half-width alphanumerics", [&] { alpha->setFocus(); }, "close", InputMethodState::Closed},
        {"its window closes with the focus in it", [&] { dialog.hide(); }, "open", InputMethodState::Open},
        {"shown again with the focus in it", [&] { Activate(dialog); }, "close", InputMethodState::Closed},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(ime.asked.join(" ").toStdString(), step.asked);
        EXPECT_EQ(ime.State(), step.state);
        ime.asked.clear();
    }
}

// Where no framework switches, the hints carry the mode; a box whose input
// method was disabled takes it again, and a box left to the user is not
// switched.
TEST_F(ImeModeTest, HintsCarryTheModeAndABoxLeftToTheUserIsNotSwitched) {
    auto hints = [](QWidget* box) { return Qt::InputMethodHints(box->inputMethodQuery(Qt::ImHints).toInt()); };
    struct Case {
        TImeMode mode;
        Qt::InputMethodHints hints;
    };
    const Case cases[] = {
        {imHira, Qt::ImhNone},
        {imSAlpha, Qt::ImhPreferLatin},
        {imClose, Qt::ImhPreferLatin | Qt::ImhLatinOnly},
        {imDontCare, Qt::ImhNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        plain->setAttribute(Qt::WA_InputMethodEnabled, false);
        SetImeMode(plain, c.mode);
        EXPECT_TRUE(plain->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_EQ(hints(plain), c.hints);
        EXPECT_EQ(ImeModeOf(plain), c.mode);
    }
    ime.asked.clear();
    closed->setFocus();
    plain->setFocus();  // imDontCare now
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "close close");
    // The user opens it in the box left to him; leaving that box gives
    // nothing back.
    ime.SetByUser(InputMethodState::Open);
    ime.asked.clear();
    japanese->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "open");
}

// While the framework does not yet know the window's input context, the box
// asks again and switches only once the user's state is known; a box left,
// or typed in, before that switches nothing and gives nothing back.
TEST_F(ImeModeTest, StateLearnedLateIsStillGivenBackAndALeftBoxStopsAsking) {
    ime.pendingAnswers = 3;
    japanese->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "") << "switched before the user's state was known";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ime.asked.isEmpty(); }, 5000));
    EXPECT_EQ(ime.asked.join(" "), "open");
    plain->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "open close");
    EXPECT_EQ(ime.State(), InputMethodState::Closed);

    ime.asked.clear();
    ime.pendingAnswers = 5;
    japanese->setFocus();
    plain->setFocus();
    WaitUntilNoMoreAsked();
    EXPECT_EQ(ime.asked.join(" "), "");
    EXPECT_EQ(ime.pendingAnswers, 4) << "asked again after the focus had left";

    // A key typed in the box before its state is known, or the framework's
    // own toggle key that the program never sees: the user's own state
    // stands, nothing is switched under him or given back.
    struct Case {
        const char* name;
        std::function<void()> user;
    };
    for (const Case& c : {Case{"a key typed", [&] { QTest::keyClick(japanese, Qt::Key_A); }},
                          Case{"the toggle key", [&] { ime.SetByUser(InputMethodState::Open); }}}) {
        SCOPED_TRACE(c.name);
        ime.pendingAnswers = 3;
        japanese->setFocus();
        QApplication::processEvents();
        c.user();
        WaitUntilNoMoreAsked();
        plain->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(ime.asked.join(" "), "");
    }
    EXPECT_EQ(japanese->text(), "a");
}

}  // namespace
}  // namespace nm::test
