// Opening a web page in the user's browser: a detail line's fURL, the
// support page of the Help menu.
//
// Only http and https addresses are opened, through the desktop. Any
// other text (a local path, a file: link, a program name, another scheme)
// is refused with a message: the text comes from item masters and estimate
// files of others, and handing it to the desktop's shell would start
// whatever it names.
#pragma once

#include <QString>
#include <QUrl>

namespace nm {

// The refusal of an address that is not a web page.
extern const QString kMsgNotWebPage;

// The address as a web page URL, or an invalid QUrl when it is none
// (surrounding blanks are ignored; the scheme is compared without regard to
// case; a host is required).
QUrl WebPageUrl(const QString& text);

// Opens the page: nothing for an empty text, the warning kMsgNotWebPage for
// a text that is not a web page; the page goes to the desktop's opener
// (OpenUrlOnDesktop), and when it does not open there (no browser, the
// opener missing or failing) the error "ページを開けません。" with the
// address, once the opener has ended. True when the page was handed over
// and not refused at once.
bool OpenWebPage(const QString& text);

}  // namespace nm
