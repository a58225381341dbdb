// The enabling of the estimate window's edit menu Edit1 (Edit1Click) and
// of the grid's popup menu PopMn2 (PopMn2Popup), as plain functions of what
// has the focus and of the window's state. What the commands act on follows
// the focus: the text of a cover-sheet edit or of the memo, the grid's
// in-place editor in table-form input, or whole detail lines in row mode.
#pragma once

#include "editor/window/estimate_menus.h"

namespace nm {

// What the enabling of the two menus looks at.
struct EditMenuState {
    int page = kPageCover;
    bool tableForm = false;        // the grid is in table-form input (wEditFLG 1)
    bool hasLines = false;         // the current line's fGyoNo is not 0
    bool meiCopy = false;          // gMeiCopyFlg: the line clipboard holds lines
    int selectedLines = 0;         // rows selected in the grid
    bool undoFlg = false;          // gUndoFlg: an undo snapshot of this window is valid
    bool textCanUndo = false;      // the focused edit (or the grid's editor) can undo
    bool textHasSelection = false; // ... has selected text
    bool clipboardHasText = false;
    bool gridFocused = false;
    bool lineBrowse = true;        // the line table is in browse state
    bool spPEdit = false;          // the main window's line-property button
};

class LineHost;

// What an editing command acts on.
enum class EditTarget {
    None,
    CoverEdit,   // the focused edit of the cover sheet
    Memo,        // the focused memo
    GridLines,   // whole detail lines (the grid in row mode)
    GridEditor,  // the grid's in-place editor (table-form input)
};

// The grid is the target when it has the focus, or when the detail page is
// active and the command came from the popup (a sender named "...2"); a
// paste also takes it while the line table is in edit or insert state.
EditTarget editTargetOf(LineHost& w, const QString& sender, bool paste = false);

// Edit1Click: Undo1, Cut1, Copy1, Paste1, Delete1, SelectAll1.
MenuEnabling edit1Enabling(const EditMenuState& state);

// PopMn2Popup: the edit items' twins (Undo2 ... SelectAll2) as in the edit
// menu, the range, search, property and line-insert items.
MenuEnabling popMn2Enabling(const EditMenuState& state);

}  // namespace nm
