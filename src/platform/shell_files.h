// File copy, rename and delete by name lists and wildcards, as the Windows
// shell's file operation offered them, done through std::filesystem (no shell,
// no command strings), and the check of a name proposed for a file.
//
// A name list holds one name or several separated by NUL characters (QChar(0)
// inside the QString; empty entries are skipped). Each name is a path whose
// file-name part may hold the wildcards * and ?; names match without regard to
// case, and as on Windows "name.*" also matches "name" without an extension.
// Wildcards match files only, never folders. A name without wildcards must
// name an existing file (its exact spelling first, else a file spelled with
// other case); a pattern that matches nothing is no error. The operations show
// no message: they answer true when everything succeeded, false otherwise,
// and the caller decides what to tell the user.
#pragma once

#include <QString>

namespace nm {

// Copies every file named by `NameFrom` into the folder `NameTo`, which is
// created (with its parents) when missing; files there are overwritten.
bool SHCopyFile(const QString& NameFrom, const QString& NameTo);

// Renames (moves) the one file `NameFrom` to the path `NameTo`, also across
// file systems. Refuses wildcards, several names and an existing `NameTo`.
bool SHRenameFile(const QString& NameFrom, const QString& NameTo);

enum class DeleteMode {
    ToTrash,    // into the desktop trash, where the user can restore it
    Permanent,  // removed at once
};

// Deletes every file named by `NameFrom`; `NameTo` is ignored. By default the
// files go to the desktop trash (the freedesktop.org trash: the home trash, or
// the trash at the top of the file's own file system); a file that cannot be
// moved to any trash is removed at once.
bool SHDeleteFile(const QString& NameFrom, const QString& NameTo = {},
                  DeleteMode mode = DeleteMode::ToTrash);

// Moves the one entry `path` (a file or a symbolic link, never a folder; the
// name taken as it is, without wildcards or case matching) into the desktop
// trash. Nothing is removed for good: false when no trash takes it.
bool MoveToTrash(const QString& path);

// False when `name` holds any of \ / : , ; * ? < > | or the double quote;
// true otherwise (also for an empty name).
bool CheckFileName(const QString& name);

// True when the file name `name` matches `pattern` (* and ?), without regard
// to case; "name.*" also matches a name without an extension.
bool MatchesWildcard(const QString& name, const QString& pattern);

// The home trash ($XDG_DATA_HOME/Trash, ~/.local/share/Trash by default), or
// the folder set for tests.
QString TrashDir();
// Makes every move to the trash go to `dir` (tests); empty restores the real one.
void SetTrashDirForTesting(const QString& dir);

}  // namespace nm
