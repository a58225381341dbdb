// One run of the real NM101 (or another of the programs) in a private
// world: its own program folder (the program keeps its ini and alias files
// beside itself, and finds the other programs there), home, config,
// runtime and data folders, so that a run never touches the user's settings
// and runs side by side do not meet. The data folder is laid out and filled
// in-process before the program starts, and what the program saved is read
// back through the file reader afterwards.
#pragma once

#include "program/test_user.h"
#include "program/x_session.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace nm {
class TFrmDbm;
}

namespace nm::test {

// A line of a saved estimate as read back.
struct SavedLine {
    int gyoNo = 0;
    QString code;
    QString name;
    double quantity = 0;
    double price = 0;
    double amount = 0;
    QString rangeFirst, rangeLast;  // fMSu, fGSu as stored
};

struct SavedEstimate {
    std::vector<SavedLine> lines;  // the top level's lines, in order
    double total = 0;              // the header's fKin
};

class ProgramRun {
public:
    // `program`: the path of the built program that the run starts.
    explicit ProgramRun(const QString& program = QStringLiteral(NM101_PROGRAM));
    ~ProgramRun();

    bool Ready() const { return folder_.isValid() && !program_.isEmpty(); }
    QString File(const QString& name) const { return folder_.path() + QLatin1Char('/') + name; }
    QString Folder() const { return folder_.path(); }

    // Runs `fill` on a data module over the run's data folder, made as the
    // program's first start makes it.
    void WithData(const std::function<void(TFrmDbm&)>& fill);
    // Puts another built program into the run's program folder.
    bool AddProgram(const QString& path);
    // Starts the program on the display.
    bool Start(const XSession& x);
    // Starts the programs as another user (the test runs as root, and
    // programs that refuse root, an input method's engine, run beside them),
    // to whom the run's folders are given; call after WithData and before
    // Start.
    void RunAs(const TestUser& user);
    // A variable added to the programs' environment.
    void AddEnvironment(const QString& name, const QString& value) { extraEnvironment_.insert(name, value); }
    // Has the program load the window probe (window_probe_plugin.cpp), which
    // appends what its windows show to `file`; call before Start.
    void ProbeWindows(const QString& file);
    // Runs a program of the run's program folder by name, as a second start
    // would; its exit status, -1 when it crashed or did not end in time.
    int RunOnce(const XSession& x, const QString& name, int timeoutMs);
    // Waits for the program to end; its exit status, -1 when it crashed or
    // did not end within `timeoutMs`.
    int WaitForExit(int timeoutMs);
    // What the program wrote on stderr (sanitizer reports, Qt warnings).
    QString Log() const;
    // Reads an estimate file back.
    SavedEstimate ReadEstimate(const QString& file);

private:
    void UseRunFolders(bool on);
    QProcessEnvironment Environment(const XSession& x) const;

    QTemporaryDir folder_;
    QString program_;
    QString probeFile_;
    QProcessEnvironment extraEnvironment_;
    TestUser user_;
    QProcess process_;
};

}  // namespace nm::test
