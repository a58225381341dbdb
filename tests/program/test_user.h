// The user the program tests run the programs as. Tests run as root in CI
// containers, and some programs refuse root (mozc, the input method's
// engine); there the programs run as an account of their own, created when
// absent. Run by anyone else, the programs run as that user.
#pragma once

#include <QProcess>
#include <QString>
#include <optional>

namespace nm::test {

struct TestUser {
    uint uid = 0;
    uint gid = 0;
    bool switched = false;  // another user than the test's own
};

// The user; nullopt with the reason in `error` when none can be had.
std::optional<TestUser> ProgramUser(QString* error);
// Has `process` start as the user.
void StartAsUser(QProcess& process, const TestUser& user);

}  // namespace nm::test
