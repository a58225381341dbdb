// The designer's own folder and its scratch files.
//
// The folder lies in the user's data folder, apart from the estimate
// program's files (whose undo snapshot is also called "temp001.dat"): it
// holds the lock that keeps one designer per user and the copied objects,
// the objects of the last deletion or paste and the page settings.
#pragma once

#include <QString>

namespace nm::designer {

// The scratch files of the designer's folder.
inline constexpr char kCopiedObjectsFile[] = "temp001.dat";
inline constexpr char kUndoObjectsFile[] = "prtundo.dat";
inline constexpr char kPageDataFile[] = "pagedata.dat";
// The layout as the preview and print read it, written for each run and
// removed after it. It lies here, not in the layout folder, so that it
// never replaces a user's file of that name and two designers never share
// it.
inline constexpr char kPreviewLayoutFile[] = "prv001.rp8";
// The preview's recorded pages, kept apart from the estimate program's page
// file, which a preview of that program may be reading at the same time;
// removed after each run as well.
inline constexpr char kPreviewPagesFile[] = "prv.dat";
// The lock of the running designer.
inline constexpr char kInstanceLockFile[] = "nmrarep8.0";

// The folder with a trailing "/", made when missing:
// <user data>/Nemoria/NMLayoutV8/.
QString DesignerFolder();
// Makes DesignerFolder() answer `folder` (tests); empty restores the real one.
void SetDesignerFolderForTesting(const QString& folder);

// The path of a file of the designer's folder.
QString DesignerFile(const char* name);

// Removes the copied objects (at start).
void RemoveCopiedObjects();
// Removes the three scratch files where they exist (at closing).
void RemoveScratchFiles();

}  // namespace nm::designer
