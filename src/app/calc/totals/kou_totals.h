// Construction-item totals: an estimate is a tree of construction items
// (M10KBN.DB, item 0 is the root page) whose detail lines may call sub-items.
// Every item keeps the totals of its lines, every call line the totals of the
// item it calls times its quantities, and the header the totals of the root
// page. After a change to the lines of one item, KouKinCalc rewrites only the
// path from that item through the call lines above it to the header, by
// differences.
//
// The routines work on the data module's TblKen, TblKbn, TblMei and TblMei4
// and leave them closed (the line table on its primary index). Each runs as
// one transaction of the settings database: a failure (a value beyond the
// fixed-point range, a damaged tree) leaves every row as it was.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/calc/totals/totals_vector.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace nm {

class TFrmDbm;
struct PageLine;

// Recomputes item kouNo of estimate misNo (0: the root page) from its lines
// and carries the change up to the header. Does nothing when the estimate has
// no header row. Sets ctx.kinHa from the header's fKinHa; reads ctx.zHasu,
// ctx.zRitsu (carried tax and tax lines of the parent pages) and ctx.gSyori.
// The caller refreshes the cursors through which it shows the header.
// Raises KouTreeDamaged when the parent chain loops, nm::Error with
// kMsgCalcOverflow when an amount leaves the fixed-point range.
void KouKinCalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo);

// Adds the line under the cursor to the totals of its item: the amount block,
// tax-inclusive and list-price amounts of kinds 0-4 and 7, the tax of tax
// lines, the carried totals of call lines, the labour quantities of ordinary
// lines (composite lines only in the all-lines pair), and the payments of
// payment lines. Shared by KouKinCalc and the full recalculation so that
// both total an item alike.
void AddLineTotals(db::Table& line, TotalsVector& sum);
// The same for a line held in memory.
void AddLineTotals(const PageLine& line, TotalsVector& sum);

// -1 when every item with fFLG not 0 holds the totals of its lines (amount
// and cost of kinds 0-4 against the header for the root page, against its
// call line's unit price and cost for the others), also when the header row
// is missing; otherwise the number of the first item that differs.
int CheckGoukei(TFrmDbm& dbm, const QString& misNo);

// Multiplies mSu and gSu by the estimate and cost quantities of the call
// lines from item kouNo up to the root page. With a non-empty zaiKNos (item
// numbers as text) the climb goes on only while the item's parent is one of
// them. Uses TblKbn and TblMei4 as the caller left them (opened when closed).
void ZairyoSuCalc(TFrmDbm& dbm, const QString& misNo, int kouNo, const QStringList& zaiKNos,
                  double& mSu, double& gSu);

// The factors ZairyoSuCalc multiplies by, in order: the estimate and cost
// quantities of the call lines on the climb from item kouNo. Lines of one
// item share them, so a caller that multiplies many lines reads them once
// per item and applies them factor after factor.
std::vector<std::pair<double, double>> ZairyoSuFactors(TFrmDbm& dbm, const QString& misNo, int kouNo,
                                                       const QStringList& zaiKNos);

}  // namespace nm
