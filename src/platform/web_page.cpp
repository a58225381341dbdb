// Opening web pages; see web_page.h.
#include "platform/web_page.h"

#include "platform/desktop_open.h"
#include "platform/messages.h"

namespace nm {

// The message begins with a line end.
const QString kMsgNotWebPage =
    QStringLiteral("\r\nhttp:// または https:// で始まるアドレスだけを開くことができます。");

QUrl WebPageUrl(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        url.host().isEmpty())
        return {};
    return url;
}

bool OpenWebPage(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    const QUrl url = WebPageUrl(text);
    if (!url.isValid()) {
        showWarning(kMsgNotWebPage);
        return false;
    }
    // The opener reports failure later through this callback. The return value reports only the
    // handing over.
    return OpenUrlOnDesktop(url, [url] { showError(QStringLiteral("\r\nページを開けません。\r\n") + url.toString()); });
}

}  // namespace nm
