// The estimate window's Save and Save As commands (Save1Click,
// SaveAs1Click) and the save-history row they add (WriteMisLog).
#pragma once

#include "estimatefile/nm8/nm8_window.h"

#include <QString>
#include <functional>
#include <vector>

namespace nm {

class FileHost;
class GridLayoutHost;

// Save1Click: overwrites the estimate's own file; an estimate without a
// ".nm8" path or opened from a backup copy goes to Save As. Raises Abort
// after a failure's message. SaveFlg becomes false only when the file was
// replaced: after any failure closing the window still asks. Both commands
// post the pending edits (postPendingEdits) before they date the header, so
// a line that cannot be stored leaves the estimate as it was.
void Save1Click(FileHost& window);

// SaveAs1Click: asks for the name (through the chooser below) and saves.
void SaveAs1Click(FileHost& window);

// What an estimate file keeps of the window: its tree switch, display
// pattern and memo tab captions.
nm8::WindowState windowStateOf(FileHost& window);
// The columns of the window's detail grid as shown, in display order.
std::vector<nm8::GridColumnState> gridColumnStatesOf(GridLayoutHost& window);

// SaveMisFile8 of the window's estimate in mode 0: its own header, line and
// item tables, the data module's layout, memo and report-slot tables, its
// save history and its window state (tree, display pattern, memo tabs).
void SaveWindowEstimate(FileHost& window, const QString& path);

// WriteMisLog: appends one save-history row of the window's estimate and
// clears the window's edit and print marks.
void WriteMisLog(FileHost& window);

// The save dialog: gets the initial folder and the proposed name, answers
// the chosen path or an empty string when cancelled. Tests replace it.
using SaveDialog = std::function<QString(const QString& folder, const QString& proposed)>;
void setSaveDialogForTesting(SaveDialog dialog);

// Posts the window's pending edits before a command reads or writes its
// estimate: the text still in the detail grid's editor is written into the
// line first; a new line that holds nothing is dropped, any other pending
// edit of the header, lines, items and memo is posted. A line whose post is
// refused (a refused code, a typed line without a code) stops the command
// with an abort after its message, the line left as it was typed.
void postPendingEdits(FileHost& window);

// Registers Save1Click and SaveAs1Click with the estimate windows' command
// register.
void registerSaveCommands();

}  // namespace nm
