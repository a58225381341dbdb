// Replacing an estimate file by a freshly written one, as Save and Save As
// do it: the estimate is written into a work file beside the target ("~=" +
// name) and synced, the work file must not be empty, the old version gets a
// second name ("~=変更前_" + name, a hard link or a copy), the work file is
// renamed over the target in one step, the folder is synced, and the old
// version goes to the trash. At every instant, a kill included, the target's
// name holds the old file or the complete new one. Leftovers of an
// interrupted save under the two names go to the trash at the next save;
// they never block it.
//
// Every refusal beeps, shows its message and raises the silent Abort; the
// read-only refusal is the one that ends without an abort.
#pragma once

#include <QString>
#include <functional>

namespace nm {

// The two commands differ only in their message texts and in whether the
// target must already exist.
enum class SaveCommand {
    Overwrite,  // Save: the target is the estimate's own file
    SaveAs,     // Save As: the target is the chosen name, possibly new
};

// Writes the whole estimate into the given path (SaveMisFile8 in the window).
using EstimateFileWriter = std::function<void(const QString& path)>;

// The work file of a target: its folder + "~=" + its file name.
QString workFileName(const QString& target);
// The old-file name of a target: its folder + "~=変更前_" + its file name.
QString oldFileName(const QString& target);

inline const QString kReadOnlyTargetMessage = QStringLiteral(
    "このファイルは読み取り専用ファイルです。読み取り専用ファイルには保存できません。");

// True (after the beep and the error box) when `target` exists and cannot be
// written; nothing is changed then and the caller ends without an abort.
bool refuseReadOnlyTarget(const QString& target);

// Writes the estimate through `writer` into the work file of `target` and
// puts it in the target's place. The work file is created anew, exclusively
// and never through a symbolic link. Raises Abort after the message of the
// failing step; a failure before the rename removes the work file again and
// leaves the target as it was. Errors of the writer reach the caller, the
// work file removed. The old version that cannot be put in the trash after a
// successful save is reported without an abort.
void replaceEstimateFile(SaveCommand command, const QString& target,
                         const EstimateFileWriter& writer);

// The points of the sequence, for tests that stop a save at each of them.
enum class SaveStep { WorkFileCreated, WorkFileWritten, OldVersionKept, Renamed, FolderSynced };
void SetSaveStepHookForTesting(std::function<void(SaveStep)> hook);

}  // namespace nm
