// One private run of NM101; see program_run.h.
#include "program/program_run.h"

#include "app/data_module.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "platform/app_paths.h"
#include "platform/db/table.h"
#include "platform/settings/registry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace nm::test {

namespace {

// The run's data subfolder: UseRunFolders points this test process at it, and Environment points
// the started programs at it, so data made by WithData is the data the program opens.
const char* const kDataFolder = "data";

// A hard link of `from` at `to`, or a copy where no link can be made (the
// temporary folder on another file system than the build).
bool LinkOrCopy(const QString& from, const QString& to) {
    // The error_code overloads report failure without throwing. A failed link falls back to a
    // copy, and the result reflects only the last attempt. Both calls fail when `to` already
    // exists.
    std::error_code ec;
    std::filesystem::create_hard_link(from.toStdString(), to.toStdString(), ec);
    if (ec) std::filesystem::copy_file(from.toStdString(), to.toStdString(), ec);
    return !ec;
}

// The first folder above `path` that `user` may not pass through; empty
// when there is none.
QString ClosedFolderAbove(const QString& path, const TestUser& user) {
    // The walk starts at the parent of `path`, so `path` itself is not checked. A folder that
    // cannot be stat'ed counts as closed.
    QDir dir(path);
    while (dir.cdUp()) {
        struct stat info {};
        if (::stat(QFile::encodeName(dir.path()).constData(), &info) != 0) return dir.path();
        // The permission class is chosen the way the kernel does: owner bits when the uid matches,
        // else group bits when the primary gid matches, else other. For example, a folder with
        // mode 0750 owned by root:root, checked for uid 1000 and gid 1000, needs S_IXOTH, which is
        // unset, so that folder is returned.
        const mode_t search = info.st_uid == user.uid   ? S_IXUSR
                              : info.st_gid == user.gid ? S_IXGRP
                                                        : S_IXOTH;
        if (!(info.st_mode & search)) return dir.path();
        // The root has just been checked. Stop here, whatever cdUp would do next.
        if (dir.isRoot()) break;
    }
    return {};
}

}  // namespace

// Polls every 200 ms. A missing or empty file reads as size 0 and resets the count. Sizes
// 0,100,100,100,100,100,100 reach same == 5 on the seventh look, after five unchanged repeats.
// Returns false when the deadline passes first.
bool WaitForWrittenFile(const QString& path, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    qint64 last = -1;
    int same = 0;
    while (!deadline.hasExpired()) {
        const qint64 size = QFileInfo(path).size();
        same = size > 0 && size == last ? same + 1 : 0;
        // Unchanged over a second of looks.
        if (same >= 5) return true;
        last = size;
        QThread::msleep(200);
    }
    return false;
}

// If the temporary folder or a probe link cannot be made, construction stops early with program_
// left empty, so a later Start fails rather than running without the probe.
ProgramRun::ProgramRun(const QString& program)
    : folder_(QDir::tempPath() + QStringLiteral("/program-run-XXXXXX")),
      probeFile_(File(QStringLiteral("window.txt"))),
      window_(probeFile_) {
    if (!folder_.isValid()) return;
    for (const char* sub : {"bin", "home", "config", "cache", "share", "runtime", "plugins/generic", kDataFolder})
        QDir().mkpath(File(QLatin1String(sub)));
    // Owner-only access (0700) for the folder given as XDG_RUNTIME_DIR.
    QFile::setPermissions(File(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Every probe plugin goes under plugins/generic, the place where QT_PLUGIN_PATH, set in
    // Environment, makes Qt look for generic plugins.
    const QDir probes(QStringLiteral(WINDOW_PROBE_PLUGINS "/generic"));
    for (const QString& probe : probes.entryList(QDir::Files))
        if (!LinkOrCopy(probes.filePath(probe), File(QStringLiteral("plugins/generic/") + probe))) return;
    if (AddProgram(program)) program_ = File(QStringLiteral("bin/") + QFileInfo(program).fileName());
}

bool ProgramRun::AddProgram(const QString& path) {
    // The program keeps its ini and alias files beside itself: a link of its
    // own in the run's program folder.
    return LinkOrCopy(path, File(QStringLiteral("bin/") + QFileInfo(path).fileName()));
}

// Only a program still running is killed, and the kill is waited for so the process does not
// outlive the run.
ProgramRun::~ProgramRun() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
}

// Points this process's program folder, registry and data folder where the
// program will find them.
void ProgramRun::UseRunFolders(bool on) {
    // Turning the folders off passes empty paths and removes NM_DATA_DIR. WithData always pairs an
    // on with an off.
    SetProgramDirForTesting(on ? File(QStringLiteral("bin")) : QString());
    Registry::SetStorePathForTesting(on ? File(QStringLiteral("config/Nemoria/registry.conf")) : QString());
    if (on)
        qputenv("NM_DATA_DIR", File(QLatin1String(kDataFolder)).toUtf8());
    else
        qunsetenv("NM_DATA_DIR");
}

// The data is made inside this test process, under the run's folders, before or between program
// starts. Restore switches the folders back even when Create throws or `fill` throws.
void ProgramRun::WithData(const std::function<void(TFrmDbm&)>& fill) {
    UseRunFolders(true);
    struct Restore {
        ProgramRun& run;
        ~Restore() { run.UseRunFolders(false); }
    } restore{*this};
    TFrmDbm dbm;
    if (dbm.Create() != 0) throw std::runtime_error("the data folder could not be made");
    fill(dbm);
    dbm.Destroy();
}

QProcessEnvironment ProgramRun::Environment(const XSession& x) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These are removed so the platform or desktop of the session running the tests cannot steer
    // the program away from the virtual X server.
    for (const char* name : {"QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "SESSION_MANAGER", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("DISPLAY"), x.Display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), File(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), File(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), File(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), File(QStringLiteral("share")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), File(QStringLiteral("runtime")));
    env.insert(QStringLiteral("NM_DATA_DIR"), File(QLatin1String(kDataFolder)));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Extra variables override the defaults above but not the two plugin variables that follow, so
    // the window probe is always loaded.
    env.insert(extraEnvironment_);
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), File(QStringLiteral("plugins")));
    // The generic plugin's key, then its argument after the colon: the file the probe writes and
    // the WindowReport reads.
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("nmwindowprobe:") + probeFile_);
    return env;
}

// Affects only programs started after this call, since Environment reads probeFile_.
void ProgramRun::ProbeWindows(const QString& file) {
    probeFile_ = file;
    window_ = WindowReport(file);
}

// Each round waits for the window to be unblocked using all remaining time, focuses it, then
// allows up to 3 s for the probe to report it active. Failing that, it tries again until the
// deadline passes.
bool ProgramRun::Activate(const XSession& x, const QString& window, int timeoutMs) {
    const auto focused = [&] { return window_.Active(window); };
    const QDeadlineTimer deadline(timeoutMs);
    // A focus given while the program is still busy, or while a dialog it
    // is closing blocks the window, does not take: given once no dialog
    // blocks the window, and again until it holds. (Given while blocked, it
    // would leave the window without the program's focus, and shortcuts
    // would go nowhere.)
    while (!deadline.hasExpired()) {
        if (!window_.WaitFor([&] { return !window_.Blocked(window); }, int(deadline.remainingTime()))) return false;
        if (!x.Focus(window)) return false;
        if (window_.WaitFor(focused, int(std::min<qint64>(3000, deadline.remainingTime())))) return true;
    }
    return false;
}

// A single deadline covers both the search for the window and its activation. Returns empty if
// either fails.
QString ProgramRun::FocusedWindow(const XSession& x, const QString& titlePattern, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QString window = x.WaitForWindow(titlePattern, timeoutMs);
    return !window.isEmpty() && Activate(x, window, int(deadline.remainingTime())) ? window : QString();
}

bool ProgramRun::TypeFileName(const XSession& x, const QString& dialogPattern, const QString& path) {
    // Ctrl+A selects whatever the field already holds so the typed path replaces it. Return
    // accepts the dialog.
    return !FocusedWindow(x, dialogPattern).isEmpty() &&
           x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(path).Keys(QStringLiteral("Return")).Arguments());
}

bool ProgramRun::WaitForMenu(int timeoutMs) {
    return window_.WaitFor([&] { return window_.PopupOpen(); }, timeoutMs);
}

// Waiting for the popup between the two keys makes the item key reach the open menu instead of the
// window.
bool ProgramRun::ChooseFromMenu(const XSession& x, const QString& menuKey, const QString& itemKey) {
    return x.Xdo(KeyScript(50).Keys(menuKey).Arguments()) && WaitForMenu() &&
           x.Xdo(KeyScript(50).Keys(itemKey).Arguments());
}

// Returns empty if the program ends before a matching window shows, or if the time runs out.
QString ProgramRun::WindowBeforeExit(const XSession& x, const QString& titlePattern, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const bool came = WaitUntil([&] {
        // ended_ is latched here so WaitForExit does not wait again on a finished process.
        ended_ = ended_ || process_.state() == QProcess::NotRunning || process_.waitForFinished(0);
        return ended_ || x.VisibleWindows(titlePattern) > 0;
    }, timeoutMs);
    if (!came || ended_) return {};
    // At least 1 ms is passed on, so activation gets a positive timeout even when the deadline is
    // spent.
    return FocusedWindow(x, titlePattern, int(std::max<qint64>(1, deadline.remainingTime())));
}

bool ProgramRun::WaitForShown(const QString& name, int timeoutMs) {
    return window_.WaitFor([&] { return window_.Place(name).has_value(); }, timeoutMs);
}

// For a place at x 100, y 40, 200 wide and 20 high, the click lands at (100 + 10, 49).
bool ProgramRun::Click(const XSession& x, const QString& window, const QString& name, int timeoutMs) {
    std::optional<QRect> place;
    if (!window_.WaitFor([&] { return (place = window_.Place(name)).has_value(); }, timeoutMs)) return false;
    // Near the left end: a check box or radio button is pressed on its box
    // or its text only, not on the rest of its width.
    const QPoint at(place->left() + std::min(place->width(), place->height()) / 2, place->center().y());
    return x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                  QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Returns the reason the switched user cannot reach the run's folder, or empty when the user is
// not switched or can reach it.
QString ProgramRun::UnreachableBy(const TestUser& user) const {
    if (!user.switched) return {};
    const QString closed = ClosedFolderAbove(folder_.path(), user);
    if (closed.isEmpty()) return {};
    return QStringLiteral("the programs' user cannot pass %1 to reach the run's folder %2").arg(closed, folder_.path());
}

// The user is stored even when not switched, because Start and RunOnce hand it to StartAsUser.
bool ProgramRun::RunAs(const TestUser& user) {
    user_ = user;
    if (!user.switched) return true;
    std::error_code ec;
    const std::filesystem::path root(folder_.path().toStdString());
    if (::chown(root.c_str(), user.uid, user.gid) != 0) return false;
    // The programs and the probe linked from the build stay the build's.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec))
        if (entry.is_directory() || std::filesystem::hard_link_count(entry.path(), ec) == 1)
            if (::lchown(entry.path().c_str(), user.uid, user.gid) != 0) return false;
    // Any error from the directory walk or from a link count also makes the call fail.
    return !ec;
}

// stdout is discarded and stderr goes to program.log, the file Log reads. ended_ is reset for the
// new process.
bool ProgramRun::Start(const XSession& x, const QStringList& arguments) {
    ended_ = false;
    StartAsUser(process_, user_);
    process_.setProcessEnvironment(Environment(x));
    process_.setWorkingDirectory(File(QStringLiteral("home")));
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(File(QStringLiteral("program.log")));
    process_.start(program_, arguments);
    return process_.waitForStarted(10000);
}

// Runs bin/`name` to its end under the same user and environment, logging to `name`.log. A timeout
// kills it and returns -1; a crash also returns -1.
int ProgramRun::RunOnce(const XSession& x, const QString& name, int timeoutMs) {
    QProcess other;
    StartAsUser(other, user_);
    other.setProcessEnvironment(Environment(x));
    other.setWorkingDirectory(File(QStringLiteral("home")));
    other.setStandardOutputFile(QProcess::nullDevice());
    other.setStandardErrorFile(File(name + QStringLiteral(".log")));
    other.start(File(QStringLiteral("bin/") + name), {});
    if (!other.waitForStarted(10000) || !other.waitForFinished(timeoutMs)) {
        other.kill();
        other.waitForFinished(10000);
        return -1;
    }
    return other.exitStatus() == QProcess::NormalExit ? other.exitCode() : -1;
}

int ProgramRun::WaitForExit(int timeoutMs) {
    // A process already seen to end is not waited for again: Qt's wait
    // fails on it.
    if (!ended_ && !process_.waitForFinished(timeoutMs)) return -1;
    ended_ = true;
    // A crash returns -1, the same as a timeout.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// Empty when the program has written no log yet.
QString ProgramRun::Log() const {
    QFile log(File(QStringLiteral("program.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// The file is loaded under the key READBACK into the run's data tables. They are passed to the
// reader in the order its targets expect.
SavedEstimate ProgramRun::ReadEstimate(const QString& file) {
    SavedEstimate saved;
    WithData([&](TFrmDbm& dbm) {
        const QString key = QStringLiteral("READBACK");
        db::Table header(dbm.DbIni, QStringLiteral("M10KENMEI.DB")), lines(dbm.DbIni, QStringLiteral("M9MEISAI.DB")),
            items(dbm.DbIni, QStringLiteral("M10KBN.DB")), log(dbm.DbIni, QStringLiteral("M10MisLog.db")),
            grid(dbm.DbIni, QStringLiteral("M7Grid.DB")), memo(dbm.DbIni, QStringLiteral("M9memo.db")),
            names(dbm.DbIni, QStringLiteral("M10RepName.DB"));
        for (db::Table* t : {&header, &lines, &items, &log, &grid, &memo, &names}) t->Open();
        nm8::LoadMisFile8(file, key, {header, lines, items, log, grid, memo, names});
        if (header.FindKey({key})) saved.total = header.FieldByName("fKin").AsString().toDouble();
        // Only rows whose key is READBACK with 0 as the second key part are read back.
        lines.SetRange({key, 0}, {key, 0});
        for (lines.First(); !lines.Eof(); lines.Next()) {
            SavedLine l;
            l.gyoNo = lines.FieldByName("fGyoNo").AsInteger();
            l.code = lines.FieldByName("fHinCD").AsString().trimmed();
            l.name = lines.FieldByName("fMei").AsString().trimmed();
            l.rangeFirst = lines.FieldByName("fMSu").AsString();
            l.rangeLast = lines.FieldByName("fGSu").AsString();
            // The quantity is the numeric value of the fMSu text, the same text kept as
            // rangeFirst.
            l.quantity = l.rangeFirst.toDouble();
            l.price = lines.FieldByName("fMTan").AsString().toDouble();
            l.amount = lines.FieldByName("fKin").AsString().toDouble();
            saved.lines.push_back(l);
        }
    });
    return saved;
}

}  // namespace nm::test
