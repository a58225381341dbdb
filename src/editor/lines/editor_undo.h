// One level of undo in the estimate window for the commands that change
// many rows at once (paste and delete of lines, the full recalculation, the
// bulk tools): before such a command changes anything the whole estimate
// goes into the snapshot "temp001.dat" of the settings folder; Undo first
// writes the current state into "temp002.dat", restores "temp001.dat" and
// then makes "temp002.dat" the next snapshot, so a second Undo redoes what
// the first undid. The snapshot belongs to the active window and is
// dropped (gUndoFlg false) when another window becomes active or the page
// changes. Text edits use the edit controls' own undo.
#pragma once

#include <QString>

class QTreeWidgetItem;

namespace nm {

class EstimateHost;
class LineHost;

// The snapshot step of the window's own commands: posts a line or header
// being edited, writes "temp001.dat", copies it over "temp002.dat" and sets
// gUndoFlg.
void TakeUndoSnapshot(LineHost& w);

// Undo1Click: with a valid snapshot, restores it as above and shows the
// estimate again (tree rebuilt, the same item and line on the detail page);
// a damaged or missing snapshot raises its error and leaves the estimate as
// it was. Without one, undoes the typing in the focused cover edit or
// memo, or in the grid's in-place editor in table-form input.
void Undo1Click(LineHost& w, const QString& sender);

// Writes the backup copy of the window's estimate through the command
// "SaveBackupFile" of the window's register, when one is registered.
void WriteBackupCopy(EstimateHost& w);

}  // namespace nm
