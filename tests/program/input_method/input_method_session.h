// A Japanese desktop input method for one program test: a session bus of
// its own and fcitx5 with the mozc engine on the test's X display, run as
// the programs' user with the run's home, configuration and runtime
// folders. The programs under test find it through the environment that
// `ProgramEnvironment` names. dbus-monitor records the bus's whole traffic
// from its start, for the report of a test that failed.
#pragma once

#include "program/test_user.h"
#include "program/x_session.h"

#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace nm::test {

class InputMethodSession {
public:
    // Empty when this machine has what the session needs; else what it
    // lacks.
    static QString Missing();

    // `folder`: the run's folder with home, config, cache, share and
    // runtime in it, owned by `user`.
    InputMethodSession(const XSession& x, const QString& folder, const TestUser& user);
    ~InputMethodSession();
    InputMethodSession(const InputMethodSession&) = delete;
    InputMethodSession& operator=(const InputMethodSession&) = delete;

    // Whether each window of a program keeps a state of its own (fcitx5's
    // default) or one state is shared by all (ShareInputState=All, as many
    // users set it).
    enum class Sharing { PerWindow, All };

    // Starts the bus and fcitx5 with a group of the US keyboard and mozc,
    // and waits until its controller answers; false with the reason in
    // `error`.
    bool Start(QString* error, Sharing sharing = Sharing::PerWindow);
    // What a program needs to find the session: the bus, Qt's input
    // context for fcitx5.
    QProcessEnvironment ProgramEnvironment() const;

    // fcitx5's state of the input context that last had the focus, as its
    // controller tells it: 0 none, 1 closed, 2 open; -1 when it does not
    // answer.
    int State() const;
    // Waits up to `timeoutMs` for the state.
    bool WaitForState(int state, int timeoutMs) const;
    // Whether the state stays `state` for all of the next `forMs` (a switch
    // that comes late would change it); false as soon as it is another.
    bool KeepsState(int state, int forMs) const;
    // Opens or closes the input method as the user does with its key
    // (through the controller, where no field has the focus to take the
    // key); false when it does not answer.
    bool Switch(bool open) const;
    // Marks the test's next step in the bus's traffic (a signal of its
    // own), for the reader of BusTrace.
    void Mark(const QString& step) const;
    // What fcitx5 wrote.
    QString Log() const;
    // The bus's traffic as dbus-monitor recorded it, condensed
    // (CondensedBusTrace), a line a message up to `until`.
    QStringList BusTrace(const QDateTime& until) const;

private:
    QProcessEnvironment Environment() const;
    bool StartAs(QProcess& process, const QString& program, const QStringList& arguments, const QString& log);
    // dbus-send's answer to a method of fcitx5's controller; false when it
    // gave none.
    bool CallController(const char* method, QString* reply) const;
    // Runs dbus-send as the user on the bus; its output, false when it
    // failed.
    bool Send(const QStringList& arguments, QString* output) const;
    static void Stop(QProcess& process);
    void StopEngines() const;

    const XSession& x_;
    QString folder_;
    TestUser user_;
    QProcess bus_;
    QProcess monitor_;
    QProcess fcitx_;
};

}  // namespace nm::test
