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
// a text that is not a web page, an error box when the browser cannot be
// started. True when the page was handed to the browser.
bool OpenWebPage(const QString& text);

}  // namespace nm
