// Handing a web address, a document or a program to the desktop, with the
// user told in Japanese when nothing could be started.
//
// The desktop's opener (QDesktopServices) answers false when no program
// takes the address; a program or help file beside this program may be
// missing from an installation. The commands that start them say so and
// where they looked instead of doing nothing.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace nm {

// Opens a link with the desktop's handler; false when it could not.
using UrlOpener = std::function<bool(const QUrl& url)>;
// Installs the opener (tests); an empty one restores QDesktopServices::openUrl.
void SetUrlOpener(UrlOpener opener);

// The installed opener, or QDesktopServices::openUrl.
bool OpenUrlOnDesktop(const QUrl& url);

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
// <name> を開けません。". True when handed to the desktop.
bool OpenHelpFile(const QString& fileName);

}  // namespace nm
