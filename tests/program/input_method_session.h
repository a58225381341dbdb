// A Japanese desktop input method for one program test: a session bus of
// its own and fcitx5 with the mozc engine on the test's X display, run as
// the programs' user with the run's home, configuration and runtime
// folders. The programs under test find it through the environment that
// `ProgramEnvironment` names.
#pragma once

#include "program/test_user.h"
#include "program/x_session.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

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

    // Starts the bus and fcitx5 with a group of the US keyboard and mozc,
    // and waits until its controller answers; false with the reason in
    // `error`.
    bool Start(QString* error);
    // What a program needs to find the session: the bus, Qt's input
    // context for fcitx5.
    QProcessEnvironment ProgramEnvironment() const;

    // fcitx5's state of the input context that last had the focus, as its
    // controller tells it: 0 none, 1 closed, 2 open; -1 when it does not
    // answer.
    int State() const;
    // Waits up to `timeoutMs` for the state.
    bool WaitForState(int state, int timeoutMs) const;
    // What fcitx5 wrote.
    QString Log() const;

private:
    QProcessEnvironment Environment() const;
    bool StartAs(QProcess& process, const QString& program, const QStringList& arguments, const QString& log);
    static void Stop(QProcess& process);
    void StopEngines() const;

    const XSession& x_;
    QString folder_;
    TestUser user_;
    QProcess bus_;
    QProcess fcitx_;
};

}  // namespace nm::test
