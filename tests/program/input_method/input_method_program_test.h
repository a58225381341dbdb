// The fixture of the program tests that type through the desktop's input
// method: the test's X display, a run of the program, and fcitx5 with mozc
// on a bus of the run's own, the programs and fcitx5 run as the programs'
// user (mozc refuses root). The programs log the input-method switch's
// decisions (the logging category "nm.inputmethod"); a test that failed,
// in its set-up or after, reports them with the rest of the program's log
// and the bus's traffic, up to a moment after its first failure (a table
// of cases goes on past a failed one).
#pragma once

#include "program/input_method/input_method_session.h"
#include "program/program_run.h"
#include "program/test_user.h"
#include "program/x_session.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

namespace nm::test {

class InputMethodProgramTest : public ::testing::Test {
public:
    // fcitx5's controller states.
    static constexpr int kClosed = 1;
    static constexpr int kOpen = 2;

protected:
    // `program`: the path of the built program the run starts.
    explicit InputMethodProgramTest(const QString& program = QStringLiteral(NM101_PROGRAM)) : run(program) {}

    // Skips where this machine has no input method to type through; else
    // starts the session and the program on the display.
    void SetUp() override;
    void TearDown() override;
    // What the run needs before its program starts (its data, a window
    // manager); may skip the test.
    virtual void PrepareRun() {}
    virtual InputMethodSession::Sharing StateSharing() const { return InputMethodSession::Sharing::PerWindow; }

    // Starts another program of the test, a run of its own, on the same
    // display and input method as the same user; its log is reported too.
    void StartBeside(ProgramRun& other);
    // The input method's state once it has settled on `expected`, or what
    // it still was after a while.
    int StateWhenSettled(int expected);
    // Types the keys (xdotool's names) with `delayMs` between them.
    bool Keys(const QString& keys, int delayMs = 90);

    XSession x;
    ProgramRun run;
    std::unique_ptr<InputMethodSession> ime;

private:
    // Gives the run to the user and starts its program with the session's
    // environment and the switch's log on.
    void Launch(ProgramRun& r);

    // Hears when the test's first failure comes.
    class FirstFailure;

    std::optional<TestUser> user_;
    std::vector<ProgramRun*> beside_;
    FirstFailure* firstFailure_ = nullptr;
};

// NM101 with two materials in its masters, 1001 and 1002, for the codes
// typed, started with its estimate window focused.
class EstimateInputMethodTest : public InputMethodProgramTest {
public:
    // NM101's detail grid's code column, where each line is begun and the
    // input method is closed, and its name column, where it is open, as the
    // window probe reports the column the grid switched for.
    static constexpr char kCodeColumn[] = "1";
    static constexpr char kNameColumn[] = "2";

protected:
    void PrepareRun() override;
    void SetUp() override;
    // Waits until the detail grid has set the input method for the
    // column, as the window probe reports it. The keys that bring the grid
    // there (Return on the empty grid, Down from a line's end) pass through
    // the input method before the grid sees them: on a busy machine the
    // grid may still be learning the user's state, or still in the column
    // before, when the test's user opens the input method, and the grid's
    // switch for the column, answering the earlier key, would then undo
    // the user's.
    bool GridSwitchedTo(const char* column);

    QString mainWindow;
};

}  // namespace nm::test
