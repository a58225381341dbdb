// Subtotal lines (kind 5) and tax lines (kind 4): each sums a range of lines
// of its own construction item, stored on the line itself as first and last
// line number in fMSu and fGSu. A range is walked in line order from its
// first line and ends at its last line, at the summing line itself or at the
// end of the item, whichever comes first.
//
// Subtotals sum the amount block, fSouKin and fTeiKin of kinds 0-4 and the
// labour quantities fBuKin/fBuGen of kinds 0-4 and 7. A tax line keeps the
// base (amounts of kinds 0-3) in fMasTan and the tax, base x rate rounded
// by the tax rounding mode, in fKin. Rate and mode are ctx.zRitsu and
// ctx.zHasu.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/calc/totals/totals_vector.h"

#include <QString>

namespace nm {

class TFrmDbm;
class PageLines;

namespace db {
class Table;
}

// The sums of the subtotal line numbered gyoNo of item kouNo over lines
// strGyo..endGyo, written into the current record of `into`, which the
// caller holds in edit or insert state and posts. Uses TblMei (left closed).
void SyoukeiMod(TFrmDbm& dbm, const QString& misNo, int kouNo, int gyoNo, int strGyo,
                int endGyo, db::Table& into);

// The tax line numbered gyoNo over lines strGyo..endGyo: writes fMasTan (the
// base) and fKin (the tax) into the current record of `into`.
void ZeiMod(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo, int gyoNo,
            int strGyo, int endGyo, db::Table& into);

// Recomputes every tax line and then every subtotal line of the item (tax
// first, so that a subtotal over a tax line sums the new tax). With
// renameTaxLines the tax lines are named "消 費 税 (<rate>%)" again. cGyoNo
// has no effect. Uses TblMei4 and TblMei, left closed.
void SyoukeiPageCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                     int cGyoNo, bool renameTaxLines);
// The same over the item's lines held in `lines` (up to date with the
// table), which take the tax and subtotal lines as they are posted; the
// full recalculation sums them afterwards. TblMei4 is left open on
// "MeiIX4" for the next item: the full recalculation closes it at its end.
void SyoukeiPageCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                     bool renameTaxLines, PageLines& lines);

// Line gyoNo of item kouNo changed its totals from oldKin to newKin: the
// subtotal and tax lines whose range covers it follow by differences, the
// subtotals over a changed tax line follow that tax, and the tax lines'
// change (tax and amount) is added to both vectors. Uses TblMei4, which it
// closes afterwards unless the caller had it open on "MeiIX4" (the walk up
// the tree keeps it open for all the pages it passes).
void Syoukei1Mod(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                 int gyoNo, TotalsVector& oldKin, TotalsVector& newKin);

// The name of a tax line at the given rate: "消 費 税 (10%)".
QString TaxLineName(int rate);

}  // namespace nm
