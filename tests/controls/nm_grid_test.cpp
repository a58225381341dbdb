// The data grid on a real table, driven by keys, clicks and the wheel:
// typing edits the current record, moving posts, Esc takes back, a refused
// value holds the cell, Down on the last row appends, and a large table is
// read only where it is shown.
#include "controls/nm_grid.h"

#include "controls/bound/db_edit.h"
#include "data_fixture.h"
#include "support/fake_input_method.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

namespace nm::test {
namespace {

using db::DataSetState;

class GridTest : public ControlsDbTest {
protected:
    // A window with the grid (columns fNo, fName, fQty) over ITEMS.DB.
    void Build(int rows) {
        OpenFilled(rows);
        source.SetDataSet(table.get());
        grid = new TNMGrid(&window);
        grid->SetColumns({{"fNo", "No", 50}, {"fName", "Name", 120}, {"fQty", "Qty", 60}});
        grid->SetDataSource(&source);
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        window.resize(320, 300);
        Activate(window);
        grid->setFocus();
        grid->SetSelectedIndex(1);  // fName
    }

    int Row() { return source.CurrentRow(); }
    QString Cell(int row, int column = 1) {
        return grid->model()->index(row, column).data().toString();
    }
    // Types text into the current cell (the first character opens the editor).
    void Type(const QString& text) {
        for (QChar c : text) {
            QWidget* target = grid->EditorMode() ? static_cast<QWidget*>(grid->InplaceEditor()) : grid;
            QTest::keyClicks(target, QString(c));
        }
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = grid->EditorMode() ? static_cast<QWidget*>(grid->InplaceEditor()) : grid;
        QTest::keyClick(target, key, modifiers);
    }
    void Wheel(int delta) {
        const QPoint at = grid->viewport()->rect().center();
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
        QApplication::processEvents();
    }

    TDataSource source;
    QWidget window;
    TNMGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(GridTest, TypingEditsAndMovingTheRowPosts) {
    Build(5);
    Type("abc");
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->text(), "abc");
    EXPECT_EQ(table->State(), DataSetState::Edit);
    EXPECT_EQ(StoredName(1), "item1");  // nothing written before the move
    Key(Qt::Key_Down);
    EXPECT_EQ(Row(), 1);
    EXPECT_EQ(table->State(), DataSetState::Browse);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(StoredName(1), "abc");
    EXPECT_EQ(Cell(0), "abc");
    EXPECT_EQ(Cell(1), "item2");

    // Tab writes the cell into the field and stays on the record.
    Type("x");
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    EXPECT_EQ(table->State(), DataSetState::Edit);
    EXPECT_EQ(table->FieldByName("fName").AsString(), "x");
    // A click on another row posts too.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(3, 0)).center());
    EXPECT_EQ(Row(), 3);
    EXPECT_EQ(StoredName(2), "x");
    EXPECT_EQ(messages.beeps, 0);
}

TEST_F(GridTest, EscTakesBackTheCellThenTheRecord) {
    Build(3);
    Type("ab");
    Key(Qt::Key_Tab);   // fName written
    Key(Qt::Key_Backtab);
    Type("zz");
    Key(Qt::Key_Escape);  // first Esc: the cell's typing
    EXPECT_EQ(table->State(), DataSetState::Edit);
    EXPECT_EQ(table->FieldByName("fName").AsString(), "ab");
    EXPECT_FALSE(grid->EditorMode());
    Key(Qt::Key_Escape);  // second Esc: the record
    EXPECT_EQ(table->State(), DataSetState::Browse);
    EXPECT_EQ(table->FieldByName("fName").AsString(), "item1");
    EXPECT_EQ(Cell(0), "item1");
    EXPECT_EQ(StoredName(1), "item1");
}

TEST_F(GridTest, RefusedValueHoldsTheCellAndTheRow) {
    Build(3);
    table->FieldByName("fName").OnSetText = [this](db::Field& f, const QString& text) {
        if (text == "bad") {
            messages.beep();
            throw Abort();
        }
        if (text == "worse") throw Error("refused");
        f.SetAsString(text);
    };
    struct Case {
        const char* typed;
        QStringList shown;
    };
    const Case cases[] = {{"bad", {}}, {"worse", {"refused"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        Type(c.typed);
        Key(Qt::Key_Down);
        EXPECT_EQ(Row(), 0);
        EXPECT_TRUE(grid->EditorMode());
        EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
        EXPECT_EQ(grid->InplaceEditor()->text(), c.typed);
        EXPECT_EQ(table->State(), DataSetState::Edit);
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_EQ(messages.beeps, 1);
        // Leaving the grid does not write it either: the focus comes back.
        other->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->InplaceEditor()->hasFocus(); }));
        EXPECT_EQ(StoredName(1), "item1");
        Key(Qt::Key_Escape);
        Key(Qt::Key_Escape);
        EXPECT_EQ(table->State(), DataSetState::Browse);
    }
    Type("good");
    Key(Qt::Key_Down);
    EXPECT_EQ(Row(), 1);
    EXPECT_EQ(StoredName(1), "good");
}

// Text the table file cannot keep (a character CP932 lacks, a control
// character) typed or pasted into a cell is refused with a message naming
// the character; the field keeps its old value and the cell shows it again.
TEST_F(GridTest, TextTheFileCannotKeepIsRefusedAndTheFieldKeepsItsValue) {
    Build(3);
    struct Case {
        QString pasted;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("a😀b"), QStringLiteral("「😀」(U+1F600) は保存できない文字のため入力できません。")},
        {QStringLiteral("𠮷野家"), QStringLiteral("「𠮷」(U+20BB7) は保存できない文字のため入力できません。")},
        {QStringLiteral("a\u0007b"), QStringLiteral("制御文字 (U+0007) は入力できません。")},
        {QStringLiteral("a\tb"), QStringLiteral("制御文字 (U+0009) は入力できません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        messages.clear();
        Type("x");
        grid->InplaceEditor()->setText(c.pasted);  // as a paste leaves it
        Key(Qt::Key_Down);
        EXPECT_EQ(Row(), 0);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(grid->InplaceEditor()->text(), "item1");
        EXPECT_EQ(table->FieldByName("fName").AsString(), "item1");
        Key(Qt::Key_Escape);
        Key(Qt::Key_Escape);
    }
    // Japanese text CP932 holds, half-width katakana included, passes.
    Type("x");
    grid->InplaceEditor()->setText(QStringLiteral("髙橋ｶﾞ～①"));
    Key(Qt::Key_Down);
    EXPECT_EQ(StoredName(1), QStringLiteral("髙橋ｶﾞ～①"));
}

// Text the input method commits goes the way of typed characters: in a
// half-width column (imSAlpha, imClose, or a number field left to the user)
// full-width digits, "－" and "．" arrive as ASCII, before the key handler
// sees them; a Japanese column, or a text column left to the user, keeps
// what was committed. Full-width characters typed as keys (as an X keyboard
// mapped to them sends them: the key is the character) are taken alike.
TEST_F(GridTest, InputMethodTextInHalfWidthCellsArrivesAsAscii) {
    struct Case {
        const char* name;
        int column;        // 1 fName (text), 2 fQty (number)
        TImeMode mode;
        const char* typedFirst;  // ASCII keys typed before the commit
        const char* committed;
        bool asKeys;       // sent as key events instead of a commit
        const char* stored;
        const char* seen;  // what the key handler saw
    };
    const Case cases[] = {
        {"code-like text, half-width", 1, imSAlpha, "", "１０３０", false, "1030", "1030"},
        {"signs, input method closed", 1, imClose, "", "－１２．５，", false, "-12.5，", "-12.5，"},
        {"commit into an open editor", 1, imSAlpha, "a", "１０", false, "a10", "a10"},
        {"Japanese column keeps its text", 1, imHira, "", "品名１０", false, "品名１０", "品名１０"},
        {"text column left to the user", 1, imDontCare, "", "１０", false, "１０", "１０"},
        {"number column left to the user", 2, imDontCare, "", "１２．５", false, "12.5", "12.5"},
        {"full-width keys typed", 1, imSAlpha, "", "１－２", true, "1-2", "1-2"},
        {"full-width keys in a Japanese column", 1, imHira, "", "１２", true, "１２", "１２"},
    };
    Build(int(std::size(cases)) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Row(), int(i));
        std::vector<TColumn> columns = grid->Columns();
        columns[size_t(c.column)].ImeMode = c.mode;
        grid->SetColumns(columns);
        grid->SetSelectedIndex(c.column);
        QString seen;
        grid->OnKeyPress = [&seen](QChar& key) { seen += key; };
        Type(QString::fromUtf8(c.typedFirst));
        const QString text = QString::fromUtf8(c.committed);
        if (c.asKeys) {
            for (QChar ch : text) {
                QKeyEvent press(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(QApplication::focusWidget(), &press);
            }
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(QApplication::focusWidget(), &commit);
        }
        grid->OnKeyPress = nullptr;
        EXPECT_EQ(seen, QString::fromUtf8(c.seen));
        Key(Qt::Key_Down);
        db::Table reader(*database, "ITEMS.DB");
        reader.Open();
        ASSERT_TRUE(reader.FindKey({int(i) + 1}));
        EXPECT_EQ(reader.FieldByName(c.column == 1 ? "fName" : "fQty").AsString(), QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(messages.beeps, 0);
}

// The input-method hints follow the current column, on the grid and on its
// editor, so that the desktop's input method switches between Japanese and
// Latin input as the user moves.
TEST_F(GridTest, InputMethodHintsFollowTheColumn) {
    Build(2);
    std::vector<TColumn> columns = grid->Columns();
    columns[0].ImeMode = imSAlpha;
    columns[1].ImeMode = imHira;
    grid->SetColumns(columns);
    // The input method talks to the grid as well as to its editor.
    EXPECT_TRUE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(grid->InplaceEditor()->testAttribute(Qt::WA_InputMethodEnabled));
    auto hints = [](QWidget* w) { return Qt::InputMethodHints(w->inputMethodQuery(Qt::ImHints).toInt()); };
    struct Step {
        int column;
        Qt::InputMethodHints expected;
    };
    const Step steps[] = {
        {0, Qt::ImhPreferLatin | Qt::ImhFormattedNumbersOnly},
        {1, Qt::ImhNone},
        {2, Qt::ImhPreferLatin | Qt::ImhFormattedNumbersOnly},
        {1, Qt::ImhNone},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.column);
        grid->SetSelectedIndex(step.column);
        EXPECT_EQ(hints(grid), step.expected);
        EXPECT_EQ(hints(grid->InplaceEditor()), step.expected);
    }
    // A master form's rule changes the mode of the column it enters.
    grid->SetColumnImeMode(1, imSAlpha);
    EXPECT_EQ(hints(QApplication::focusWidget()), Qt::ImhPreferLatin);
    grid->SetColumnImeMode(1, imClose);
    EXPECT_EQ(hints(QApplication::focusWidget()), Qt::ImhPreferLatin | Qt::ImhLatinOnly);
    grid->SetColumnImeMode(1, imHira);
    EXPECT_EQ(hints(QApplication::focusWidget()), Qt::ImhNone);

    EXPECT_EQ(messages.beeps, 0);
}

// A composition of the input method begun on a cell not in edit: the keys
// typed before its commit are all there, whatever the cell, the mode and the
// way the composition ends. The grid keeps the focus while it lasts (the
// input method drops a composition when the focus moves) and hands it to the
// editor when it ends.
TEST_F(GridTest, CompositionBegunOnACellNotInEditKeepsItsFirstKeys) {
    struct Case {
        const char* name;
        int column;  // 1 fName (text), 2 fQty (number)
        TImeMode mode;
        const char* keys;       // each key one step of the composition
        const char* committed;  // the converted text; empty: the keys
        const char* stored;
    };
    const Case cases[] = {
        {"digits into a half-width column", 1, imSAlpha, "１００１", "", "1001"},
        {"digits into a number column", 2, imDontCare, "２５", "", "25"},
        {"signs into a number column", 2, imClose, "－１．５", "", "-1.5"},
        {"kana converted in a Japanese column", 1, imHira, "でんきこうじ", "電気工事", "電気工事"},
        {"kana kept as typed", 1, imHira, "ひんめい", "", "ひんめい"},
    };
    Build(int(std::size(cases)) + 1);
    FakeInputMethod ime;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Row(), int(i));
        grid->SetColumnImeMode(c.column, c.mode);
        grid->SetSelectedIndex(c.column);
        ASSERT_FALSE(grid->EditorMode());
        const QString keys = QString::fromUtf8(c.keys);
        ime.Show(keys.left(1));
        ASSERT_TRUE(grid->EditorMode());
        EXPECT_EQ(QApplication::focusWidget(), grid);
        // The composition shows in the cell's editor, over the cell's text.
        EXPECT_EQ(grid->InplaceEditor()->text(), "");
        ime.Compose(keys, QString::fromUtf8(c.committed));
        EXPECT_FALSE(ime.Lost());
        EXPECT_EQ(QApplication::focusWidget(), grid->InplaceEditor());
        // Typing goes on in the editor after the composition.
        if (c.column == 1) Type("x");
        Key(Qt::Key_Down);
        db::Table reader(*database, "ITEMS.DB");
        reader.Open();
        ASSERT_TRUE(reader.FindKey({int(i) + 1}));
        EXPECT_EQ(reader.FieldByName(c.column == 1 ? "fName" : "fQty").AsString(),
                  QString::fromUtf8(c.stored) + (c.column == 1 ? "x" : ""));
    }
    EXPECT_EQ(messages.beeps, 0);

    // A composition taken back (Esc empties it) leaves the cell as it was.
    ime.Show(QStringLiteral("ｄ"));
    ASSERT_TRUE(grid->EditorMode());
    ime.Show(QString());
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(QApplication::focusWidget(), grid);
    Key(Qt::Key_Down);
    EXPECT_EQ(StoredName(int(std::size(cases)) + 1), QStringLiteral("item%1").arg(std::size(cases) + 1));
}

// The desktop's input method follows the column of the focused grid: opened
// in a Japanese column, closed in a half-width one, left alone in a column
// left to the user; leaving the grid gives back the state the user had.
TEST_F(GridTest, DesktopInputMethodFollowsTheColumnAndIsGivenBackOnLeaving) {
    RecordingInputMethodSwitch ime(InputMethodState::Open);
    Build(3);
    std::vector<TColumn> columns = grid->Columns();
    columns[0].ImeMode = imSAlpha;
    columns[1].ImeMode = imHira;
    columns[2].ImeMode = imDontCare;
    grid->SetColumns(columns);
    other->setFocus();
    QApplication::processEvents();
    ime.asked.clear();

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* asked;  // since the step before
        InputMethodState state;
    };
    const Step steps[] = {
        {"focus into the name column", [&] { grid->setFocus(); }, "open", InputMethodState::Open},
        {"to the code column", [&] { Key(Qt::Key_Home); }, "close", InputMethodState::Closed},
        {"a row down stays", [&] { Key(Qt::Key_Down); }, "", InputMethodState::Closed},
        {"the user opens it himself", [&] { ime.SetByUser(InputMethodState::Open); }, "", InputMethodState::Open},
        {"to the name column", [&] { Key(Qt::Key_Right); }, "open", InputMethodState::Open},
        {"typing opens the editor, no switch", [&] { Type("a"); }, "", InputMethodState::Open},
        {"to a column left to the user", [&] { Key(Qt::Key_Tab); }, "", InputMethodState::Open},
        {"back to the code column", [&] { Key(Qt::Key_Home); }, "close", InputMethodState::Closed},
        {"a rule makes the column Japanese", [&] { grid->SetColumnImeMode(0, imHira); }, "open",
         InputMethodState::Open},
        {"leaving gives back the user's state", [&] { other->setFocus(); }, "open", InputMethodState::Open},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(ime.asked.join(" "), QString::fromUtf8(step.asked));
        EXPECT_EQ(ime.State(), step.state);
        ime.asked.clear();
    }
    // Entered with the input method closed, left from a Japanese column: closed again.
    ime.SetByUser(InputMethodState::Closed);
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.State(), InputMethodState::Open);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "open close");
}

// At a program's start the input method may not yet know the window's input
// context: the grid asks again until it learns the user's state, switches
// for the column only then, and gives that state back on leaving.
TEST_F(GridTest, InputMethodStateLearnedLateIsStillGivenBack) {
    RecordingInputMethodSwitch ime(InputMethodState::Closed);
    Build(3);
    std::vector<TColumn> columns = grid->Columns();
    columns[1].ImeMode = imHira;
    grid->SetColumns(columns);
    other->setFocus();
    QApplication::processEvents();
    ime.asked.clear();

    ime.pendingAnswers = 3;
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "") << "switched before the user's state was known";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ime.asked.isEmpty(); }, 5000));
    EXPECT_EQ(ime.asked.join(" "), "open");
    EXPECT_EQ(ime.pendingAnswers, 0);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "open close");
    EXPECT_EQ(ime.State(), InputMethodState::Closed);
}

// The grid's window closing with the focus in the grid gives back the
// user's state, as leaving the grid does; shown again, the grid learns the
// state anew and sets its column's.
TEST_F(GridTest, InputMethodIsGivenBackWhenTheWindowClosesWithTheFocusInTheGrid) {
    RecordingInputMethodSwitch ime(InputMethodState::Closed);
    Build(3);
    std::vector<TColumn> columns = grid->Columns();
    columns[1].ImeMode = imHira;
    grid->SetColumns(columns);
    other->setFocus();
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(ime.State(), InputMethodState::Open);
    ime.asked.clear();

    window.hide();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "close");
    EXPECT_EQ(ime.State(), InputMethodState::Closed);

    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(ime.asked.join(" "), "close open");
    EXPECT_EQ(ime.State(), InputMethodState::Open);
}

// Counts the program's questions of the state and the answers handled, so
// that a test sees when every late answer has come.
class AnswerCountingSwitch : public RecordingInputMethodSwitch {
public:
    using RecordingInputMethodSwitch::RecordingInputMethodSwitch;
    void AskState(QObject* receiver, std::function<void(InputMethodState)> answer) override {
        ++questions;
        RecordingInputMethodSwitch::AskState(receiver, [this, answer = std::move(answer)](InputMethodState state) {
            answer(state);
            ++answered;
        });
    }
    int questions = 0, answered = 0;
};

// The question of the user's state never holds the grid: the column's
// switch waits for the answer, an answer that comes after the grid was left
// switches nothing, and the entry after it learns and gives back anew.
TEST_F(GridTest, InputMethodStateAnsweredLateNeverSwitchesALeftGrid) {
    AnswerCountingSwitch ime(InputMethodState::Closed);
    ime.answerDelayMs = 200;
    Build(3);
    std::vector<TColumn> columns = grid->Columns();
    columns[1].ImeMode = imHira;
    grid->SetColumns(columns);
    other->setFocus();
    QApplication::processEvents();
    ime.asked.clear();

    grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "") << "switched before the user's state was answered";
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ime.answered == ime.questions; }));
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "") << "a late answer switched the grid that was left";

    grid->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ime.asked.isEmpty(); }, 5000));
    EXPECT_EQ(ime.asked.join(" "), "open");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ime.asked.join(" "), "open close");
    EXPECT_EQ(ime.State(), InputMethodState::Closed);
}

TEST_F(GridTest, WheelMovesTheRowLikeTheArrowKeys) {
    Build(4);
    Wheel(-120);
    EXPECT_EQ(Row(), 1);
    Wheel(-120);
    EXPECT_EQ(Row(), 2);
    Wheel(120);
    EXPECT_EQ(Row(), 1);
    // While a cell is edited the notch posts it first, as Down would.
    Type("wheeled");
    Wheel(-120);
    EXPECT_EQ(Row(), 2);
    EXPECT_EQ(StoredName(2), "wheeled");
    // A key handler sees the wheel's key.
    int seen = 0;
    grid->OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Down) ++seen;
    };
    Wheel(-120);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Row(), 3);
}

TEST_F(GridTest, DownOnTheLastRowAppendsAndInsertInserts) {
    Build(2);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);  // from the last row: a new record
    EXPECT_EQ(table->State(), DataSetState::Insert);
    EXPECT_EQ(source.RowCount(), 3);
    EXPECT_EQ(Row(), 2);
    Key(Qt::Key_Down);  // an untouched new record does not make another
    EXPECT_EQ(source.RowCount(), 3);
    Key(Qt::Key_Up);    // and going back takes it away
    EXPECT_EQ(table->State(), DataSetState::Browse);
    EXPECT_EQ(source.RowCount(), 2);
    EXPECT_EQ(Row(), 1);

    // A typed new record is posted by the next Down, which appends again.
    Key(Qt::Key_Down);
    grid->SetSelectedIndex(0);
    Type("7");
    Key(Qt::Key_Tab);
    Type("seventh");
    Key(Qt::Key_Down);
    EXPECT_EQ(StoredName(7), "seventh");
    EXPECT_EQ(table->State(), DataSetState::Insert);
    EXPECT_EQ(source.RowCount(), 4);
    Key(Qt::Key_Escape);
    EXPECT_EQ(source.RowCount(), 3);

    // Insert puts a new record before the current one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    Key(Qt::Key_Insert);
    EXPECT_EQ(table->State(), DataSetState::Insert);
    EXPECT_EQ(Row(), 1);
    EXPECT_EQ(Cell(2), "item2");
    // Leaving the grid takes back an untouched new record.
    other->setFocus();
    EXPECT_EQ(table->State(), DataSetState::Browse);
    EXPECT_EQ(source.RowCount(), 3);
    EXPECT_EQ(StoredCount(), 3);
}

TEST_F(GridTest, EditingCommandsActOnTheCellEditor) {
    Build(2);
    EXPECT_EQ(grid->SelLength(), -1);
    EXPECT_FALSE(grid->CanUndo());
    QGuiApplication::clipboard()->setText("keep");
    grid->CopyToClipBoard();
    grid->PasteFromClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "keep");
    EXPECT_EQ(table->State(), DataSetState::Browse);

    Key(Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->text(), "item1");
    grid->SelectAll();
    EXPECT_EQ(grid->SelLength(), 5);
    grid->CopyToClipBoard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "item1");
    EXPECT_EQ(table->State(), DataSetState::Browse);  // copying changes nothing
    grid->CutToClipBoard();
    EXPECT_EQ(grid->InplaceEditor()->text(), "");
    EXPECT_EQ(table->State(), DataSetState::Edit);  // cutting is an edit
    EXPECT_TRUE(grid->CanUndo());
    grid->Undo();
    EXPECT_EQ(grid->InplaceEditor()->text(), "item1");
    grid->InplaceEditor()->end(false);
    grid->PasteFromClipboard();
    EXPECT_EQ(grid->InplaceEditor()->text(), "item1item1");
    grid->InplaceEditor()->setSelection(0, 4);
    grid->ClearSelection();
    EXPECT_EQ(grid->InplaceEditor()->text(), "1item1");
    Key(Qt::Key_Down);
    EXPECT_EQ(StoredName(1), "1item1");
}

TEST_F(GridTest, GridAndEditOnOneSourceStayInStep) {
    Build(3);
    auto* edit = new TDBEdit(&window);
    window.layout()->addWidget(edit);
    edit->show();
    edit->SetDataSource(&source);
    edit->SetDataField("fName");
    EXPECT_EQ(edit->text(), "item1");
    Key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), "item2");

    // Typing in the edit puts the record into edit state for both; leaving
    // the edit writes the field and the grid shows it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "fromedit");
    EXPECT_EQ(table->State(), DataSetState::Edit);
    grid->setFocus();
    EXPECT_EQ(table->FieldByName("fName").AsString(), "fromedit");
    EXPECT_EQ(Cell(1), "fromedit");
    // The grid's move posts what the edit wrote, and the edit follows the row.
    Key(Qt::Key_Down);
    EXPECT_EQ(StoredName(2), "fromedit");
    EXPECT_EQ(edit->text(), "item3");
    // A cell typed in the grid shows in the edit once written.
    Type("fromgrid");
    Key(Qt::Key_Tab);
    EXPECT_EQ(edit->text(), "fromgrid");
    Key(Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "item3");
}

TEST_F(GridTest, LargeTableIsReadOnlyWhereItIsShown) {
    Build(0);
    Fill(10000);
    int reads = 0;
    table->FieldByName("fQty").OnGetText = [&reads](const db::Field& f) {
        ++reads;
        return f.AsString();
    };
    source.DataSetChanged();
    QApplication::processEvents();
    EXPECT_EQ(source.RowCount(), 10000);
    Key(Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Row(), 9999);
    EXPECT_EQ(Cell(9999, 1), "item10000");
    Type("last");
    Key(Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(StoredName(10000), "last");
    for (int i = 0; i < 20; ++i) Key(Qt::Key_PageUp);
    QApplication::processEvents();
    // Only rows that were shown were read: a few pages, not the table.
    EXPECT_LT(reads, 2000);
}

}  // namespace
}  // namespace nm::test

namespace nm::test {
namespace {

TEST_F(GridTest, CellPainterSeesThePaintedRow) {
    Build(4);
    grid->OnDrawColumnCell = [this](const TDrawCellArgs& cell, TCellPaint& paint) {
        if (!cell.Selected && source.FieldValue(cell.Row, "fQty").toInt() == 3)
            paint.Background = Qt::red;
    };
    grid->viewport()->update();
    const QImage image = grid->viewport()->grab().toImage();
    auto colourAt = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 2));
        return image.pixelColor(cell.center() * image.devicePixelRatio()).name();
    };
    EXPECT_EQ(colourAt(2), QColor(Qt::red).name());
    EXPECT_NE(colourAt(1), QColor(Qt::red).name());
    EXPECT_NE(colourAt(3), QColor(Qt::red).name());
}

// A number cut on its left reads as a smaller number: a right-aligned text
// that does not fit its cell shows as "####" instead, until the column is
// wide enough; left-aligned text is cut on the right as before.
TEST_F(GridTest, NumberThatDoesNotFitShowsHashesNotAShorterNumber) {
    const QFontMetrics metrics(QApplication::font());
    const QString amount = QStringLiteral("49,999,999,995");
    const int wide = metrics.horizontalAdvance(amount);
    struct Case {
        int width;
        Qt::Alignment alignment;
        QString shown;
    };
    for (const Case& c : {Case{wide, Qt::AlignRight, amount}, Case{wide - 1, Qt::AlignRight, "####"},
                          Case{wide / 2, Qt::AlignRight | Qt::AlignVCenter, "####"},
                          Case{wide / 2, Qt::AlignLeft, amount}})
        EXPECT_EQ(FittedCellText(amount, metrics, c.width, c.alignment), c.shown) << c.width;

    // In the grid: the quantity column right-aligned, first narrow, then wide.
    Build(3);
    grid->SetColumns({{"fNo", "No", 50}, {"fName", "Name", 120}, {"fQty", "Qty", 60, false, true, Qt::AlignRight}});
    table->First();
    table->Edit();
    table->FieldByName("fQty").SetAsString("123456789");
    table->Post();
    source.Resync();
    grid->setColumnWidth(2, QFontMetrics(grid->font()).horizontalAdvance("1234"));
    EXPECT_EQ(grid->ShownText(0, 2), "####");
    EXPECT_EQ(grid->ShownText(1, 2), "2");
    grid->setColumnWidth(2, 200);
    EXPECT_EQ(grid->ShownText(0, 2), "123456789");
}

TEST_F(GridTest, MultiSelectKeepsSelectedRowsByRecord) {
    Build(4);
    grid->SetOptions(grid->Options() | dgRowSelect | dgMultiSelect);
    auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->visualRect(grid->model()->index(row, 0)).center());
    };
    auto selectedNos = [&] {
        QList<int> nos;
        for (const db::Bookmark& b : grid->SelectedRows())
            nos << source.FieldValue(source.RowOfBookmark(b), "fNo").toInt();
        return nos;
    };
    click(2, Qt::NoModifier);
    click(0, Qt::ControlModifier);
    EXPECT_EQ(selectedNos(), QList<int>({1, 3}));
    click(2, Qt::ControlModifier);
    EXPECT_EQ(selectedNos(), QList<int>({1}));
    // Typing does not edit in row-selection mode.
    QTest::keyClicks(grid, "x");
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(table->State(), DataSetState::Browse);
    // Shift+Down from the current row (item 3) takes it and the next one; a
    // plain move clears.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedNos(), QList<int>({1, 3, 4}));
    Key(Qt::Key_Down);
    EXPECT_TRUE(grid->SelectedRows().empty());
}

}  // namespace
}  // namespace nm::test
