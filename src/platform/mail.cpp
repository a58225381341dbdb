// The mailto: link and its opening (see mail.h).
#include "platform/mail.h"

#include "platform/messages.h"

#include <QProcess>
#include <QStandardPaths>

namespace nm {

QString MailtoLink(const QStringList& lines, const QString& subject) {
    QString body;
    for (const QString& line : lines) body += line + QStringLiteral("\r\n");
    return QStringLiteral("mailto:?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
           QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

namespace {

// Starts the desktop's mail command with the file attached; true when it
// ended well or is still running after the wait.
bool SendWithAttachment(const QStringList& lines, const QString& subject, const QString& file) {
    const QString command = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (command.isEmpty()) return false;
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (!lines.isEmpty()) {
        QString body;
        for (const QString& line : lines) body += line + QStringLiteral("\r\n");
        args << QStringLiteral("--body") << body;
    }
    args << QStringLiteral("--attach") << file;
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(command, args);
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(kMailCommandWaitMs)) {
        // Still running: it has the mail; it is left to end on its own.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return ok;
}

}  // namespace

bool NMRASendMail2(const QStringList& lines, const QString& subject, const QString& file,
                   int mailType) {
    (void)mailType;
    if (!file.isEmpty()) {
        if (!SendWithAttachment(lines, subject, file))
            showMessage(QStringLiteral("メール送信に失敗しました。\r\n") + file);
        return false;
    }
    const QByteArray link = MailtoLink(lines, subject).toLatin1();
    const auto failed = [] { showMessage(QStringLiteral("メール送信に失敗しました。")); };
    if (link.size() <= kMailtoLinkLimit)
        OpenUrlOnDesktop(QUrl::fromEncoded(link, QUrl::StrictMode), failed);
    else
        failed();
    return false;
}

}  // namespace nm
