// Labour-quantity totals (quantity x labour rate 歩掛) of estimates read from
// files of older format versions, which lack some of them: the all-lines
// totals of items and header, the labour quantities of every line and of
// subtotal lines, and the labour rate of call lines. Normal editing keeps
// them current through KouKinCalc.
//
// Each routine runs as one transaction of the settings database and leaves
// the tables it opened closed, except the header table, which stays on the
// estimate's row. A row whose values already match is not rewritten.
#pragma once

#include "app/calc/estimate_tables.h"

#include <QString>

namespace nm {

class TFrmDbm;

// The all-lines labour-quantity totals of item kouNo of estimate misNo
// (0: the root page, written to the header's fBuKin2/fBuGen2) and, first,
// of every item it calls: each call line gets the called item's totals
// times its quantities (fMKake4/fMKake5, and fBuKin/fBuGen unless
// `carryToBuKin` is false: the migration tool sets those afterwards by
// SetBukakeGoukei). Raises KouTreeDamaged when an item calls itself or an
// item above it.
void BuKakeKeiSet(const EstimateTables& tables, const QString& misNo, int kouNo, bool carryToBuKin = true);

// fBuKin/fBuGen of every line: call lines of kinds 0-3 and 7 take
// fMKake4/fMKake5, other lines of those kinds quantity x fKake (four
// decimals), lines of other kinds 0.
void SetBukakeGoukei(const EstimateTables& tables, const QString& misNo);

// fBuKin/fBuGen of every subtotal line: the sums over its range (kinds 0-4
// and 7), which here runs on past the subtotal line itself up to the range's
// last line. An estimate without a root item row is left as it is.
void BukakeSyoukeiPageCalc(TFrmDbm& dbm, const QString& misNo);

// fKake of every call line := the called item's fTKakeF1.
void SetBukakeTanka(TFrmDbm& dbm, const QString& misNo);

}  // namespace nm
