// The detail grid DBGrd1 of the estimate window while lines are browsed and
// entered: its keys and characters, which columns the cursor may enter, the
// status hints and tool buttons per column, the range of subtotal and tax
// lines, the colours of lines by kind, the titles of protected columns, the
// table-form input switch, and the display and entry handlers of the line
// table's fields (app/entry/field_entry.h holds the table work).
//
// Row-selection mode (wEditFLG 0) selects whole lines for the editing
// commands; entry mode (wEditFLG 1) edits cells. Enter, a double click,
// Insert and Down on the last line start entry; a post or a cancel returns
// to row selection unless table-form input keeps the grid in entry mode.
#pragma once

#include "app/entry/field_entry.h"
#include "controls/nm_grid.h"

#include <QString>

namespace nm {

class LineHost;

// Installs the grid's handlers, the fields' handlers and "MnDEditClick" on
// the window; detachDetailGrid removes them again (the window is being
// destroyed).
void attachDetailGrid(LineHost& w);
void detachDetailGrid(LineHost& w);

// ---- Grid events (detail_grid_keys.cpp, detail_grid_columns.cpp).
void DBGrd1KeyDown(LineHost& w, int& key, Qt::KeyboardModifiers shift);
void DBGrd1KeyPress(LineHost& w, QChar& key);
void DBGrd1ColEnter(LineHost& w);
void DBGrd1ColExit(LineHost& w);
void DBGrd1Enter(LineHost& w);
void DBGrd1Exit(LineHost& w);
void DBGrd1DblClick(LineHost& w);
// "表形式で入力(&N)": table-form input on or off.
void MnDEditClick(LineHost& w);

// ---- Rendering (detail_rendering.cpp).
void DBGrd1DrawColumnCell(LineHost& w, const TDrawCellArgs& args, TCellPaint& paint);
// The protected columns' titles in their colour and panel 4 of the window's
// status bar while "品名マスター呼び出し時、上書き項目を制限" is ticked.
void SetGridTitleColor(LineHost& w);

// ---- Field entry (detail_field_entry.cpp).
// CheckMeiEdit for the window's current line.
bool CheckMeiEdit(LineHost& w, const QString& field);
// What the field routines need of the window now.
FieldEntryContext FieldContext(LineHost& w);
// The display, set-text and validate handlers of TblMei's fields other than
// the code; attachDetailGrid installs them.
void attachFieldHandlers(LineHost& w);
void detachFieldHandlers(LineHost& w);

}  // namespace nm
