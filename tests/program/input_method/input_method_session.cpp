// fcitx5 with mozc on its own session bus for a program test; see
// input_method_session.h.
#include "program/input_method/input_method_session.h"

#include "program/input_method/bus_trace.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <unistd.h>
#include <vector>

namespace nm::test {

namespace {

// One group: the US keyboard (the input method closed) and mozc (open).
const char* const kProfile =
    "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n"
    "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
    "[Groups/0/Items/1]\nName=mozc\nLayout=\n\n"
    "[GroupOrder]\n0=Default\n";
// Where dbus-monitor writes the bus's traffic, in the run's folder.
const char* const kBusTrace = "/dbus-monitor.txt";
// fcitx5's settings when one state is shared by all windows.
const char* const kSharedState = "[Behavior]\nShareInputState=All\n";

}  // namespace

// Checks each need in turn and returns the first one lacking, so a machine short of several
// reports only one: the four helper programs on PATH, then mozc's fcitx5 addon file, then Qt's
// fcitx5 input context plugin; an empty string means every check passed.
QString InputMethodSession::Missing() {
    for (const char* program : {"fcitx5", "dbus-daemon", "dbus-send", "dbus-monitor"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(program));
    if (!QFileInfo::exists(QStringLiteral("/usr/share/fcitx5/addon/mozc.conf")))
        return QStringLiteral("fcitx5-mozc is not installed");
    // The plugin is looked for under the plugin folder of the Qt library the test itself runs on,
    // so a plugin built for another Qt install does not count.
    const QString frontend = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             QStringLiteral("/platforminputcontexts/libfcitx5platforminputcontextplugin.so");
    if (!QFileInfo::exists(frontend)) return QStringLiteral("fcitx5-frontend-qt6 is not installed");
    return {};
}

InputMethodSession::InputMethodSession(const XSession& x, const QString& folder, const TestUser& user)
    : x_(x), folder_(folder), user_(user) {}

// fcitx5 is stopped before the engines it started are hunted down, and dbus-monitor before the bus
// it listens to, which goes last.
InputMethodSession::~InputMethodSession() {
    Stop(fcitx_);
    StopEngines();
    Stop(monitor_);
    Stop(bus_);
}

// The engine fcitx5 started (mozc_server) leaves its parent and outlives it:
// the processes whose home is the run's are ended, each by its id.
void InputMethodSession::StopEngines() const {
    // The exact entry "HOME=<folder>/home" as it stands in /proc/<pid>/environ; it must match a
    // whole NUL-separated entry, so a process whose HOME is only below the run's home is not
    // taken.
    const QByteArray home = "HOME=" + QFile::encodeName(folder_ + QStringLiteral("/home"));
    std::vector<pid_t> ours;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        // The test's own process is skipped even when its HOME matches.
        if (!number || pid == ::getpid()) continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        // A process whose environ cannot be read, such as one of another user or one already gone,
        // is passed over.
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(home)) ours.push_back(pid);
    }
    // Only SIGTERM is sent; nothing stronger follows for a process that ignores it.
    for (const pid_t pid : ours) ::kill(pid, SIGTERM);
    // Gone, or ended and waiting for a parent that does not reap it.
    auto running = [](pid_t pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A stat file that cannot be read means the process is gone; one that shows state Z after
        // the command name is ended and counts as not running.
        return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
    };
    // One 10 s deadline for all the processes together, not one each; any still running when it
    // expires is left as it is.
    const QDeadlineTimer deadline(10000);
    for (const pid_t pid : ours)
        while (running(pid) && !deadline.hasExpired()) QThread::msleep(50);
}

// Up to 10 s for a polite end, then a kill and up to 5 s more: at most about 15 s a process.
void InputMethodSession::Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QProcessEnvironment InputMethodSession::Environment() const {
    // Starts empty rather than from the test's own environment: only PATH is carried over, so the
    // helpers see the run's folders and nothing of the test's user.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("DISPLAY"), x_.Display());
    env.insert(QStringLiteral("HOME"), folder_ + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_ + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder_ + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder_ + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_ + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The programs' entries are added last, so the helpers and the programs under test reach the
    // same bus.
    env.insert(ProgramEnvironment());
    return env;
}

QProcessEnvironment InputMethodSession::ProgramEnvironment() const {
    QProcessEnvironment env;
    // Must name the same socket that Start gives dbus-daemon with --address.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + folder_ + QStringLiteral("/runtime/bus"));
    env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("fcitx"));
    env.insert(QStringLiteral("XMODIFIERS"), QStringLiteral("@im=fcitx"));
    return env;
}

bool InputMethodSession::StartAs(QProcess& process, const QString& program, const QStringList& arguments,
                                 const QString& log) {
    StartAsUser(process, user_);
    process.setProcessEnvironment(Environment());
    process.setWorkingDirectory(folder_ + QStringLiteral("/home"));
    // Standard output truncates the log and standard error appends to the same file, so both land
    // in one file of this start.
    process.setStandardOutputFile(log);
    process.setStandardErrorFile(log, QIODevice::Append);
    process.start(program, arguments);
    // Only waits for the process to exist; whether it is ready is checked by the caller.
    return process.waitForStarted(10000);
}

// Order matters: the bus must be up before the monitor connects, the monitor must be listening
// before fcitx5 starts so its traffic is recorded, and the profile must be on disk before fcitx5
// reads it. A failure returns at once and leaves what was already started running, for the
// destructor to stop.
bool InputMethodSession::Start(QString* error, Sharing sharing) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QString bus = folder_ + QStringLiteral("/runtime/bus");
    if (!StartAs(bus_, QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                  QStringLiteral("--address=unix:path=") + bus},
                 folder_ + QStringLiteral("/dbus.log")))
        return fail(QStringLiteral("dbus-daemon did not start"));
    const QDeadlineTimer busUp(30000);
    // Also stops waiting as soon as dbus-daemon has exited.
    while (!QFileInfo::exists(bus) && !busUp.hasExpired() && bus_.state() == QProcess::Running)
        QThread::msleep(50);
    if (!QFileInfo::exists(bus)) return fail(QStringLiteral("the session bus did not come up"));
    if (!StartAs(monitor_, QStringLiteral("dbus-monitor"), {QStringLiteral("--session")},
                 folder_ + QLatin1String(kBusTrace)))
        return fail(QStringLiteral("dbus-monitor did not start"));
    // Listening once it has written of its own connection: the traffic
    // from here on is all recorded.
    const auto listening = [trace = folder_ + QLatin1String(kBusTrace)] {
        // The monitor writes of its own connection first, so a non-empty trace file is taken as
        // the sign it listens.
        return QFileInfo(trace).size() > 0;
    };
    const QDeadlineTimer monitorUp(30000);
    while (!listening() && !monitorUp.hasExpired() && monitor_.state() == QProcess::Running) QThread::msleep(50);
    if (!listening()) return fail(QStringLiteral("dbus-monitor did not listen"));

    const QString config = folder_ + QStringLiteral("/config/fcitx5");
    QDir().mkpath(config);
    QFile profile(config + QStringLiteral("/profile"));
    if (!profile.open(QIODevice::WriteOnly) || profile.write(kProfile) < 0) return fail(QStringLiteral("no profile"));
    profile.close();
    // The folders and files this process made under config are listed so they can be handed to the
    // user; the settings QFile closes at the end of its block, before the chown and before fcitx5
    // reads it.
    QStringList owned = {folder_ + QStringLiteral("/config"), config, profile.fileName()};
    if (sharing == Sharing::All) {
        QFile settings(config + QStringLiteral("/config"));
        if (!settings.open(QIODevice::WriteOnly) || settings.write(kSharedState) < 0)
            return fail(QStringLiteral("no settings"));
        owned << settings.fileName();
    }
    if (user_.switched) {
        for (const QString& path : owned)
            if (::chown(QFile::encodeName(path).constData(), user_.uid, user_.gid) != 0)
                return fail(QStringLiteral("%1 could not be given to the user").arg(path));
    }
    if (!StartAs(fcitx_, QStringLiteral("fcitx5"), {QStringLiteral("--replace")},
                 folder_ + QStringLiteral("/fcitx5.log")))
        return fail(QStringLiteral("fcitx5 did not start"));
    const QDeadlineTimer up(60000);
    // State() gives -1 until the controller answers; the wait ends early if fcitx5 exits, and the
    // reason then carries the tail of its log.
    while (State() < 0) {
        if (up.hasExpired() || fcitx_.state() != QProcess::Running)
            return fail(QStringLiteral("fcitx5 did not answer on its bus: ") + Log());
        QThread::msleep(100);
    }
    return true;
}

bool InputMethodSession::Send(const QStringList& arguments, QString* output) const {
    QProcess send;
    StartAsUser(send, user_);
    send.setProcessEnvironment(Environment());
    send.start(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--session")} + arguments);
    // Success needs dbus-send to finish within 10 s, exit normally and return 0; the output is
    // read only then.
    if (!send.waitForFinished(10000) || send.exitStatus() != QProcess::NormalExit || send.exitCode() != 0)
        return false;
    if (output) *output = QString::fromUtf8(send.readAllStandardOutput());
    return true;
}

bool InputMethodSession::CallController(const char* method, QString* reply) const {
    // dbus-send's own reply timeout of 2 s lies well within Send's 10 s wait.
    return Send({QStringLiteral("--print-reply=literal"), QStringLiteral("--reply-timeout=2000"),
                 QStringLiteral("--dest=org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                 QStringLiteral("org.fcitx.Fcitx.Controller1.") + QLatin1String(method)},
                reply);
}

void InputMethodSession::Mark(const QString& step) const {
    // The step travels as the signal's one string argument, so it lands in the recorded traffic
    // between the messages sent before and after it; whether it was sent is not checked.
    Send({QStringLiteral("--type=signal"), QLatin1String(kStepPath),
          QLatin1String(kStepInterface) + QStringLiteral(".") + QLatin1String(kStepMember),
          QStringLiteral("string:") + step},
         nullptr);
}

int InputMethodSession::State() const {
    QString reply;
    if (!CallController("State", &reply)) return -1;
    // "   int32 2"
    bool number = false;
    // For the reply "   int32 2", simplified gives "int32 2", its last space-separated part is
    // "2", and the state is 2; a reply without a number gives -1, as no answer does.
    const int state = reply.simplified().section(QLatin1Char(' '), -1).toInt(&number);
    return number ? state : -1;
}

// True means only that the controller answered; the new state has to be read with State.
bool InputMethodSession::Switch(bool open) const { return CallController(open ? "Activate" : "Deactivate", nullptr); }

bool InputMethodSession::WaitForState(int state, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    // A do-while, so the state is read at least once even with a timeout of 0; each read starts a
    // dbus-send, so reads come more slowly than every 50 ms.
    do {
        if (State() == state) return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

bool InputMethodSession::KeepsState(int state, int forMs) const {
    const QDeadlineTimer deadline(forMs);
    do {
        // No answer reads as -1 and so counts as another state, ending the wait with false.
        if (State() != state) return false;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return true;
}

QStringList InputMethodSession::BusTrace(const QDateTime& until) const {
    QFile trace(folder_ + QLatin1String(kBusTrace));
    // A missing or unreadable trace file gives an empty list.
    return trace.open(QIODevice::ReadOnly) ? CondensedBusTrace(trace.readAll(), until) : QStringList();
}

QString InputMethodSession::Log() const {
    QFile log(folder_ + QStringLiteral("/fcitx5.log"));
    // Only the last 4000 bytes, so a failure message carries the latest of fcitx5's lines and
    // stays short.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(4000)) : QString();
}

}  // namespace nm::test
