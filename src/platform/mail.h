// Handing a text to the user's mail program as a mailto: link.
//
// The link is percent-encoded in full (UTF-8): subject and body are query
// values, so an "&", "%", "?" or "=" in them stays text and a line break
// becomes %0D%0A. Encoding only line breaks and tabs would let a subject
// with "&" add parameters to the link and cut it short, so every reserved
// character is encoded.
#pragma once

#include "platform/desktop_open.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace nm {

// "mailto:?subject=<subject>&body=<lines, each ended by CR LF>", encoded.
QString MailtoLink(const QStringList& lines, const QString& subject);

// The longest link handed to the desktop's opener: it starts the mail
// program with the link as one argument, and Linux takes no argument longer
// than 128 KiB with its terminating zero (MAX_ARG_STRLEN).
inline constexpr qsizetype kMailtoLinkLimit = 128 * 1024 - 1;

// How long the desktop's mail command is waited for; one still running
// then has taken the mail over (a mail program it started stays open).
inline constexpr int kMailCommandWaitMs = 3000;

// Opens a new message with the subject and the lines as body in the user's
// mail program. `mailType` is accepted and not used.
//
// Without `file` the message goes as a mailto: link to the desktop's opener
// (OpenUrlOnDesktop); when the link does not open (told once the opener has
// ended), or is longer than kMailtoLinkLimit (the opener would refuse it or
// hand on a cut mail), shows "メール送信に失敗しました。".
//
// With `file` the desktop's mail command is started with an argument list
// (never through a shell): xdg-email --utf8 --subject <subject> [--body
// <body>] --attach <file>. Its exit status decides; one still running after
// kMailCommandWaitMs has handed the mail over. When there is no such command
// or it ends in an error, shows "メール送信に失敗しました。" with the file's
// path on a second line (the file stays where it was saved).
//
// Always returns false; callers do not look at the result.
bool NMRASendMail2(const QStringList& lines, const QString& subject, const QString& file,
                   int mailType);

}  // namespace nm
