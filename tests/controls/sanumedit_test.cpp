// The numeric edit driven through real key, input-method, clipboard and focus
// events: what is typed, what is refused with a beep, how the value shows,
// and where Enter and the arrow keys move the focus.
#include "controls/sanumedit.h"

#include "support/fake_input_method.h"
#include "support/scratch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

using namespace nm;

namespace {

// Opens the protected measuring helpers to the tests.
class Probe : public TSaNumEdit {
public:
    using TSaNumEdit::CheckTextWidth;
    using TSaNumEdit::GetCaretPoint;
    using TSaNumEdit::GetEditWidth;
    using TSaNumEdit::GetLeftMarkRect;
    using TSaNumEdit::GetRightMarkRect;
    using TSaNumEdit::GetTextRect;
    using TSaNumEdit::GetTextWidth;
    using TSaNumEdit::GetValTextWidth;
};

using Configure = std::function<void(TSaNumEdit&)>;

// Used where a case needs no settings beyond those the edit starts with.
void Defaults(TSaNumEdit&) {}

// Types a script: printable characters as typed, "\b" Backspace, "\x7f" Delete.
void Type(TSaNumEdit& e, const QString& script) {
    // Each character is sent as its own key press, so every refused character adds exactly one
    // beep. The two control characters become real Backspace and Delete keys, so the edit receives
    // those key codes rather than text.
    for (QChar c : script) {
        if (c == QLatin1Char('\b')) {
            QTest::keyClick(&e, Qt::Key_Backspace);
        } else if (c == QChar(0x7f)) {
            QTest::keyClick(&e, Qt::Key_Delete);
        } else {
            QTest::keyClicks(&e, QString(c));
        }
    }
}

// The recorder is declared before the edit, so it is constructed before it and destroyed after it.
// Its beeps field is the count the tests compare against.
struct Fixture {
    test::MessageRecorder messages;
    int changes = 0;
    Probe edit;
    Fixture() {
        // At 300 pixels the typed scripts fit, so the width check never refuses a digit here. The
        // height is left alone because the edit sets its own height from the font and margins.
        edit.resize(300, edit.height());
        // The counter only rises on user edits. Calls such as SetText and Clear leave it
        // unchanged, as the later tests check.
        edit.OnChange = [this] { ++changes; };
    }
};

}  // namespace

// Each case types its script into a fresh edit. value is the raw text, without commas or marks.
// shown is ValText, with the commas and the left and right marks. beeps counts the refused keys.
// For example, "1.2345" gives "1.234" and one beep, because with the default settings the fourth
// decimal is refused.
TEST(SaNumEdit, TypedScripts) {
    struct Case {
        const char* name;
        Configure setup;
        QString keys;
        QString value;
        QString shown;
        int beeps;
    };
    const Case cases[] = {
        {"commas", Defaults, "12345", "12345", "12,345", 0},
        {"backspace removes the last digit", Defaults, "12345\b", "1234", "1,234", 0},
        {"point and decimal", Defaults, "1234.5", "1234.5", "1,234.5", 0},
        {"the point goes with the last decimal", Defaults, "1234.5\b", "1234", "1,234", 0},
        {"delete works like backspace", Defaults, "1234.5\x7f", "1234", "1,234", 0},
        {"leading zeros", Defaults, "007", "7", "7", 0},
        {"point into an empty box", Defaults, ".", "0.", "0.", 0},
        {"lone zero stays", Defaults, "00", "0", "0", 0},
        {"second point refused", Defaults, "1..2", "1.2", "1.2", 1},
        {"too many decimals", Defaults, "1.2345", "1.234", "1.234", 1},
        {"letters refused", Defaults, "1a2", "12", "12", 1},
        {"minus stands in front", Defaults, "12-", "-12", "-12", 0},
        {"minus toggles", Defaults, "-5-", "5", "5", 0},
        {"minus twice on empty", Defaults, "--", "", "", 0},
        {"seven digits", Defaults, "1234567", "1234567", "1,234,567", 0},
        {"integer limit", [](TSaNumEdit& e) { e.SetIntegerLength(3); }, "1234", "123", "123", 1},
        {"integer limit ignores the minus", [](TSaNumEdit& e) { e.SetIntegerLength(3); },
         "-1234", "-123", "-123", 1},
        {"integer limit with decimals", [](TSaNumEdit& e) { e.SetIntegerLength(3); }, "123.45",
         "123.45", "123.45", 0},
        {"no decimals", [](TSaNumEdit& e) { e.SetDecimalLength(0); }, "1.5", "15", "15", 1},
        {"no minus", [](TSaNumEdit& e) { e.SetMinus(false); }, "-5", "5", "5", 1},
        {"no comma", [](TSaNumEdit& e) { e.SetComma(false); }, "1234567", "1234567", "1234567", 0},
        {"marks", [](TSaNumEdit& e) { e.SetLeftMark(QString::fromUtf8("¥")); e.SetRightMark("-"); },
         "-1234.5", "-1234.5", QString::fromUtf8("¥-1,234.5-"), 0},
        {"fixed decimals",
         [](TSaNumEdit& e) { e.SetDecimalFixed(true); e.SetDecimalLength(2); }, "3", "3", "3.00", 0},
        {"fixed decimals cut to length",
         [](TSaNumEdit& e) { e.SetDecimalFixed(true); e.SetDecimalLength(2); }, "3.1", "3.1",
         "3.10", 0},
        {"fixed integer shows zero", [](TSaNumEdit& e) { e.SetIntegerFixed(true); }, "", "", "0", 0},
        {"fixed integer before a point", [](TSaNumEdit& e) { e.SetIntegerFixed(true); }, "-.5",
         "-0.5", "-0.5", 0},
    };
    // A new Fixture per case keeps the beep and change counters from carrying over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.setup(f.edit);
        Type(f.edit, c.keys);
        EXPECT_EQ(f.edit.GetText(), c.value);
        EXPECT_EQ(f.edit.ValText(), c.shown);
        // The base QLineEdit holds the raw value, not the displayed one with commas and marks.
        EXPECT_EQ(f.edit.QLineEdit::text(), c.value);
        EXPECT_EQ(f.messages.beeps, c.beeps);
    }
}

// A worked case: "1,234,567.8901" loses its commas and the fourth decimal, giving "1234567.890".
// Full-width "－１，２３４．５" is read as "-1234.5". With an integer length of 3, "-12345" is cut to
// "-123", but "12345.6" becomes empty because surplus digits in front of a point empty the value.
TEST(SaNumEdit, SetTextCleansWithoutChangeEventOrUndo) {
    struct Case {
        const char* name;
        Configure setup;
        QString text;
        QString value;
    };
    const auto intLen3 = [](TSaNumEdit& e) { e.SetIntegerLength(3); };
    const Case cases[] = {
        {"commas and surplus decimals", Defaults, "1,234,567.8901", "1234567.890"},
        {"stops at a letter", Defaults, "12a3", "12"},
        {"full-width digits, point and minus", Defaults, QString::fromUtf8("－１，２３４．５"),
         "-1234.5"},
        {"leading zeros", Defaults, "-00.5", "-0.5"},
        {"a second point ends the number", Defaults, "1.2.3", "1.2"},
        {"a minus inside ends the number", Defaults, "5-3", "5"},
        {"surplus integer digits are cut", intLen3, "-12345", "-123"},
        {"surplus integer digits before a point empty it", intLen3, "12345.6", ""},
        {"minus not allowed", [](TSaNumEdit& e) { e.SetMinus(false); }, "-5", ""},
        {"point not allowed", [](TSaNumEdit& e) { e.SetDecimalLength(0); }, "12.5", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.setup(f.edit);
        f.edit.SetText(c.text);
        EXPECT_EQ(f.edit.GetText(), c.value);
        EXPECT_EQ(f.changes, 0);
        EXPECT_FALSE(f.edit.CanUndo());
        EXPECT_FALSE(f.edit.Modified());
        EXPECT_EQ(f.messages.beeps, 0);
    }

    // QLineEdit's own setter is taken the same way.
    Fixture f;
    // The text stops at the letter, so "1,234.5x" is stored as "1234.5". ValText then adds the
    // comma back for display.
    f.edit.setText("1,234.5x");
    EXPECT_EQ(f.edit.GetText(), "1234.5");
    EXPECT_EQ(f.edit.QLineEdit::text(), "1234.5");
    EXPECT_EQ(f.edit.ValText(), "1,234.5");
    EXPECT_EQ(f.changes, 0);
}

// Each setter re-cleans the current value. A decimal length of 1 cuts "-12345.678" to "-12345.6".
// Turning the minus off empties a negative value. An integer length of 2 cuts "12345" to "12".
TEST(SaNumEdit, LengthSettersRecleanTheValue) {
    Fixture f;
    f.edit.SetText("-12345.678");
    f.edit.SetDecimalLength(1);
    EXPECT_EQ(f.edit.GetText(), "-12345.6");
    f.edit.SetMinus(false);
    EXPECT_EQ(f.edit.GetText(), "");
    f.edit.SetText("12345");
    f.edit.SetIntegerLength(2);
    EXPECT_EQ(f.edit.GetText(), "12");
    f.edit.SetIntegerLength(-1);  // ignored
    EXPECT_EQ(f.edit.IntegerLength(), 2);
}

// Each accepted key counts one change, so "12" gives two. A refused key counts none. Clear resets
// Modified without an event. Backspace on an empty box changes nothing and is not counted.
TEST(SaNumEdit, ChangeEventAndModifiedFollowUserChangesOnly) {
    Fixture f;
    Type(f.edit, "12");
    EXPECT_EQ(f.changes, 2);
    EXPECT_TRUE(f.edit.Modified());
    Type(f.edit, "x");  // refused
    EXPECT_EQ(f.changes, 2);
    Type(f.edit, "\b");
    EXPECT_EQ(f.changes, 3);
    f.edit.Clear();
    EXPECT_FALSE(f.edit.Modified());
    EXPECT_EQ(f.changes, 3);
    Type(f.edit, "\b");  // nothing to delete
    EXPECT_EQ(f.changes, 3);
}

// The resize adds the difference between the width "1234" needs and the current edit width, so the
// two become equal, as the ASSERT confirms.
TEST(SaNumEdit, NarrowBoxRefusesDigitsThatWouldNotFit) {
    Fixture f;
    f.edit.SetLeftMark(QString::fromUtf8("¥"));
    // Exactly wide enough for "¥1,234".
    f.edit.resize(f.edit.width() + f.edit.GetValTextWidth("1234") - f.edit.GetEditWidth(),
                  f.edit.height());
    ASSERT_EQ(f.edit.GetEditWidth(), f.edit.GetValTextWidth("1234"));
    // "5" and "6" would not fit, so two beeps sound and the value stays "1234". The four accepted
    // digits give the four changes checked below.
    Type(f.edit, "123456");
    EXPECT_EQ(f.edit.GetText(), "1234");
    EXPECT_EQ(f.messages.beeps, 2);
    // The minus and the point do not fit either.
    Type(f.edit, "-.");
    EXPECT_EQ(f.edit.GetText(), "1234");
    EXPECT_EQ(f.messages.beeps, 4);
    EXPECT_EQ(f.changes, 4);
}

// A key typed over a selection empties the box first; when the key itself is
// then refused the selected number stays gone, and undo brings it back.
TEST(SaNumEdit, ARefusedKeyOverASelectionLeavesTheBoxEmpty) {
    // A digit, a minus and a point are each refused for width once the selection has been removed.
    for (const QString key : {"3", "-", "."}) {
        SCOPED_TRACE(key.toStdString());
        Fixture f;
        f.edit.SetText("12");
        // At one pixel wide, the width check fails for any key, as the ASSERT confirms.
        f.edit.resize(1, f.edit.height());  // nothing fits any more
        ASSERT_FALSE(f.edit.CheckTextWidth(key));
        f.edit.SelectAll();
        Type(f.edit, key);
        EXPECT_EQ(f.edit.GetText(), "");
        EXPECT_EQ(f.messages.beeps, 1);
        // Removing the selection does not raise OnChange, yet it is kept as an undo step, which is
        // why Undo below brings back "12".
        EXPECT_EQ(f.changes, 0);
        ASSERT_TRUE(f.edit.CanUndo());
        f.edit.Undo();
        EXPECT_EQ(f.edit.GetText(), "12");
    }
}

// Undo exchanges the current value with the previous one. A second Undo therefore returns to "12"
// rather than going back further. Two typed digits plus two undos make the four changes checked.
TEST(SaNumEdit, UndoSwapsWithTheLastStep) {
    Fixture f;
    Type(f.edit, "12");
    ASSERT_TRUE(f.edit.CanUndo());
    f.edit.Undo();
    EXPECT_EQ(f.edit.GetText(), "1");
    EXPECT_EQ(f.edit.SelLength(), 1);  // undo selects all
    f.edit.Undo();
    EXPECT_EQ(f.edit.GetText(), "12");
    EXPECT_EQ(f.changes, 4);

    // Typing over a selection is one step: undo brings the old number back.
    f.edit.SelectAll();
    Type(f.edit, "5");
    EXPECT_EQ(f.edit.GetText(), "5");
    f.edit.Undo();
    EXPECT_EQ(f.edit.GetText(), "12");

    f.edit.ClearUndo();
    EXPECT_FALSE(f.edit.CanUndo());
    // After ClearUndo, Undo does nothing, so the value stays "12".
    f.edit.Undo();
    EXPECT_EQ(f.edit.GetText(), "12");
}

// SelStart and SelLength count the displayed characters. The whole of "1,234" is 5, comma
// included. Shift+Left from the end selects all of it rather than one character.
TEST(SaNumEdit, SelectionIsAllOrNothing) {
    Fixture f;
    Type(f.edit, "1234");
    QTest::keyClick(&f.edit, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(f.edit.SelStart(), 0);
    EXPECT_EQ(f.edit.SelLength(), 5);  // "1,234"
    QTest::keyClick(&f.edit, Qt::Key_Home);
    EXPECT_EQ(f.edit.SelLength(), 0);
    QTest::keyClick(&f.edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.edit.SelLength(), 5);
    // A digit replaces the selected number, Backspace deletes it.
    Type(f.edit, "7");
    EXPECT_EQ(f.edit.GetText(), "7");
    // With "7" in the box, Shift+Right selects the whole value, and Backspace then empties it
    // without a beep.
    QTest::keyClick(&f.edit, Qt::Key_Right, Qt::ShiftModifier);
    Type(f.edit, "\b");
    EXPECT_EQ(f.edit.GetText(), "");
    EXPECT_TRUE(f.edit.Modified());
    EXPECT_EQ(f.messages.beeps, 0);
}

TEST(SaNumEdit, ClipboardCopiesCutsAndPastesCleanText) {
    Fixture f;
    QClipboard* clipboard = QGuiApplication::clipboard();
    f.edit.SetLeftMark(QString::fromUtf8("¥"));
    f.edit.SetText("-1234.5");

    // With nothing selected, Ctrl+C leaves the clipboard alone. The second copy below proves this
    // against a known text.
    QTest::keyClick(&f.edit, Qt::Key_C, Qt::ControlModifier);  // nothing selected
    clipboard->setText("untouched");
    QTest::keyClick(&f.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "untouched");
    QTest::keyClick(&f.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&f.edit, Qt::Key_C, Qt::ControlModifier);
    // A plain copy of the selection gives the raw value, without the mark or the comma.
    EXPECT_EQ(clipboard->text(), "-1234.5");
    f.edit.SetImageCopy(true);
    // With SetImageCopy(true), the copy takes the displayed text, mark and commas included.
    f.edit.CopyToClipboard();
    EXPECT_EQ(clipboard->text(), QString::fromUtf8("¥-1,234.5"));

    // The cut empties the box and counts as one user change.
    QTest::keyClick(&f.edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.edit.GetText(), "");
    EXPECT_EQ(f.changes, 1);

    // Without a selection the pasted text is appended, with one it replaces;
    // either way it is cleaned.
    f.edit.SetText("12");
    // Appended to "12", this text is cleaned: the full-width digits become ASCII, the comma goes
    // and the decimals are cut to three. The result is "12345.678".
    clipboard->setText(QString::fromUtf8("３,４5.6789"));
    QTest::keyClick(&f.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.edit.GetText(), "12345.678");
    f.edit.SelectAll();
    // Over the selection, "0042x" loses its leading zeros and stops at the letter, giving "42".
    // The selection is gone after the paste.
    clipboard->setText("0042x");
    QTest::keyClick(&f.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.edit.GetText(), "42");
    EXPECT_EQ(f.edit.SelLength(), 0);
    f.edit.Undo();
    EXPECT_EQ(f.edit.GetText(), "12345.678");
}

// In read-only mode, every typed key, the paste and the cut are ignored without a beep. Copy still
// works once everything is selected. No change is counted.
TEST(SaNumEdit, ReadOnlyStillCopiesAndSwallowsTypingSilently) {
    Fixture f;
    f.edit.SetText("987");
    f.edit.setReadOnly(true);
    Type(f.edit, "1.-x\b");
    QTest::keyClick(&f.edit, Qt::Key_Delete);
    EXPECT_EQ(f.edit.GetText(), "987");
    EXPECT_EQ(f.messages.beeps, 0);
    QGuiApplication::clipboard()->setText("5");
    QTest::keyClick(&f.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&f.edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&f.edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.edit.GetText(), "987");
    QTest::keyClick(&f.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "987");
    EXPECT_EQ(f.changes, 0);
}

// Each character of the commit goes through OnKeyPress already as ASCII and counts as one change,
// five in all. The trailing minus moves to the front, giving "-12.5".
TEST(SaNumEdit, InputMethodFullWidthCharactersArriveAsTyped) {
    Fixture f;
    QString seen;
    f.edit.OnKeyPress = [&seen](QChar& key) { seen += key; };
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8("１２．５－"));
    QApplication::sendEvent(&f.edit, &event);
    EXPECT_EQ(f.edit.GetText(), "-12.5");
    EXPECT_EQ(f.changes, 5);
    EXPECT_EQ(seen, "12.5-");
    // Full-width characters typed as keys (a keyboard mapped to them) alike;
    // a full-width comma is refused as a typed "," is.
    f.edit.Clear();
    for (QChar ch : QString::fromUtf8("３，４")) {
        // The key code is the full-width character itself, and the text carries it too. The comma
        // is refused with one beep, leaving "34".
        QKeyEvent press(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&f.edit, &press);
    }
    EXPECT_EQ(f.edit.GetText(), "34");
    EXPECT_EQ(f.messages.beeps, 1);
}

// A composition of the input method into the focused box, its value
// selected as the focus selects it: nothing shows until the commit, which
// replaces the value with every composed digit in ASCII.
TEST(SaNumEdit, ComposedDigitsReplaceTheSelectedValueWhole) {
    QWidget window;  // goes after the box it holds
    Fixture f;
    f.edit.setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    // The window must be active before the box can take the focus and receive input-method events.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    f.edit.SetText("987");
    f.edit.setFocus(Qt::TabFocusReason);
    f.edit.SelectAll();
    test::FakeInputMethod ime;
    // While the composition is only shown, the value stays "987".
    ime.Show(QString::fromUtf8("１"));
    EXPECT_EQ(f.edit.GetText(), "987");
    // The commit replaces the selected "987" whole with "125". Lost stays false, so the
    // composition was not dropped.
    ime.Compose(QString::fromUtf8("１２５"));
    EXPECT_FALSE(ime.Lost());
    EXPECT_EQ(f.edit.GetText(), "125");
}

// The captions are looked up by exact text, accelerator marks included. The items triggered at the
// end act as select all, delete and undo.
TEST(SaNumEdit, ContextMenuEnablesItsItemsByState) {
    Fixture f;
    QMenu* menu = f.edit.PopupMenu();
    ASSERT_NE(menu, nullptr);
    auto item = [&menu](const char* caption) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(caption)) return a;
        return nullptr;
    };
    const char* const captions[] = {"元に戻す(&U)", "切り取り(&T)", "コピー(&C)",
                                    "貼り付け(&P)", "削除(&D)", "すべて選択(&A)"};
    struct Case {
        const char* name;
        std::function<void(TSaNumEdit&)> state;
        bool enabled[6];  // in the order of the captions above
    };
    // Enabled states by case, in caption order. An empty box with no clipboard text has everything
    // off. A typed digit with no selection enables only the first, fourth and last. A selection
    // enables all but the last. Read-only with a selection leaves only the third.
    const Case cases[] = {
        {"empty, clipboard without text",
         [](TSaNumEdit&) { QGuiApplication::clipboard()->clear(); },
         {false, false, false, false, false, false}},
        {"number typed, not selected",
         [](TSaNumEdit& e) {
             QGuiApplication::clipboard()->setText("1");
             Type(e, "5");
         },
         {true, false, false, true, false, true}},
        {"number selected",
         [](TSaNumEdit& e) {
             Type(e, "5");
             e.SelectAll();
         },
         {true, true, true, true, true, false}},
        {"read-only, selected",
         [](TSaNumEdit& e) {
             Type(e, "5");
             e.setReadOnly(true);
             e.SelectAll();
         },
         {false, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item lambda captures menu by reference, so assigning this fixture's menu makes the
        // lookups search it.
        Fixture g;
        menu = g.edit.PopupMenu();
        c.state(g.edit);
        // The states are checked after aboutToShow is raised, as it would be when the menu opens,
        // rather than after actually showing the menu.
        emit menu->aboutToShow();
        for (int i = 0; i < 6; ++i) {
            QAction* a = item(captions[i]);
            ASSERT_NE(a, nullptr) << captions[i];
            EXPECT_EQ(a->isEnabled(), c.enabled[i]) << captions[i];
        }
    }

    // The items run their commands.
    Type(f.edit, "42");
    menu = f.edit.PopupMenu();
    item("すべて選択(&A)")->trigger();
    EXPECT_EQ(f.edit.SelLength(), 2);
    item("削除(&D)")->trigger();
    EXPECT_EQ(f.edit.GetText(), "");
    item("元に戻す(&U)")->trigger();
    EXPECT_EQ(f.edit.GetText(), "42");
}

// With two fixed decimals, "3" shows as "3.00". The caret stands one pixel before the end of the
// typed "3", not after the padded zeros.
TEST(SaNumEdit, DecimalFixedCaretStandsAfterTheTypedDigits) {
    Fixture f;
    f.edit.SetDecimalFixed(true);
    f.edit.SetDecimalLength(2);
    Type(f.edit, "3");
    ASSERT_EQ(f.edit.ValText(), "3.00");
    const QRect number = f.edit.GetTextRect();
    EXPECT_EQ(number.width(), f.edit.GetTextWidth("3.00"));
    EXPECT_EQ(f.edit.GetCaretPoint().x(), number.left() + f.edit.GetTextWidth("3") - 1);
    // The point is already shown, so typing it leaves the caret after "3". Only the next digit
    // moves it past "3.1".
    Type(f.edit, ".");
    EXPECT_EQ(f.edit.GetCaretPoint().x(), number.left() + f.edit.GetTextWidth("3") - 1);
    Type(f.edit, "1");
    EXPECT_EQ(f.edit.GetCaretPoint().x(), number.left() + f.edit.GetTextWidth("3.1") - 1);
}

// Each mark should sit against the number, and the group should sit against the side chosen by the
// alignment.
TEST(SaNumEdit, AlignmentPlacesMarksAroundTheNumber) {
    struct Case {
        Qt::Alignment alignment;
        const char* name;
    };
    const Case cases[] = {{Qt::AlignLeft, "left"}, {Qt::AlignRight, "right"},
                          {Qt::AlignHCenter, "centre"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.edit.SetLeftMark(QString::fromUtf8("¥"));
        f.edit.SetRightMark(QString::fromUtf8("円"));
        f.edit.SetAlignment(c.alignment);
        f.edit.SetText("1234");
        const QRect left = f.edit.GetLeftMarkRect();
        const QRect number = f.edit.GetTextRect();
        const QRect right = f.edit.GetRightMarkRect();
        // Centring halves the widths separately, so the marks may overlap
        // the number by a pixel there.
        const int slack = c.alignment == Qt::AlignHCenter ? 1 : 0;
        EXPECT_LE(std::abs(left.left() + left.width() - number.left()), slack);
        EXPECT_LE(std::abs(number.left() + number.width() - right.left()), slack);
        // Four pixels are taken off the widget width, and the margins are measured inside that.
        const int clientWidth = f.edit.width() - 4;
        const int freeLeft = left.left() - f.edit.LeftMargin();
        const int freeRight = clientWidth - f.edit.RightMargin() - (right.left() + right.width());
        if (c.alignment == Qt::AlignLeft) {
            EXPECT_EQ(freeLeft, 0);
        } else if (c.alignment == Qt::AlignRight) {
            // With right alignment, one pixel is left free on the right.
            EXPECT_EQ(freeRight, 1);
        } else {
            EXPECT_LE(std::abs(freeLeft - freeRight), 2);
        }
    }
}

// The height follows the font height plus a constant 4. Raising the top margin to 6 lifts the
// other added term from 4 to 8. A larger font is followed as well.
TEST(SaNumEdit, AutoSizeHeightFollowsFontAndMargins) {
    Fixture f;
    const int fontHeight = f.edit.fontMetrics().height();
    EXPECT_EQ(f.edit.height(), fontHeight + 4 + 4);
    f.edit.SetTopMargin(6);
    EXPECT_EQ(f.edit.height(), fontHeight + 8 + 4);
    QFont big = f.edit.font();
    big.setPointSize(big.pointSize() * 2);
    f.edit.setFont(big);
    EXPECT_EQ(f.edit.height(), f.edit.fontMetrics().height() + 8 + 4);
}

namespace {

// A window of three controls with the numeric edit in the middle.
struct FocusWindow {
    // The three controls are children of the window, which deletes them.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TSaNumEdit* edit = new TSaNumEdit(&window);
    QLineEdit* after = new QLineEdit(&window);
    FocusWindow() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        // The window is shown, activated and waited for, so the focus can actually move between
        // the controls.
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
};

}  // namespace

// target -1 means the control before, 0 the edit itself and 1 the control after. Enter without
// SetEnterFocusMove keeps the focus and beeps. The arrows without their option keep it silently.
// With only eoArrowDown set, Up does not move.
TEST(SaNumEdit, EnterAndArrowKeysMoveTheFocus) {
    struct Case {
        const char* name;
        Configure setup;
        Qt::Key key;
        int target;  // -1 before, 0 stays, 1 after
        int beeps;
    };
    const auto enterMoves = [](TSaNumEdit& e) { e.SetEnterFocusMove(true); };
    const auto arrowsMove = [](TSaNumEdit& e) { e.SetArrowFocusMove(true); };
    const Case cases[] = {
        {"Enter moves forward", enterMoves, Qt::Key_Return, 1, 0},
        {"keypad Enter too", enterMoves, Qt::Key_Enter, 1, 0},
        {"Enter without the option beeps", Defaults, Qt::Key_Return, 0, 1},
        {"Down moves forward", arrowsMove, Qt::Key_Down, 1, 0},
        {"Up moves back", arrowsMove, Qt::Key_Up, -1, 0},
        {"arrows stay without the option", Defaults, Qt::Key_Down, 0, 0},
        {"Up stays without its option",
         [](TSaNumEdit& e) {
             e.SetArrowFocusMove(true);
             e.SetOptions(TSaNumEdit::eoArrowDown);
         },
         Qt::Key_Up, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MessageRecorder messages;
        FocusWindow w;
        c.setup(*w.edit);
        ASSERT_TRUE(w.edit->hasFocus());
        QTest::keyClick(w.edit, c.key);
        QWidget* expected = c.target < 0 ? static_cast<QWidget*>(w.before)
                            : c.target > 0 ? static_cast<QWidget*>(w.after)
                                           : w.edit;
        // The focus moves by a call posted while the key is handled: once
        // the posted calls have run it is where it stays.
        QApplication::processEvents();
        EXPECT_TRUE(expected->hasFocus());
        EXPECT_EQ(messages.beeps, c.beeps);
    }
}

// Inside a dialog, Enter reaches the default button. The dialog is accepted, the value is kept and
// there is no beep, unlike Enter outside a dialog without the option.
TEST(SaNumEdit, EnterInADialogPressesTheDefaultButton) {
    test::MessageRecorder messages;
    QDialog dialog;
    auto* edit = new TSaNumEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    QTest::keyClicks(edit, "12");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(edit->GetText(), "12");
    EXPECT_EQ(messages.beeps, 0);
}

// eoArrowUp serves as an option set without eoMinusOnly. A lone minus is then removed when the
// focus leaves, but a number or an allowed lone minus stays.
TEST(SaNumEdit, LeavingTheControl) {
    struct Case {
        const char* name;
        TSaNumEdit::TSaNumEditOptions options;
        QString keys;
        QString value;
    };
    const Case cases[] = {
        {"a lone minus goes", TSaNumEdit::eoArrowUp, "-", ""},
        {"a lone minus stays with eoMinusOnly", TSaNumEdit::eoMinusOnly, "-", "-"},
        {"a number stays", TSaNumEdit::eoArrowUp, "-5", "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusWindow w;
        int changes = 0;
        int exits = 0;
        w.edit->OnChange = [&] { ++changes; };
        w.edit->OnExit = [&] { ++exits; };
        w.edit->SetOptions(c.options);
        QTest::keyClicks(w.edit, c.keys);
        // The count after typing is kept, so the check below shows that the clean-up on leaving
        // raised no OnChange.
        const int typed = changes;
        w.after->setFocus();
        EXPECT_EQ(w.edit->GetText(), c.value);
        EXPECT_EQ(changes, typed);
        // OnExit runs once per departure of the focus.
        EXPECT_EQ(exits, 1);
    }

    // Entering selects all (AutoSelect); leaving removes it (HideSelection).
    FocusWindow w;
    w.edit->SetText("77");
    w.after->setFocus();
    EXPECT_EQ(w.edit->SelLength(), 0);
    // The focus is given for the tab reason, and entering then selects both digits.
    w.edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.edit->SelLength(), 2);
    w.after->setFocus();
    EXPECT_EQ(w.edit->SelLength(), 0);
}
