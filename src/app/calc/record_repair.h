// Repair and completion of an estimate read from a file of an older format
// version: the amount rounding of the estimate, the totals of the whole tree
// recomputed from the lines, empty numeric fields filled with 0, and the
// sequence of fix-ups (with the labour totals) chosen by the file's version
// code.
//
// The routines run as one transaction of the settings database each; a row
// whose values already match is not put into edit state (the header's
// all-lines labour totals excepted). They leave the header table open on the
// estimate's row.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/calc/estimate_tables.h"

#include <QString>

namespace nm {

class TFrmDbm;

// ctx.kinHa and ctx.taniPer := the header's fKinHa and fTaniPer; for an
// estimate without a header row, ctx.gKinHa and ctx.gTaniPer.
void SetKingakuHasu(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo);

// Recomputes item kouNo of estimate misNo and every item below it from the
// lines (0: the root page and the header): item totals, call lines (costs by
// the cost quantity, amounts rounded by ctx.kinHa), header block, tax and
// labour totals. Expense items (fHinsyu 9900 and above) lose a material
// amount. Tax-inclusive, list-price and payment totals stay as they are.
// Raises KouTreeDamaged when an item calls itself or an item above it.
void RecordChk(const EstimateTables& tables, const EstimateContext& ctx, const QString& misNo, int kouNo);

// The root item 0, which files of older versions lack: appended when the
// estimate has none, with fFLG 1, fOKouNo 0 and every other empty number
// 0. Leaves the items table open.
void AddRootItem(const EstimateTables& tables, const QString& misNo);

// Items that older versions detached from the tree carry the parent 999:
// each gets the parent 1000, and every item below it (not the item itself)
// fFLG 0. Leaves the items table open on item 0.
void ReattachDetachedItems(const EstimateTables& tables, const QString& misNo);

// Empty Smallint, Integer, Float and Currency fields of the header row (but
// the print colours fPrtColor1/fPrtColor2) and of every item row := 0.
void SetZeroToNewField(TFrmDbm& dbm, const QString& misNo);

// The fix-ups of the totals that opening an estimate runs after reading a
// file of version code `version`, in this order:
//   100-109  SetKingakuHasu, RecordChk(0)
//   < 500    BuKakeKeiSet(0)
//   < 700    header fKinHa/fTaniPer := ctx.gKinHa/ctx.gTaniPer, SetBukakeGoukei,
//            BukakeSyoukeiPageCalc, SetZeroToNewField
//   < 703    SetBukakeTanka
// The opener's other fix-ups (dates, parents of items, eras) touch none of
// these fields and may run before or after.
void RepairLoadedTotals(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int version);

}  // namespace nm
