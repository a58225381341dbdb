// A stand-in for the desktop's opener program (platform/desktop_open.h),
// first on PATH while it lives: a script that writes down the arguments it
// was given, one a line, and then ends as told ("exit 0", "exit 1",
// "kill -KILL $$"). Without an ending no opener is on PATH at all.
#pragma once

#include "platform/desktop_open.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

namespace nm::test {

class OpenerStub {
public:
    explicit OpenerStub(const char* ending) : oldPath_(qgetenv("PATH")) {
        const QString script = dir_.file(QLatin1String(kDesktopOpener));
        if (ending) {
            dir_.write(QLatin1String(kDesktopOpener),
                       QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n%2\n")
                           .arg(dir_.file(QStringLiteral("arguments")), QLatin1String(ending))
                           .toUtf8());
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Without an ending the folder alone: the real opener is not found.
        qputenv("PATH", (ending ? dir_.path() + QLatin1Char(':') + QString::fromLocal8Bit(oldPath_) : dir_.path())
                            .toLocal8Bit());
    }
    ~OpenerStub() { qputenv("PATH", oldPath_); }
    OpenerStub(const OpenerStub&) = delete;
    OpenerStub& operator=(const OpenerStub&) = delete;

    // The arguments of its last run; none when it did not run.
    QStringList Arguments() const {
        const QString text = QString::fromUtf8(dir_.read(QStringLiteral("arguments")));
        return text.isEmpty() ? QStringList() : text.chopped(1).split(QLatin1Char('\n'));
    }

    // Lets the event loop run until every opener started has ended; false
    // when one still runs after `timeoutMs`.
    static bool WaitForOpeners(int timeoutMs = 30000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (DesktopOpenersRunning() > 0) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
        return true;
    }

private:
    ScratchDir dir_;
    QByteArray oldPath_;
};

}  // namespace nm::test
