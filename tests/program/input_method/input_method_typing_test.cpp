// The real NM101 typed at through a real Japanese input method, as a
// Japanese estimator works: fcitx5 with mozc on a session bus of the test's
// own, the program and the input method run as an unprivileged user (mozc
// refuses root). The user turns the input method on in the code and
// quantity cells, where mozc composes full-width digits that Enter commits,
// types a name in romaji converted with Space, and never presses F2 before
// a cell. The saved lines hold every key typed; the input method's state,
// read from fcitx5's controller, follows the columns (closed in code and
// number columns, open in the name column) and goes back to the user's when
// the grid is left; and the line copy, paste and
// undo keys work from the fresh start, no menu opened. In the layout
// designer a label's text box opens it in hiragana and the label dialog,
// closed, gives back the user's state.
#include "platform/input_method.h"
#include "program/input_method/input_method_program_test.h"
#include "program/program_run.h"
#include "program/x_session.h"

#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

namespace nm::test::input_method_typing {
namespace {

const char* const kMaterialGuide = "材料 ガイド";
// A point inside the detail grid's empty area, and the name cell of line 1,
// with the estimate window maximized.
const char* const kGridX = "600";
const char* const kGridY = "250";
const char* const kLine1X = "345";
const char* const kLine1Y = "183";
// The construction-item tree beside the grid.
const char* const kTreeX = "100";
const char* const kTreeY = "300";

struct TypedLine {
    const char* code;
    const char* romaji;  // the name's keys
    bool convert;        // Space converts the kana before Enter commits
    const char* name;    // what is to be saved
    const char* quantity;
    const char* price;
};

const TypedLine kLines[] = {
    {"1001", "denkikouji", true, "電気工事", "25", "1200"},
    {"1002", "kouji", false, "こうじ", "3", "500"},
};

// Key names of xdotool for each character.
QString keysOf(const char* text) {
    QStringList keys;
    for (const QChar c : QString::fromLatin1(text)) keys << QString(c);
    return keys.join(QLatin1Char(' '));
}

class InputMethodTyping : public EstimateInputMethodTest {
protected:
    // The detail page, a click into the grid's empty area and Return: a new
    // line, at its code.
    bool newLineAtItsCode() {
        return run.Click(x, mainWindow, QStringLiteral("tab:明細")) && run.WaitForShown(QStringLiteral("DBGrd1")) &&
               x.Xdo({QStringLiteral("mousemove"), QLatin1String(kGridX), QLatin1String(kGridY),
                      QStringLiteral("click"), QStringLiteral("1")}) &&
               Keys(QStringLiteral("Return"));
    }
};

TEST_F(InputMethodTyping, LinesTypedThroughMozcAreSavedAsTyped) {
    // A new estimate's detail page, the first line open at its code.
    ASSERT_TRUE(Keys(QStringLiteral("ctrl+n")));
    ASSERT_FALSE(x.WaitForWindow(QString::fromUtf8(kMaterialGuide), 60000).isEmpty());
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("F11")).Arguments()));
    ASSERT_TRUE(run.WaitForShown(QStringLiteral("DBGrd1"))) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QLatin1String(kGridX), QLatin1String(kGridY),
                       QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(Keys(QStringLiteral("Return")));

    // Per line the state met in the code, name, quantity and price columns.
    QStringList states, expectedStates;
    for (const TypedLine& line : kLines) {
        SCOPED_TRACE(line.code);
        expectedStates << QStringLiteral("%1 %2 %3 %4").arg(kClosed).arg(kOpen).arg(kClosed).arg(kClosed);
        QStringList met;
        // Code: the input method is closed; the user opens it (Ctrl+Space),
        // mozc composes full-width digits, Enter commits them.
        ASSERT_TRUE(GridSwitchedTo(kCodeColumn))
            << "columns switched for: "
            << run.Window().Texts(QStringLiteral("DBGrd1"), WindowReport::Kind::InputMethodColumn).join(' ').toStdString()
            << "\n" << run.Log().toStdString();
        met << QString::number(StateWhenSettled(kClosed));
        ASSERT_TRUE(Keys(QStringLiteral("ctrl+space")));
        ASSERT_TRUE(ime->WaitForState(kOpen, 15000));
        ASSERT_TRUE(Keys(keysOf(line.code) + QStringLiteral(" Return Return")));
        // Name: open; romaji composed into kana, converted, committed.
        met << QString::number(StateWhenSettled(kOpen));
        ASSERT_TRUE(Keys(keysOf(line.romaji) + (line.convert ? QStringLiteral(" space") : QString()) +
                         QStringLiteral(" Return Return")));
        // Quantity: closed again; opened by the user as for the code.
        met << QString::number(StateWhenSettled(kClosed));
        ASSERT_TRUE(Keys(QStringLiteral("ctrl+space")));
        ASSERT_TRUE(ime->WaitForState(kOpen, 15000));
        ASSERT_TRUE(Keys(keysOf(line.quantity) + QStringLiteral(" Return Return Return Return")));
        // Price (past the cost quantity and the unit): closed; typed as is.
        met << QString::number(StateWhenSettled(kClosed));
        ASSERT_TRUE(Keys(keysOf(line.price) + QStringLiteral(" Return Down")));
        states << met.join(QLatin1Char(' '));
    }
    EXPECT_EQ(states, expectedStates);
    // The line opened after the last one is taken back.
    ASSERT_TRUE(Keys(QStringLiteral("Escape")));

    // A click into line 1's name opens the input method; one into the item
    // tree, outside the grid, gives back the state the grid was entered
    // with (closed).
    auto click = [this](const char* xAt, const char* yAt) {
        return x.Xdo({QStringLiteral("mousemove"), QLatin1String(xAt), QLatin1String(yAt), QStringLiteral("click"),
                       QStringLiteral("1")});
    };
    ASSERT_TRUE(click(kLine1X, kLine1Y));
    EXPECT_EQ(StateWhenSettled(kOpen), kOpen);
    ASSERT_TRUE(click(kTreeX, kTreeY));
    EXPECT_EQ(StateWhenSettled(kClosed), kClosed) << run.Log().toStdString();

    // Line 1 copied and pasted twice, the second paste undone: the keys of
    // a fresh start, no menu ever opened.
    ASSERT_TRUE(click(kLine1X, kLine1Y));
    KeyScript edits(50);
    for (const char* key : {"ctrl+c", "ctrl+v", "ctrl+v", "ctrl+z"}) edits.Pause(0.4).Keys(QLatin1String(key));
    ASSERT_TRUE(x.Xdo(edits.Arguments(), 60000));

    // Saved under a typed name, then Ctrl+Q.
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(Keys(QStringLiteral("ctrl+s")));
    const QString saveDialog = QStringLiteral("保存|Save");
    ASSERT_FALSE(run.FocusedWindow(x, saveDialog).isEmpty()) << run.Log().toStdString();
    // The dialog's name box has the input method's focus, which is closed
    // there (the user would close it to type a path).
    if (StateWhenSettled(kClosed) == kOpen) {
        ASSERT_TRUE(Keys(QStringLiteral("ctrl+space")));
    }
    ASSERT_TRUE(ime->WaitForState(kClosed, 15000));
    // The name alone, into the folder the dialog opened in: a typed path
    // opens the name box's completion list, a window of its own, and keys
    // typed while the input method's front end makes that window's context
    // pass by the input method and overtake those still with it, which
    // puts the file in a folder that is not there. Typed at a user's pace:
    // keys pass through the input method one by one.
    QString folder;
    ASSERT_TRUE(run.Window().WaitFor(
        [&] {
            const QStringList& shown = run.Window().Texts(QStringLiteral("lookInCombo"), WindowReport::Kind::ComboText);
            if (!shown.isEmpty()) folder = shown.last();
            return !folder.isEmpty();
        },
        30000));
    const QString file = folder + QStringLiteral("/typed.nm8");
    ASSERT_FALSE(run.FocusedWindow(x, saveDialog).isEmpty());
    ASSERT_TRUE(x.Xdo(
        KeyScript(120).Keys(QStringLiteral("ctrl+a")).Text(QStringLiteral("typed.nm8")).Keys(QStringLiteral("Return")).Arguments(),
        120000));
    ASSERT_TRUE(WaitForWrittenFile(file)) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();

    QStringList saved, expected;
    for (const SavedLine& line : run.ReadEstimate(file).lines)
        saved << QStringLiteral("%1 %2 %3 %4").arg(line.code, line.name).arg(line.quantity).arg(line.price);
    for (const int n : {0, 0, 1}) {
        const TypedLine& line = kLines[n];
        expected << QStringLiteral("%1 %2 %3 %4")
                        .arg(QLatin1String(line.code), QString::fromUtf8(line.name), QLatin1String(line.quantity),
                             QLatin1String(line.price));
    }
    EXPECT_EQ(saved, expected) << ime->Log().toStdString();
}

// The customer search of the code guide, opened for the first time in a
// fresh program: it appears with the focus in its first name box, whose
// window's input context the input method's front end is still making. The
// box opens the input method in hiragana once that context has the focus,
// no key pressed, and the cover's field keeps the user's own state (closed)
// when the dialog has closed.
TEST_F(InputMethodTyping, CustomerSearchOpensInHiraganaOnItsFirstOpening) {
    ASSERT_TRUE(Keys(QStringLiteral("ctrl+n")));
    const QString guide = x.WaitForWindow(QStringLiteral("^コード ガイド"), 60000);
    ASSERT_FALSE(guide.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(run.Click(x, mainWindow, QStringLiteral("EditTeiSaki"))) << run.Log().toStdString();
    ASSERT_TRUE(ime->Switch(false));
    ASSERT_TRUE(ime->WaitForState(kClosed, 15000));

    ASSERT_TRUE(run.Click(x, guide, QStringLiteral("ToolButton5"))) << run.Log().toStdString();
    // The dialog has the keyboard's focus (the program reports it) before
    // its state is read and keys are typed into it.
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^提出先　検索$")).isEmpty()) << run.Log().toStdString();
    EXPECT_EQ(StateWhenSettled(kOpen), kOpen) << ime->Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(120).Keys(QStringLiteral("y a m a d a Return")).Arguments()));
    const auto shown = [&] {
        const QStringList& texts = run.Window().Texts(QStringLiteral("EdTei1"), WindowReport::Kind::ComboText);
        return texts.isEmpty() ? QString() : texts.last();
    };
    EXPECT_TRUE(run.Window().WaitFor([&] { return shown() == QStringLiteral("やまだ"); }, 30000))
        << shown().toStdString();

    ASSERT_TRUE(Keys(QStringLiteral("Escape")));
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(run.Click(x, mainWindow, QStringLiteral("EditTeiSaki")));
    EXPECT_EQ(StateWhenSettled(kClosed), kClosed) << ime->Log().toStdString();
}

// The user's input method open (opened in the cover's 提出先名), the grid's
// code cell closes it; the cover again, where the focus rests on a control
// that takes no input method (the front end disables the window's input
// context meanwhile, and fcitx5 tells of the keyboard layout while its
// state stays open); then the detail page again, back in the code cell:
// closed, and digits typed there are half-width. The same through a dialog
// whose focus rests on a line-number box and a check box.
TEST_F(InputMethodTyping, TheCodeCellClosesAfterTheFocusRestedOnAControlWithoutInputMethod) {
    ASSERT_TRUE(Keys(QStringLiteral("ctrl+n")));
    ASSERT_FALSE(x.WaitForWindow(QString::fromUtf8(kMaterialGuide), 60000).isEmpty());
    ASSERT_TRUE(run.Activate(x, mainWindow));
    // The code cell once, the line taken back: the switch closing it there
    // goes out only once fcitx5 has the window's own input context, which
    // the user's toggle key then reaches.
    ASSERT_TRUE(newLineAtItsCode()) << run.Log().toStdString();
    ASSERT_TRUE(GridSwitchedTo(kCodeColumn)) << run.Log().toStdString();
    ASSERT_TRUE(ime->WaitForState(kClosed, 15000));
    ASSERT_TRUE(Keys(QStringLiteral("Escape Escape")));
    const QString at = QStringLiteral("--window");
    struct Rest {
        const char* name;
        QString control;          // where it lies, as the probe names it
        bool pressedAway;         // pressed, then released away from it: focused, not clicked
        const char* focusedClass;
        double seconds;           // the user's pause there
    };
    const Rest rests[] = {
        {"a radio button, 1 s", QStringLiteral("text:項目優先"), false, "RadioButton", 1},
        {"a radio button, 3 s", QStringLiteral("text:項目優先"), false, "RadioButton", 3},
        {"a push button", QStringLiteral("BtMLog"), true, "QPushButton", 1},
    };
    bool first = true;
    for (const Rest& rest : rests) {
        SCOPED_TRACE(rest.name);
        // The user's state opened in 提出先名 (his toggle key), in the window
        // again once the cover's guide has shown.
        ASSERT_TRUE(run.Click(x, mainWindow, QStringLiteral("tab:表紙")));
        ASSERT_TRUE(run.Activate(x, mainWindow));
        ASSERT_TRUE(run.Click(x, mainWindow, QStringLiteral("EditTeiSaki"))) << run.Log().toStdString();
        ASSERT_TRUE(run.Window().WaitFor([&] { return run.Window().Focused().contains(QLatin1String("Edit")); },
                                         30000))
            << run.Window().Focused().toStdString();
        if (first) {
            ASSERT_TRUE(Keys(QStringLiteral("ctrl+space")));
        }
        ASSERT_TRUE(ime->WaitForState(kOpen, 15000))
            << "the user's state was not given back; focus " << run.Window().Focused().toStdString() << "\n"
            << ime->Log().toStdString();
        // The detail page; the grid's code cell, which closes the input method.
        ASSERT_TRUE(newLineAtItsCode()) << run.Log().toStdString();
        ASSERT_TRUE(ime->WaitForState(kClosed, 15000)) << "the code cell did not close it";

        // The cover; the focus to the control, which leaves the grid: the
        // user's state comes back.
        ASSERT_TRUE(run.Click(x, mainWindow, QStringLiteral("tab:表紙")));
        std::optional<QRect> place;
        ASSERT_TRUE(run.Window().WaitFor([&] { return (place = run.Window().Place(rest.control)).has_value(); },
                                         30000));
        const QPoint on(place->left() + std::min(place->width(), place->height()) / 2, place->center().y());
        QStringList press = {QStringLiteral("mousemove"), at, mainWindow, QString::number(on.x()),
                             QString::number(on.y())};
        if (rest.pressedAway) {
            press << QStringLiteral("mousedown") << QStringLiteral("1") << QStringLiteral("mousemove") << at
                  << mainWindow << QString::number(on.x()) << QString::number(on.y() + 200) << QStringLiteral("mouseup")
                  << QStringLiteral("1");
        } else {
            press << QStringLiteral("click") << QStringLiteral("1");
        }
        ASSERT_TRUE(x.Xdo(press));
        ASSERT_TRUE(run.Window().WaitFor(
            [&] { return run.Window().Focused().section(QLatin1Char('\t'), 0, 0).endsWith(rest.focusedClass); },
            30000))
            << run.Window().Focused().toStdString();
        ASSERT_TRUE(ime->WaitForState(kOpen, 15000));

        // After the user's pause, back to the detail page, in the code cell.
        const std::optional<QRect> detail = run.Window().Place(QStringLiteral("tab:明細"));
        ASSERT_TRUE(detail);
        ASSERT_TRUE(x.Xdo({QStringLiteral("sleep"), QString::number(rest.seconds), QStringLiteral("mousemove"), at,
                           mainWindow, QString::number(detail->center().x()), QString::number(detail->center().y()),
                           QStringLiteral("click"), QStringLiteral("1")}));
        EXPECT_EQ(StateWhenSettled(kClosed), kClosed) << ime->Log().toStdString();
        ASSERT_TRUE(Keys(QStringLiteral("Return 1 2")));
        EXPECT_TRUE(run.Window().WaitFor([&] { return run.Window().Focused().endsWith(QLatin1String("\t12")); },
                                         30000))
            << "typed into the code cell: " << run.Window().Focused().toStdString();
        // The line taken back.
        ASSERT_TRUE(Keys(QStringLiteral("Escape Escape")));
        first = false;
    }

    // A dialog opened from the code cell: 品名置換 opens with the focus in
    // its line-number box, which takes no input method, and the user rests
    // on its check box before closing it.
    SCOPED_TRACE("a dialog's digit box and check box");
    ASSERT_TRUE(run.Click(x, mainWindow, QStringLiteral("tab:表紙")));
    ASSERT_TRUE(run.Click(x, mainWindow, QStringLiteral("EditTeiSaki")));
    ASSERT_TRUE(ime->WaitForState(kOpen, 15000)) << ime->Log().toStdString();
    ASSERT_TRUE(newLineAtItsCode()) << run.Log().toStdString();
    ASSERT_TRUE(ime->WaitForState(kClosed, 15000)) << "the code cell did not close it";
    // The user's own toggle there stands for as long as a switch of the
    // program could still be sent, and after.
    ASSERT_TRUE(Keys(QStringLiteral("ctrl+space")));
    ASSERT_TRUE(ime->WaitForState(kOpen, 15000));
    EXPECT_FALSE(ime->WaitForState(kClosed, fcitx5::kNewContextGraceMs + 1000)) << ime->Log().toStdString();
    ASSERT_TRUE(Keys(QStringLiteral("ctrl+space")));
    ASSERT_TRUE(ime->WaitForState(kClosed, 15000));
    // A line posted (the range commands want one), the next one taken back:
    // the code cell of line 1.
    ASSERT_TRUE(Keys(QStringLiteral("1 0 0 1 Return")));
    ASSERT_TRUE(ime->WaitForState(kOpen, 15000)) << "the name cell did not open it";
    ASSERT_TRUE(Keys(QStringLiteral("Down")));
    ASSERT_TRUE(GridSwitchedTo(kCodeColumn)) << run.Log().toStdString();
    ASSERT_TRUE(Keys(QStringLiteral("Escape Escape")));
    ASSERT_TRUE(ime->WaitForState(kClosed, 15000));
    ASSERT_TRUE(Keys(QStringLiteral("alt+m")));
    ASSERT_TRUE(run.Window().WaitFor([&] { return !run.Window().OpenMenu().isEmpty(); }, 30000));
    ASSERT_TRUE(Keys(QStringLiteral("c")));
    ASSERT_TRUE(run.Window().WaitFor([&] { return run.Window().OpenMenu().endsWith(QLatin1String("MnHani1")); }, 30000))
        << run.Window().OpenMenu().toStdString();
    ASSERT_TRUE(Keys(QStringLiteral("r")));
    const QString dialog = run.FocusedWindow(x, QStringLiteral("^品名置換$"));
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Window().WaitFor([&] { return run.Window().Focused().startsWith(QLatin1String("QLineEdit")); },
                                     30000))
        << run.Window().Focused().toStdString();
    ASSERT_TRUE(run.Click(x, dialog, QStringLiteral("CkAll")));
    ASSERT_TRUE(run.Window().WaitFor([&] { return run.Window().Focused().startsWith(QLatin1String("QCheckBox")); },
                                     30000))
        << run.Window().Focused().toStdString();
    ASSERT_TRUE(x.Xdo({QStringLiteral("sleep"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_FALSE(run.FocusedWindow(x, QString::fromUtf8(kEstimateProgramWindow)).isEmpty());
    EXPECT_EQ(StateWhenSettled(kClosed), kClosed) << ime->Log().toStdString();
    ASSERT_TRUE(Keys(QStringLiteral("Down 1 2")));
    EXPECT_TRUE(run.Window().WaitFor([&] { return run.Window().Focused().endsWith(QLatin1String("\t12")); }, 30000))
        << "typed into the code cell: " << run.Window().Focused().toStdString();
}

#ifdef NMLAYOUTV8_PROGRAM

// The layout designer on the same input method, with each window's state
// its own (fcitx5's default) and with one state shared by all windows: a
// label's text box opens the input method in hiragana, and the state the
// user had comes back when the label dialog closes with the focus still in
// the box. Where the page's Page Header lies in the window: at the 10 mm
// margins right of the ruler strip.
const QPoint kPageHeader(93, 90);

class InputMethodDesigner : public InputMethodProgramTest,
                            public ::testing::WithParamInterface<InputMethodSession::Sharing> {
protected:
    InputMethodDesigner() : InputMethodProgramTest(QStringLiteral(NMLAYOUTV8_PROGRAM)) {}
    void PrepareRun() override { QDir().mkpath(run.File(QStringLiteral("layouts"))); }
    InputMethodSession::Sharing StateSharing() const override { return GetParam(); }
    void SetUp() override {
        InputMethodProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        w = x.WaitForWindow(QStringLiteral("^レポートエディタ：無題$"), 120000);
        ASSERT_FALSE(w.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, w));
    }

    // The pointer moved to `p` of the designer's window.
    QStringList At(QPoint p) const {
        return {QStringLiteral("mousemove"), QStringLiteral("--window"), w, QString::number(p.x()),
                QString::number(p.y()), QStringLiteral("sleep"), QStringLiteral("0.2")};
    }
    // What the label dialog's text box last showed.
    QString shownText() {
        const QStringList& texts = run.Window().Texts(QStringLiteral("edMoji"), WindowReport::Kind::ComboText);
        return texts.isEmpty() ? QString() : texts.last();
    }

    QString w;
};

TEST_P(InputMethodDesigner, LabelTextIsTypedInHiraganaAndTheUsersStateComesBack) {
    // A label drawn in the Page Header with the label tool.
    ASSERT_TRUE(run.Click(x, w, QStringLiteral("SpObj1")));
    ASSERT_TRUE(x.Xdo(At(kPageHeader + QPoint(20, 20)) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} +
                      At(kPageHeader + QPoint(120, 45)) +
                      QStringList{QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("sleep"),
                                  QStringLiteral("0.3")}));

    struct Round {
        const char* name;
        bool userOpens;          // the user's state before the dialog: open
        const char* typed;       // keys typed in the text box
        const char* text;        // what the box then shows
    };
    const Round rounds[] = {
        // Romaji composed into kana, committed by Enter.
        {"the user's state closed", false, "m o j i Return", "もじ"},
        // The user closes it in the box and types half-width letters.
        {"the user's state open", true, "ctrl+space a b c", "abc"},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        const int before = round.userOpens ? kOpen : kClosed;
        ASSERT_TRUE(ime->Switch(round.userOpens));
        ASSERT_TRUE(ime->WaitForState(before, 15000));
        // Double-clicked, the label's dialog; the fifth Tab from the
        // number list reaches the text, which the input method opens for.
        ASSERT_TRUE(x.Xdo(At(kPageHeader + QPoint(40, 30)) + QStringList{QStringLiteral("click"),
                                                                          QStringLiteral("--repeat"),
                                                                          QStringLiteral("2"), QStringLiteral("1")}));
        ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^オブジェクト情報$")).isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(Keys(QStringLiteral("Tab Tab Tab Tab Tab"), 120));
        EXPECT_EQ(StateWhenSettled(kOpen), kOpen);
        ASSERT_TRUE(Keys(QStringLiteral("ctrl+a ") + QLatin1String(round.typed), 120));
        EXPECT_TRUE(run.Window().WaitFor([&] { return shownText() == QString::fromUtf8(round.text); }, 30000))
            << shownText().toStdString();
        // Enter is OK: the dialog closes with the focus in the box.
        ASSERT_TRUE(Keys(QStringLiteral("Return"), 120));
        ASSERT_TRUE(run.Activate(x, w));
        EXPECT_EQ(StateWhenSettled(before), before) << ime->Log().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sharing, InputMethodDesigner,
                         ::testing::Values(InputMethodSession::Sharing::PerWindow, InputMethodSession::Sharing::All),
                         [](const ::testing::TestParamInfo<InputMethodSession::Sharing>& info) {
                             return info.param == InputMethodSession::Sharing::All ? "SharedState" : "StatePerWindow";
                         });

#endif

}  // namespace
}  // namespace nm::test::input_method_typing
