// Handing addresses, documents and programs to the desktop; see desktop_open.h.
#include "platform/desktop_open.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace nm {

namespace {

// SetUrlOpener can replace this opener. When it is set, OpenUrlOnDesktop calls it instead of
// starting a process.
UrlOpener& opener() {
    static UrlOpener current;
    return current;
}

// This counts the opener processes whose end has not yet been told. It rises in OpenUrlOnDesktop
// and falls once per run in OpenerRun::end.
int& runningOpeners() {
    static int count = 0;
    return count;
}

// One link handed to the opener program: its end is told once.
struct OpenerRun {
    std::function<void()> failed;
    bool ended = false;

    // The ended flag makes the count drop and failed run at most once per run, whichever signals
    // arrive.
    void end(bool opened) {
        if (ended) return;
        ended = true;
        --runningOpeners();
        if (!opened && failed) failed();
    }
};

// "\r\n<what> <name> <verb>\r\n探した場所：<folder>"
QString notFound(const QString& what, const QFileInfo& file, const QString& verb) {
    return QStringLiteral("\r\n%1 %2 %3\r\n探した場所：%4")
        .arg(what, file.fileName(), verb, QDir::toNativeSeparators(file.absolutePath()));
}

}  // namespace

void SetUrlOpener(UrlOpener newOpener) { opener() = std::move(newOpener); }

bool OpenUrlOnDesktop(const QUrl& url, std::function<void()> failed) {
    // A set opener answers at once, and failed runs before the call returns when it refuses.
    if (opener()) {
        if (opener()(url)) return true;
        if (failed) failed();
        return false;
    }
    // The run is shared by both signal handlers and lives until the last of them is gone.
    auto run = std::make_shared<OpenerRun>();
    run->failed = std::move(failed);
    ++runningOpeners();
    // Not owned by the window that asked: a browser that the opener starts
    // may keep it running after this program has ended.
    auto* process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Only FailedToStart ends the run here, because any other error is followed by finished.
    QObject::connect(process, &QProcess::errorOccurred, process, [run, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;  // a crash ends through finished
        process->deleteLater();
        run->end(false);
    });
    QObject::connect(process, &QProcess::finished, process, [run, process](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        run->end(status == QProcess::NormalExit && code == 0);
    });
    // A local file is handed over as its path, and any other address as its encoded text.
    const QString link = url.isLocalFile() ? url.toLocalFile() : QString::fromLatin1(url.toEncoded());
    process->start(QLatin1String(kDesktopOpener), {link});
    // This returns false only when the failure was told before start returned. A later failure
    // still runs failed, after this call has returned true.
    return !run->ended;
}

int DesktopOpenersRunning() { return runningOpeners(); }

bool CheckProgram(const QString& path) {
    const QFileInfo program(path);
    if (program.isFile() && program.isExecutable()) return true;
    showError(notFound(QStringLiteral("プログラム"), program, QStringLiteral("が見つかりません。")));
    return false;
}

bool StartProgram(const QString& path) {
    if (!CheckProgram(path)) return false;
    const QFileInfo program(path);
    // The program is started detached, by absolute path, with no arguments.
    if (!QProcess::startDetached(program.absoluteFilePath(), {})) {
        showError(notFound(QStringLiteral("プログラム"), program, QStringLiteral("を起動できません。")));
        return false;
    }
    return true;
}

bool OpenHelpFile(const QString& fileName) {
    // The help file is looked up in the application's folder. A missing file gives a warning,
    // while an opener that fails gives an error, which may come after this call has returned.
    const QFileInfo help(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    const QString what = QStringLiteral("ヘルプファイル");
    if (!help.isFile()) {
        showWarning(notFound(what, help, QStringLiteral("が見つかりません。")));
        return false;
    }
    return OpenUrlOnDesktop(QUrl::fromLocalFile(help.absoluteFilePath()),
                            [what, help] { showError(notFound(what, help, QStringLiteral("を開けません。"))); });
}

}  // namespace nm
