// Posting a detail line in the estimate window: the line table's
// before-post, after-post, after-insert and after-cancel handlers, the line
// source's state and data handlers, and the backup copy written after every
// posted line.
#pragma once

namespace nm {

class LineHost;

// Installs the handlers on the window's line table and line source, and
// registers "SaveBackupFile" among the window commands.
void attachLinePosting(LineHost& w);
// Removes them again (the window is being destroyed).
void detachLinePosting(LineHost& w);

// TblMeiBeforePost: refuses a post while a refused entry is pending (silent
// abort), drops an empty new line, completes the record and keeps the
// construction items in step with a call line's code.
void TblMeiBeforePost(LineHost& w);
// TblMeiAfterPost: numbers a new line into its item, recalculates the item
// up to the header, opens a newly called child item, shows the lines again,
// writes the backup copy and chooses the grid mode.
void TblMeiAfterPost(LineHost& w);
void TblMeiAfterInsert(LineHost& w);
void TblMeiAfterCancel(LineHost& w);
void DsrMeiStateChange(LineHost& w);
void DsrMeiDataChange(LineHost& w);

// SaveBackupFile: the backup copy of the window's estimate in the backup
// folder.
void SaveWindowBackup(LineHost& w);

}  // namespace nm
