// Handing a web address, a document or a program to the desktop, with the
// user told in Japanese when nothing could be started.
//
// Links go to the desktop's opener program "xdg-open" with the link as its
// one argument (never through a shell). It finds the program that takes the
// link and ends with status 0 once that program ran; without one (no
// browser installed, no program for the file's type) it ends with an error.
// Having started is no success: the opener is waited for without blocking
// the window, and the commands that hand it a link say so when it failed. A
// program or help file beside this program may be missing from an
// installation; the commands that start them say so and where they looked
// instead of doing nothing.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace nm {

// The desktop's opener program, looked for on PATH.
inline constexpr char kDesktopOpener[] = "xdg-open";

// Opens a link at once; false when it could not (tests stand in for the
// desktop with one).
using UrlOpener = std::function<bool(const QUrl& url)>;
// Installs the opener (tests); an empty one restores kDesktopOpener.
void SetUrlOpener(UrlOpener opener);

// Hands the link to the installed opener or starts kDesktopOpener with it
// (a local file as its path), without waiting. `failed` runs once when the
// link did not open: the opener refused it, could not be started, or ended
// with an error or a crash. False when that was known at once (`failed`
// has then run); true while it may still open.
bool OpenUrlOnDesktop(const QUrl& url, std::function<void()> failed);

// How many started openers have not ended yet (tests wait for none).
int DesktopOpenersRunning();

// Whether `path` is an executable file; when it is not, the error
// "プログラム <name> が見つかりません。" with the folder looked in.
bool CheckProgram(const QString& path);

// Starts the program at `path` without arguments and without waiting:
// CheckProgram first, then "プログラム <name> を起動できません。" for a
// program that does not start. True when started.
bool StartProgram(const QString& path);

// Opens the help file `fileName` of this program's folder. A missing file
// gives the warning "ヘルプファイル <name> が見つかりません。" with the
// folder looked in; a file the desktop does not open gives "ヘルプファイル
// <name> を開けません。" (once the opener has ended). True when handed to
// the desktop and not refused at once.
bool OpenHelpFile(const QString& fileName);

}  // namespace nm
