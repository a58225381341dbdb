// NM101 beside another program on a desktop with a window manager, both
// typed at through fcitx5 with mozc, each window's input method state its
// own (fcitx5's default): the user leaves NM101's detail grid for the
// other program, whose state differs from the one NM101 was left in, and
// comes back by one click straight into a cell of the grid. The cell's
// column decides the state, whatever the other program's was: the code
// column closed, the digits typed there half-width; the name column open.
#include "program/input_method/input_method_program_test.h"
#include "program/program_run.h"
#include "program/x_session.h"

#include <QPoint>
#include <gtest/gtest.h>

namespace nm::test::back_from_another_program {
namespace {

const char* const kMaterialGuide = "材料 ガイド";
const char* const kOtherWindow = "^他のプログラム$";
// Line 1's code and name cells in the estimate window, maximized.
const QPoint kCodeCell(250, 186);
const QPoint kNameCell(345, 186);
// A point inside the detail grid's empty area.
const QPoint kGridSpace(600, 250);
// Where the other program's window is put: beside the grid's first lines.
const char* const kOtherX = "1150";
const char* const kOtherY = "760";

class BackFromAnotherProgram : public EstimateInputMethodTest {
protected:
    void PrepareRun() override {
        EstimateInputMethodTest::PrepareRun();
        if (!x.StartWindowManager()) GTEST_SKIP() << "openbox is not installed: no window takes the focus by a click";
    }
    void SetUp() override {
        EstimateInputMethodTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(StartBeside(other));
        otherWindow = x.WaitForWindow(QString::fromUtf8(kOtherWindow), 60000);
        ASSERT_FALSE(otherWindow.isEmpty()) << other.Log().toStdString();
        ASSERT_TRUE(other.WaitForShown(QStringLiteral("edOther"))) << other.Log().toStdString();
        ASSERT_TRUE(x.Xdo({QStringLiteral("windowmove"), QStringLiteral("--sync"), otherWindow, QLatin1String(kOtherX),
                           QLatin1String(kOtherY)}));
        // The window manager gave the new window the focus: NM101's again.
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    // One click at `at` of the estimate window.
    bool clickAt(QPoint at) {
        return x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QString::number(at.x()),
                      QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    QString otherWindow;
    ProgramRun other{QStringLiteral(LINE_EDIT_PROGRAM)};
};

// Each round: NM101's grid left in a cell in a state (the column's, or
// the user's own set there with his toggle key), the other program's line
// edit in the other state, then one click from there into a cell of the
// other column.
TEST_F(BackFromAnotherProgram, OneClickIntoACellSetsItsColumnsState) {
    // A new estimate's detail page; line 1 typed at its code (1001), which
    // takes the grid to its name, and posted (the next line, opened by
    // Down, taken back).
    ASSERT_TRUE(Keys(QStringLiteral("ctrl+n")));
    ASSERT_FALSE(x.WaitForWindow(QString::fromUtf8(kMaterialGuide), 60000).isEmpty());
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(run.Click(x, mainWindow, QStringLiteral("tab:明細")));
    ASSERT_TRUE(run.WaitForShown(QStringLiteral("DBGrd1")));
    ASSERT_TRUE(clickAt(kGridSpace));
    ASSERT_TRUE(Keys(QStringLiteral("Return")));
    ASSERT_TRUE(GridSwitchedTo(kCodeColumn)) << run.Log().toStdString();
    ASSERT_TRUE(ime->WaitForState(kClosed, 15000));
    ASSERT_TRUE(Keys(QStringLiteral("1 0 0 1 Return")));
    ASSERT_TRUE(GridSwitchedTo(kNameColumn));
    ASSERT_TRUE(ime->WaitForState(kOpen, 15000));
    ASSERT_TRUE(Keys(QStringLiteral("Down")));
    ASSERT_TRUE(GridSwitchedTo(kCodeColumn));
    ASSERT_TRUE(Keys(QStringLiteral("Escape Escape")));

    struct Cell {
        QPoint at;
        const char* column;
        int state;  // the column's
    };
    const Cell code{kCodeCell, kCodeColumn, kClosed}, name{kNameCell, kNameColumn, kOpen};
    struct Round {
        const char* name;
        Cell left;       // where NM101's grid was left
        int leftState;   // in which state
        int otherState;  // the other program's
        Cell back;       // the cell clicked from the other program
    };
    const Round rounds[] = {
        {"name open, other closed, to code", name, kOpen, kClosed, code},
        {"name closed by the user, other open, to code", name, kClosed, kOpen, code},
        {"code closed, other open, to name", code, kClosed, kOpen, name},
        {"code opened by the user, other closed, to name", code, kOpen, kClosed, name},
    };
    // A new window's input context starts closed.
    int otherState = kClosed;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        ime->Mark(QStringLiteral("%1: NM101's cell").arg(QLatin1String(round.name)));
        // NM101's cell, in the column's state, then the user's.
        ASSERT_TRUE(clickAt(round.left.at));
        ASSERT_TRUE(GridSwitchedTo(round.left.column)) << run.Window().Focused().toStdString();
        ASSERT_TRUE(ime->WaitForState(round.left.state, 15000));
        if (round.leftState != round.left.state) {
            ASSERT_TRUE(Keys(QStringLiteral("ctrl+space")));
            ASSERT_TRUE(ime->WaitForState(round.leftState, 15000));
        }
        // The other program's line edit, in its state: the input method
        // answers for its context (the state differs from NM101's) once it
        // has the input method's focus.
        ime->Mark(QStringLiteral("the other program"));
        ASSERT_TRUE(other.Click(x, otherWindow, QStringLiteral("edOther")));
        ASSERT_TRUE(other.Window().WaitFor(
            [&] { return other.Window().Focused().startsWith(QLatin1String("QLineEdit")); }, 30000));
        if (otherState != round.otherState) {
            ASSERT_TRUE(Keys(QStringLiteral("ctrl+space")));
            otherState = round.otherState;
        }
        ASSERT_TRUE(ime->WaitForState(round.otherState, 15000));

        // One click back, into the cell of the other column: its state, for
        // good.
        ime->Mark(QStringLiteral("one click back"));
        ASSERT_TRUE(clickAt(round.back.at));
        ASSERT_TRUE(GridSwitchedTo(round.back.column));
        EXPECT_EQ(StateWhenSettled(round.back.state), round.back.state);
        EXPECT_TRUE(ime->KeepsState(round.back.state, 3000)) << "the state changed afterwards";
        if (QLatin1String(round.back.column) == QLatin1String(kCodeColumn)) {
            // Return takes the line into entry, and the digits typed
            // there are half-width, put in as typed.
            ime->Mark(QStringLiteral("Return 1 2 typed"));
            ASSERT_TRUE(Keys(QStringLiteral("Return 1 2")));
            EXPECT_TRUE(
                run.Window().WaitFor([&] { return run.Window().Focused().endsWith(QLatin1String("\t12")); }, 10000))
                << "typed into the code cell: " << run.Window().Focused().toStdString();
            // The user closes the input method (a composition left open
            // takes Escape) and takes the edit and the entry back.
            ASSERT_TRUE(ime->Switch(false));
            ASSERT_TRUE(ime->WaitForState(kClosed, 15000));
            ASSERT_TRUE(Keys(QStringLiteral("Escape Escape")));
            ASSERT_TRUE(run.Window().WaitFor(
                [&] { return !run.Window().Focused().startsWith(QLatin1String("QLineEdit")); }, 30000))
                << run.Window().Focused().toStdString();
        }
    }
}

}  // namespace
}  // namespace nm::test::back_from_another_program
