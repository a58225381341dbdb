// The user the programs of a program test run as; see test_user.h.
#include "program/test_user.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace nm::test {

namespace {

const char* const kAccount = "nmtestuser";

std::optional<TestUser> Account() {
    const passwd* entry = ::getpwnam(kAccount);
    if (!entry) return std::nullopt;
    return TestUser{entry->pw_uid, entry->pw_gid, true};
}

}  // namespace

std::optional<TestUser> ProgramUser(QString* error) {
    // Not run as root, the programs run as the test's own user, unmarked as switched, so
    // StartAsUser leaves the process alone.
    if (::geteuid() != 0) return TestUser{::getuid(), ::getgid(), false};
    if (auto user = Account()) return user;
    QProcess add;
    add.start(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                          QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                                          QLatin1String(kAccount)});
    // The lookup after useradd, not useradd's own exit status, decides whether an account can be
    // used.
    add.waitForFinished(30000);
    if (auto user = Account()) return user;
    if (error) *error = QStringLiteral("no account %1 could be made: %2")
                            .arg(QLatin1String(kAccount), QString::fromLocal8Bit(add.readAllStandardError()));
    return std::nullopt;
}

void StartAsUser(QProcess& process, const TestUser& user) {
    if (!user.switched) return;
    const uid_t uid = user.uid;
    const gid_t gid = user.gid;
    process.setChildProcessModifier([uid, gid] {
        // The order matters: supplementary groups and the group are dropped while the child is
        // still root, since after setuid it could no longer change them. On any failure the child
        // exits with 126 instead of running the program.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
    });
}

}  // namespace nm::test
