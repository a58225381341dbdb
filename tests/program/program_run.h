// One run of the real NM101 (or another of the programs) in a private
// world: its own program folder (the program keeps its ini and alias files
// beside itself, and finds the other programs there), home, config,
// runtime and data folders, so that a run never touches the user's settings
// and runs side by side do not meet. The run's folder lies in the system's
// temporary folder, with the window probe linked into it: the programs may
// run as another user, who cannot enter a build that lies under a folder
// closed to others (a build in root's home). The data folder is laid out and filled
// in-process before the program starts, and what the program saved is read
// back through the file reader afterwards. The program loads the window
// probe (window_probe_plugin.cpp), so that a test waits for what the windows
// show and types into a window only once the program has the focus there.
#pragma once

#include "program/test_user.h"
#include "program/window_report.h"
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

// The estimate program's main window, by its title.
inline constexpr char kEstimateProgramWindow[] = "ネモリア for Windows";
// The titles of the programs' Open and Save As file dialogs.
inline const QString kOpenDialog = QStringLiteral("^(Open|開く)$");
inline const QString kSaveAsDialog = QStringLiteral("^(Save As|名前を付けて保存)$");

// Waits up to `timeoutMs` for a file that a program writes in place (a PDF
// of the print dialog) to be there and stop growing; false when it did not.
bool WaitForWrittenFile(const QString& path, int timeoutMs = 120000);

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
    // Starts the program on the display with the command line arguments.
    bool Start(const XSession& x, const QStringList& arguments = {});
    // Starts the programs as another user (the test runs as root, and
    // programs that refuse root, an input method's engine, run beside them),
    // to whom the run's folders are given; call after WithData and before
    // Start; false when the folders could not be given to the user.
    bool RunAs(const TestUser& user);
    // Why `user` cannot reach the run's folder (a temporary folder under a
    // folder closed to others); empty when the user can.
    QString UnreachableBy(const TestUser& user) const;
    // A variable added to the programs' environment.
    void AddEnvironment(const QString& name, const QString& value) { extraEnvironment_.insert(name, value); }
    // Has the window probe write into `file` instead of the run's
    // "window.txt", and Window() read it from there; call before Start.
    void ProbeWindows(const QString& file);
    // What the window probe reported of the program's windows.
    WindowReport& Window() { return window_; }
    // Gives the window the keyboard focus once no other dialog blocks it and
    // waits until the program reports the focus there, so that keys sent
    // next reach it; false when that did not happen within `timeoutMs`.
    bool Activate(const XSession& x, const QString& window, int timeoutMs = 60000);
    // Waits for a window whose title matches the pattern (as
    // XSession::WaitForWindow) and activates it; its id, empty when it did
    // not come or take the focus within `timeoutMs`.
    QString FocusedWindow(const XSession& x, const QString& titlePattern, int timeoutMs = 60000);
    // Activates the file dialog whose title matches and types `path` into
    // its name field (what stands there replaced), then Return.
    bool TypeFileName(const XSession& x, const QString& dialogPattern, const QString& path);
    // Waits for the program to report an open popup menu (as a click on a
    // menu bar or a menu's key opens); false when none came within
    // `timeoutMs`.
    bool WaitForMenu(int timeoutMs = 30000);
    // Opens a menu by its key ("alt+t"), waits for it and picks the item by
    // its key ("r").
    bool ChooseFromMenu(const XSession& x, const QString& menuKey, const QString& itemKey);
    // Waits up to `timeoutMs` until the program has ended or shows a window
    // whose title matches the pattern (a question it may ask first); that
    // window's id once it has the focus, empty when the program ended first
    // or neither came.
    QString WindowBeforeExit(const XSession& x, const QString& titlePattern, int timeoutMs = 120000);
    // Waits until the probe reports the named control (a button, a combo
    // box, a list or grid, the tool button of an action) shown; false when
    // it is not within the time.
    bool WaitForShown(const QString& name, int timeoutMs = 30000);
    // Clicks the named control (a button, a combo box, the tool button of an
    // action) of `window`, once the probe has reported where it lies.
    bool Click(const XSession& x, const QString& window, const QString& name, int timeoutMs = 30000);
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
    QProcessEnvironment extraEnvironment_;
    TestUser user_;
    QString probeFile_;
    WindowReport window_;
    QProcess process_;
    bool ended_ = false;  // a wait has seen the program end
};

}  // namespace nm::test
