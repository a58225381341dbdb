// EstimateWindowState: what an estimate window remembers between events,
// apart from its tables and widgets. The detail grid's entry code, the
// cover sheet, the save and print commands and the tools read and change it
// through EstimateHost::state(); tests do the same through the program's own
// commands where one exists.
#pragma once

#include "app/summary/material_summary.h"
#include "estimatefile/item_records.h"
#include "estimatefile/line_records.h"
#include "estimatefile/records/spare_copy.h"

#include <QString>

namespace nm {

struct EstimateWindowState {
    // ---- Detail-line entry.
    int KouFLG = 0;    // the code column: 0 an item number expected, 1 an item code, 2 a code accepted
    int wEditFLG = 0;  // 1 in table-form input, 0 in row mode (setEntryMode)
    int errIX = 999;   // grid column whose entry was refused; 999 none
    int InsGyoNo = 0;  // line number a line being inserted or pasted takes; 0 none
    int LastKey = 0;   // the last key of the grid or cover sheet; 0 after a mouse click
    bool ShiftFLG = false;    // Shift was held with LastKey
    int PrevIX = 0;           // grid column to go back to after the material guide; 0 none
    int myOldHinCD = 0;       // code of the line when the code column was entered
    int mySelGyoNo = 0;       // line number of the focused line while editing
    bool TreeSetFlg = false;  // a call line lost its item: the tree is rebuilt

    // The display pattern the grid's columns were last built from
    // (CreateMeiGrid); 0 before the first.
    int GridPattern = 0;

    // ---- The header's amount rounding and per-cent unit switch, as last read.
    int mKinha = 0;
    int mTaniPer = 0;

    // ---- The material summary's conditions (the conditions dialog).
    SummaryConditions summary;

    // ---- Changes since the last save, and the backup copy.
    bool SaveFlg = false;     // unsaved changes: closing asks
    bool EditMeiFlg = false;  // lines changed since the last save
    bool EditKenFlg = false;  // the cover sheet changed since the last save
    QString BackUpFName;
    nm8::LineRecordCache BackupLines;  // the lines as the last backup copy wrote them
    nm8::ItemRecordCache BackupItems;  // the items as the last backup copy read them
    SpareCopy BackupSpare;             // the copy's spare, removed with the window
    nm8::LineRecordCache UndoLines;    // the lines as the last undo snapshot wrote them

    // ---- Printed since the last save: the save history's columns, cleared
    // by every save.
    bool PrtMisFlg = false;
    QString PrtRepName, PrtTaName;
};

}  // namespace nm
