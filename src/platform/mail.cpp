// The mailto: link and its opening (see mail.h).
#include "platform/mail.h"

#include "platform/messages.h"

#include <QDesktopServices>

namespace nm {

namespace {

UrlOpener& opener() {
    static UrlOpener current;
    return current;
}

}  // namespace

QString MailtoLink(const QStringList& lines, const QString& subject) {
    QString body;
    for (const QString& line : lines) body += line + QStringLiteral("\r\n");
    return QStringLiteral("mailto:?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
           QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

void SetUrlOpener(UrlOpener newOpener) { opener() = std::move(newOpener); }

bool NMRASendMail2(const QStringList& lines, const QString& subject, const QString& file,
                   int mailType) {
    const QByteArray link = MailtoLink(lines, subject).toLatin1();
    bool opened = false;
    if (link.size() <= kMailtoLinkLimit) {
        const QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
        opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    }
    if (!opened) showMessage(QStringLiteral("メール送信に失敗しました。"));
    return false;
}

}  // namespace nm
