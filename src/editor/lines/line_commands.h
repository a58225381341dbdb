// The estimate window's editing commands of the edit menu and the grid's
// popup: Select all, Copy, Cut, Paste and Delete (SelectAll1Click,
// Copy1Click, Cut1Click, Paste1Click, Delete1Click and their popup twins),
// the special lines of the estimate menu and the popup's line insert.
//
// What a command acts on follows the focus: the selected text of a
// cover-sheet edit or of the memo, the grid's in-place editor in table-form
// input, or whole detail lines when the grid is in row mode (it has the
// focus, or the command came from the grid's popup on the detail page).
// Lines go through the data module's line clipboard, so they can be copied
// in one estimate window and pasted into another; Paste and Delete take the
// undo snapshot first, recompute the construction item and rebuild its part
// of the tree.
#pragma once

#include "editor/window/window_estimate_context.h"

#include <QString>
#include <vector>

namespace nm {

class LineHost;

// The message Delete asks before it deletes lines.
extern const QString kMsgDeleteLines;

// The line numbers of the grid's selected rows in row order; the current
// line's when no row is selected; empty when the item shows no lines.
std::vector<int> SelectedGyoNos(LineHost& w);

// CopyMeisai: the selected lines with the sub-trees they call into the line
// clipboard (replacing what it held); gMeiCopyFlg becomes true.
void CopyMeisai(LineHost& w);

// DeleteMeisai: with `ask`, beeps and asks kMsgDeleteLines first (No:
// nothing changes, false). Then takes the undo snapshot, deletes the
// selected lines with their sub-trees, renumbers and recomputes the item,
// shows it again on the line that was current and rebuilds the item's tree
// node. The grid's Delete key runs it with `ask` true.
bool DeleteMeisai(LineHost& w, bool ask);

// Paste1Click with the grid in row mode: nothing when several lines are
// selected; pastes before the current line, and asks through TFrmPst
// whether to paste after it instead when it is the last line. Takes the
// undo snapshot first.
void PasteMeisai(LineHost& w);

// The special line codes: subtotal, tax, remark and payment line.
extern const QString kSubtotalCodeText;
extern const QString kTaxCodeText;
extern const QString kRemarkCodeText;
extern const QString kPaymentCodeText;

// MnSyouClick, MnZeiClick, MnRemClick, MnNyuClick: puts the line table
// into edit state and enters `code` into the current line's code through
// the field's text entry (the code column's handlers make the line of that
// kind); the grid's name column gets the focus. A subtotal or tax line
// needs lines: without any nothing happens.
void SetSpecialLine(LineHost& w, const QString& code);

// MnGIns2Click: on the detail page, the Insert key sent to the grid, whose
// key handler inserts a line.
void MnGIns2Click(LineHost& w);

// The handlers; `sender` is the component name of the menu item ("Copy1"
// or its popup twin "Copy2").
void SelectAll1Click(LineHost& w, const QString& sender);
void Copy1Click(LineHost& w, const QString& sender);
void Cut1Click(LineHost& w, const QString& sender);
void Paste1Click(LineHost& w, const QString& sender);
void Delete1Click(LineHost& w, const QString& sender);

// Registers the handlers above, the special-line and line-insert commands
// and Undo1Click (editor_undo.h) with the window's command register.
void registerLineCommands();

}  // namespace nm
