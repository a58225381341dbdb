// The input-method program tests' fixture; see input_method_program_test.h.
#include "program/input_method/input_method_program_test.h"

#include "app/data_module.h"
#include "support/estimate_files.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <iostream>
#include <memory>

namespace nm::test {

namespace {

// The switch's log category; each line stamped with the time, to be read
// beside the bus's traffic.
const char* const kSwitchCategory = "nm.inputmethod";
// The time comes first on every line, so TearDown can read it as the first space-separated field.
const char* const kLogPattern = "%{time hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}";
// How much of each the report of a failed test shows: what came up to this
// long after the first failure, the last lines of it.
constexpr int kAfterFailureMs = 3000;
constexpr int kSwitchLines = 200;
constexpr int kOtherLines = 40;
constexpr int kBusLines = 300;

QString LastLines(const QStringList& lines, int count) {
    // With 250 lines and a count of 200, the lines from index 50 on are kept; with fewer lines
    // than the count, all of them.
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(QLatin1Char('\n'));
}

void Section(const QString& title, const QString& text) {
    std::cout << "---- " << title.toStdString() << " ----\n"
              << (text.isEmpty() ? std::string("(nothing)") : text.toStdString()) << "\n";
}

}  // namespace

// Records the moment of the first failed assertion; later failures leave it unchanged, and
// TearDown cuts the logs off shortly after it.
class InputMethodProgramTest::FirstFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.failed() && !at.isValid()) at = QDateTime::currentDateTime();
    }
    QDateTime at;
};

void InputMethodProgramTest::SetUp() {
    // Appended before any skip or assertion, so TearDown always has a listener to release; Google
    // Test owns it while it stays appended.
    firstFailure_ = new FirstFailure;
    ::testing::UnitTest::GetInstance()->listeners().Append(firstFailure_);
    if (const QString missing = InputMethodSession::Missing(); !missing.isEmpty())
        GTEST_SKIP() << "no input method to type through: " << missing.toStdString();
    ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
    ASSERT_TRUE(run.Ready());
    // Subclasses seed data or start a window manager here, and may skip before the programs' user
    // and the input method are set up.
    PrepareRun();
    if (IsSkipped() || HasFatalFailure()) return;
    QString error;
    user_ = ProgramUser(&error);
    ASSERT_TRUE(user_) << error.toStdString();
    if (const QString unreachable = run.UnreachableBy(*user_); !unreachable.isEmpty())
        GTEST_SKIP() << unreachable.toStdString();
    ASSERT_TRUE(run.RunAs(*user_)) << "the run's folders could not be given to the programs' user";
    // Created after RunAs; StartBeside asserts that both the session and the user exist, so it
    // works only after SetUp has got this far.
    ime = std::make_unique<InputMethodSession>(x, run.Folder(), *user_);
    ASSERT_TRUE(ime->Start(&error, StateSharing())) << error.toStdString();
    Launch(run);
}

void InputMethodProgramTest::Launch(ProgramRun& r) {
    const QProcessEnvironment env = ime->ProgramEnvironment();
    // Each program gets the input method's environment, debug output for the switch category, and
    // the time-stamped pattern that TearDown parses.
    for (const QString& name : env.keys()) r.AddEnvironment(name, env.value(name));
    r.AddEnvironment(QStringLiteral("QT_LOGGING_RULES"),
                     QLatin1String(kSwitchCategory) + QStringLiteral(".debug=true"));
    r.AddEnvironment(QStringLiteral("QT_MESSAGE_PATTERN"), QLatin1String(kLogPattern));
    ASSERT_TRUE(r.Start(x));
}

void InputMethodProgramTest::StartBeside(ProgramRun& other) {
    ASSERT_TRUE(ime && user_) << "the input method's session has not started";
    ASSERT_TRUE(other.Ready());
    ASSERT_TRUE(other.RunAs(*user_)) << "the run's folders could not be given to the programs' user";
    beside_.push_back(&other);
    Launch(other);
}

int InputMethodProgramTest::StateWhenSettled(int expected) {
    // The wait's result is ignored: the state is read either way, so the caller's EXPECT_EQ shows
    // the state actually reached after up to 15 s.
    ime->WaitForState(expected, 15000);
    return ime->State();
}

bool InputMethodProgramTest::Keys(const QString& keys, int delayMs) {
    return x.Xdo(KeyScript(delayMs).Keys(keys).Arguments());
}

// True once the last input-method column reported for DBGrd1 is `column`, waiting up to 30 s.
bool EstimateInputMethodTest::GridSwitchedTo(const char* column) {
    return run.Window().WaitFor(
        [&] {
            const QStringList& columns =
                run.Window().Texts(QStringLiteral("DBGrd1"), WindowReport::Kind::InputMethodColumn);
            return !columns.isEmpty() && columns.last() == QLatin1String(column);
        },
        30000);
}

void EstimateInputMethodTest::PrepareRun() {
    run.WithData([](TFrmDbm& dbm) {
        // Seeds one product type and the items 1001 and 1002 before the program starts, so a code
        // typed in the grid finds its item.
        AppendRow(dbm.DbHin, QStringLiteral("M9HIMST.DB"),
                  {{"fCD", 1}, {"fHinsyu", 0}, {"fMei", QStringLiteral("資材")}});
        for (int code : {1001, 1002})
            AppendRow(dbm.DbHin, QStringLiteral("M9HINMEI.DB"),
                      {{"fCD", code},
                       {"fMei", QStringLiteral("品%1").arg(code)},
                       {"fTani", QStringLiteral("m")},
                       {"fTanka", 500},
                       {"fGenka", 400}});
    });
}

void EstimateInputMethodTest::SetUp() {
    InputMethodProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    mainWindow = run.FocusedWindow(x, QString::fromUtf8(kEstimateProgramWindow), 120000);
    ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
}

// The switch's decisions, the rest of the programs' logs and the bus's
// traffic, of a test that failed.
void InputMethodProgramTest::TearDown() {
    // Released before the early return, so the listener is deleted after every test, passed or
    // failed.
    const std::unique_ptr<FirstFailure> failure(
        static_cast<FirstFailure*>(::testing::UnitTest::GetInstance()->listeners().Release(firstFailure_)));
    if (!HasFailure()) return;
    // Logs are cut 3000 ms after the first failure; when no moment was recorded, they are shown to
    // the end.
    const QDateTime until = failure->at.isValid() ? failure->at.addMSecs(kAfterFailureMs) : QDateTime();
    const QString shown = until.isValid() ? QStringLiteral("up to %1 (%2 ms after the first failure)")
                                                .arg(until.toString(QStringLiteral("hh:mm:ss.zzz")))
                                                .arg(kAfterFailureMs)
                                          : QStringLiteral("to the end");
    const QString prefix = QLatin1String(kSwitchCategory) + QStringLiteral(": ");
    QStringList decisions, others;
    for (const QString& line : run.Log().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "<hh:mm:ss.zzz> <category>: <message>"
        const QTime time = QTime::fromString(line.section(QLatin1Char(' '), 0, 0), QStringLiteral("hh:mm:ss.zzz"));
        if (until.isValid() && time.isValid() && time > until.time()) continue;
        (line.contains(prefix) ? decisions : others) << line;
    }
    Section(QStringLiteral("the input-method switch's log (%1), %2, last %3 lines")
                .arg(prefix.trimmed(), shown)
                .arg(kSwitchLines),
            LastLines(decisions, kSwitchLines));
    Section(QStringLiteral("the rest of the program's log, %1, last %2 lines").arg(shown).arg(kOtherLines),
            LastLines(others, kOtherLines));
    // The logs of programs started beside this one are not cut by time.
    for (ProgramRun* other : beside_)
        Section(QStringLiteral("the log of a program beside it, last %1 lines").arg(kOtherLines),
                LastLines(other->Log().split(QLatin1Char('\n'), Qt::SkipEmptyParts), kOtherLines));
    // The session is absent when SetUp skipped or failed before creating it, so there is no bus
    // trace to show.
    if (ime)
        Section(QStringLiteral("the bus's traffic (dbus-monitor), %1, last %2 messages; \"test:\" the test's own "
                               "questions, \"#####\" its steps")
                    .arg(shown)
                    .arg(kBusLines),
                LastLines(ime->BusTrace(until), kBusLines));
    std::cout.flush();
}

}  // namespace nm::test
