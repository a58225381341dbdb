// Replacing a file by a freshly written one, whole or not at all, as the
// estimate program's Save and the designer's layout saves do it: the file
// is written into a work file beside the target ("~=" + name) and synced,
// the work file must not be empty, the old version may get a second name
// ("~=変更前_" + name, a hard link or a copy) to go to the trash afterwards,
// the work file is renamed over the target in one step and the folder is
// synced. At every instant, a kill included, the target's name holds the
// old file or the complete new one. Leftovers of an interrupted save under
// the two names go to the trash at the next save; they never block it.
//
// Every refusal beeps, shows its message (unless told not to) and raises
// the silent Abort.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace nm {

// Writes the whole file into the given path.
using FileWriter = std::function<void(const QString& path)>;

// The work file of a target: its folder + "~=" + its file name.
QString workFileName(const QString& target);
// The old-file name of a target: its folder + "~=変更前_" + its file name.
QString oldFileName(const QString& target);
// A file name that would pass the folder's limit of 255 bytes with the
// prefix keeps the prefix and a digest of the name in its place.

struct ReplaceFileOptions {
    // The target is the document's own file and must be there (a vanished
    // file fails with the renameOld message).
    bool targetMustExist = false;
    // The replaced version goes to the trash; otherwise the rename drops it.
    bool oldVersionToTrash = true;
    // False: a refusal raises Abort without its message; the caller tells.
    bool showMessages = true;
};

// The messages of the failing steps.
struct ReplaceFileTexts {
    QString workFile;    // the work file cannot be created, written or synced
    QString renameOld;   // the old version cannot be kept aside
    QString renameWork;  // the work file cannot take the target's name
};

// Writes the file through `writer` into the work file of `target` and puts
// it in the target's place. The work file is created anew, exclusively and
// never through a symbolic link. Raises Abort after the message of the
// failing step; a failure before the rename removes the work file again and
// leaves the target as it was. Errors of the writer reach the caller, the
// work file removed. The old version that cannot be put in the trash after a
// successful save is reported without an abort.
void replaceFileWhole(const QString& target, const ReplaceFileOptions& options, const ReplaceFileTexts& texts,
                      const FileWriter& writer);

// The refusal of a target the user may not write.
inline const QString kReadOnlyTargetMessage = QStringLiteral(
    "このファイルは読み取り専用ファイルです。読み取り専用ファイルには保存できません。");

// True when `target` exists and this user may not write it: the owner's
// write bit plays the read-only attribute, and a file this user may not
// write counts the same. A rename would replace it all the same, so the
// writers ask before they start.
bool isReadOnlyTarget(const QString& target);

// True (after the beep and the error box) when isReadOnlyTarget(target);
// nothing is changed then and the caller ends without an abort. Every save
// of a user's file asks it first.
bool refuseReadOnlyTarget(const QString& target);

// Puts `bytes` in the place of `target` (no old version kept, the target
// need not exist) by replaceFileWhole; false after `message` when a step
// fails, the target as it was.
bool replaceFileWithBytes(const QString& target, const QByteArray& bytes, const QString& message);

// Gives the file `from` the name `to` in one step unless an entry of that
// name exists, which then stays as it is: renameat2 with RENAME_NOREPLACE,
// or where the file system lacks it a hard link and the removal of the
// first name. NameTaken leaves `from` where it was.
enum class MoveOutcome { Moved, NameTaken, Failed };
MoveOutcome renameWithoutReplacing(const QString& from, const QString& to);

// Makes the renames and removals in `folder` durable.
void syncFolder(const QString& folder);

// The points of the sequence, for tests that stop a save at each of them.
enum class SaveStep { WorkFileCreated, WorkFileWritten, OldVersionKept, Renamed, FolderSynced };
void SetSaveStepHookForTesting(std::function<void(SaveStep)> hook);

}  // namespace nm
