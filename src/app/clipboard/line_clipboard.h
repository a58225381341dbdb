// The detail-line clipboard of the data module: copying detail lines of an
// estimate into the copy buffers M9WMEI.DB (lines) and M10WKBN.DB
// (construction items), pasting them into an item of any open estimate, and
// deleting lines.
//
// A line whose code is 1 to 999 calls the construction item of that number,
// so it travels with its whole sub-tree: the called items' rows and all
// their lines, at any depth. The buffers keep the source keys (fMisNo of the
// source estimate, fKouNo, fGyoNo), so lines copied in one estimate window
// can be pasted into another, also after the source window closed.
//
// Pasting gives each pasted item its own number when its old one is taken
// in the target (the lowest free one), keeps the estimate below 1000
// construction items, moves the target's lines below the insertion point
// down and keeps the ranges of the subtotal and tax lines in step. Deleting
// a calling line deletes the called sub-tree with it.
//
// The sequences the estimate window runs (CopyLines, PasteLines,
// DeleteLines) are each one transaction of the settings database: a failure
// leaves the estimate as it was. The data module's tables are left closed.
#pragma once

#include <QString>
#include <vector>

namespace nm {

class TFrmDbm;
struct EstimateContext;

// Shown when a paste would take the estimate above 999 construction items
// (besides the root page) or finds no free item number.
extern const QString kMsgTooManyKouji;

// The largest number of construction items of an estimate, root page aside.
inline constexpr int kMaxKouji = 999;

// ---- Single steps (the data module's routines).

// Closes the copy buffers (lines, items, header) and empties the line and
// item buffers.
void ClearLineClipboard(TFrmDbm& dbm);

// Appends line tGyoNo of item tKouNo of estimate tMisNo to the clipboard;
// a calling line brings the called item's row and lines, at any depth. An
// item that is in the clipboard already is not copied again. Nothing
// happens when the estimate has no header row or the line does not exist.
// Raises KouTreeDamaged when an item of the sub-tree calls itself or an
// item above it.
void MeisaiCopy(TFrmDbm& dbm, const QString& tMisNo, int tKouNo, int tGyoNo);

// Inserts the clipboard into item tKouNo of estimate tMisNo so that the
// first pasted line gets number tGyoNo (the lines from tGyoNo on move down),
// then recomputes the item (formula, subtotal and tax lines, item totals up
// to the header). The header values of ctx are loaded from the estimate's
// header; ctx.gSyori and ctx.tanSyo are the program settings.
// Returns false without pasting when the clipboard is empty or when the
// items of the estimate and those of the clipboard together pass 999 (after
// a beep and the warning kMsgTooManyKouji). When no free number is left
// for a pasted item the same warning is shown and Abort raised; nothing is
// pasted then either.
bool MeisaiPaste(TFrmDbm& dbm, EstimateContext& ctx, const QString& tMisNo, int tKouNo, int tGyoNo);

// Deletes line tGyoNo of item tKouNo with the sub-tree it calls (the items'
// rows and lines) and records the pending range shifts of the item's
// subtotal and tax lines (SyouGyoNoDel); line numbers do not change.
// Nothing happens when the estimate has no header row or the line does not
// exist.
void MeisaiDelete(TFrmDbm& dbm, const QString& tMisNo, int tKouNo, int tGyoNo);

// Renumbers the lines of item tKouNo as 1, 2, 3 ... in key order.
void MeiGyoReNum(TFrmDbm& dbm, const QString& tMisNo, int tKouNo);

// ---- The sequences of the estimate window's commands.

// Copy: empties the clipboard, copies the lines gyoNos of item kouNo (in
// the order given) and makes the ranges of the copied subtotal and tax lines
// relative to the copied lines (HaniGyoHenkoMod).
void CopyLines(TFrmDbm& dbm, const QString& misNo, int kouNo, const std::vector<int>& gyoNos);

// Delete: deletes the lines gyoNos of item kouNo (numbers from before the
// deletion) with their sub-trees, applies the range shifts, renumbers the
// item's lines from 1 and recomputes the item (formula, subtotal and tax
// lines, item totals up to the header). ctx as for MeisaiPaste.
void DeleteLines(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo,
                 const std::vector<int>& gyoNos);

}  // namespace nm
