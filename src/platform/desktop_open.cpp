// Handing addresses, documents and programs to the desktop; see desktop_open.h.
#include "platform/desktop_open.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace nm {

namespace {

UrlOpener& opener() {
    static UrlOpener current;
    return current;
}

// "\r\n<what> <name> <verb>\r\n探した場所：<folder>"
QString notFound(const QString& what, const QFileInfo& file, const QString& verb) {
    return QStringLiteral("\r\n%1 %2 %3\r\n探した場所：%4")
        .arg(what, file.fileName(), verb, QDir::toNativeSeparators(file.absolutePath()));
}

}  // namespace

void SetUrlOpener(UrlOpener newOpener) { opener() = std::move(newOpener); }

bool OpenUrlOnDesktop(const QUrl& url) { return opener() ? opener()(url) : QDesktopServices::openUrl(url); }

bool CheckProgram(const QString& path) {
    const QFileInfo program(path);
    if (program.isFile() && program.isExecutable()) return true;
    showError(notFound(QStringLiteral("プログラム"), program, QStringLiteral("が見つかりません。")));
    return false;
}

bool StartProgram(const QString& path) {
    if (!CheckProgram(path)) return false;
    const QFileInfo program(path);
    if (!QProcess::startDetached(program.absoluteFilePath(), {})) {
        showError(notFound(QStringLiteral("プログラム"), program, QStringLiteral("を起動できません。")));
        return false;
    }
    return true;
}

bool OpenHelpFile(const QString& fileName) {
    const QFileInfo help(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    const QString what = QStringLiteral("ヘルプファイル");
    if (!help.isFile()) {
        showWarning(notFound(what, help, QStringLiteral("が見つかりません。")));
        return false;
    }
    if (!OpenUrlOnDesktop(QUrl::fromLocalFile(help.absoluteFilePath()))) {
        showError(notFound(what, help, QStringLiteral("を開けません。")));
        return false;
    }
    return true;
}

}  // namespace nm
