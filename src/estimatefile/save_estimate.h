// Replacing an estimate file by a freshly written one, as Save and Save As
// do it, through the whole-or-nothing sequence of platform/replace_file.h;
// the old version goes to the trash.
//
// Every refusal beeps, shows its message and raises the silent Abort; the
// read-only refusal is the one that ends without an abort.
#pragma once

#include "platform/replace_file.h"

#include <QString>

namespace nm {

// The two commands differ only in their message texts and in whether the
// target must already exist.
enum class SaveCommand {
    Overwrite,  // Save: the target is the estimate's own file
    SaveAs,     // Save As: the target is the chosen name, possibly new
};

// Writes the whole estimate into the given path (SaveMisFile8 in the window).
using EstimateFileWriter = FileWriter;

// Writes the estimate through `writer` into the work file of `target` and
// puts it in the target's place. The work file is created anew, exclusively
// and never through a symbolic link. Raises Abort after the message of the
// failing step; a failure before the rename removes the work file again and
// leaves the target as it was. Errors of the writer reach the caller, the
// work file removed. The old version that cannot be put in the trash after a
// successful save is reported without an abort.
void replaceEstimateFile(SaveCommand command, const QString& target,
                         const EstimateFileWriter& writer);

}  // namespace nm
