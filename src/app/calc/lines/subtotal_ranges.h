// Keeping the ranges of subtotal and tax lines (first and last line number in
// fMSu and fGSu) in step with insertions, deletions and copies of lines.
//
// Insertion of d lines at n: SyouGyoNoAdd before the item's lines are
// renumbered. Deletion of several lines: SyouGyoNoDel for each, judged
// against the numbering from before the operation (it only records pending
// shifts in fMKake1/fMKake2), then SyouGyoNoSet applies them. Copy to the
// line clipboard: HaniGyoHenkoMod makes the copied ranges relative to the
// copied lines.
#pragma once

#include <QString>

namespace nm {

class TFrmDbm;

// d lines are being inserted at line n of item kouNo: a range that the
// insertion falls inside of (or at its first line, or directly above the
// summing line that follows its range) grows by d; a range below shifts.
void SyouGyoNoAdd(TFrmDbm& dbm, const QString& misNo, int kouNo, int n, int d);

// Line n of item kouNo is being deleted: records the shifts of the ranges
// that reach down to it (every subtotal and tax line but n itself).
void SyouGyoNoDel(TFrmDbm& dbm, const QString& misNo, int kouNo, int n);

// Applies and clears the pending shifts of the item's subtotal and tax lines
// (a bound never goes below 0).
void SyouGyoNoSet(TFrmDbm& dbm, const QString& misNo, int kouNo);

// Rebases the ranges of the subtotal and tax lines of item kouNo held in the
// line clipboard M9WMEI.DB on the rows' positions 1, 2, ... among the copied
// lines: at least 1 (0 stays 0), the last never before the first.
void HaniGyoHenkoMod(TFrmDbm& dbm, const QString& misNo, int kouNo);

}  // namespace nm
