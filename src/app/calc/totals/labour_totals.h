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

#include "app/calc/calc_support.h"
#include "app/calc/estimate_tables.h"

#include <QString>

#include <utility>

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

// The kinds of line that carry labour quantities: 0-3 and 7.
inline bool CarriesLabour(int kind) { return CountsInTaxBase(kind) || kind == kKindPriceText; }

// fBuKin/fBuGen of one line as SetBukakeGoukei gives them; `number(field)`
// reads one of the line's numbers, and only those the line needs are read.
template <class ReadNumber>
std::pair<double, double> LineLabourQuantities(int kind, bool callLine, ReadNumber number) {
    if (!CarriesLabour(kind)) return {0, 0};
    if (callLine) return {number("fMKake4"), number("fMKake5")};
    const double kake = Cur4(number("fKake"));
    const double estimate = Cur4(Cur4(number("fMSu")) * kake);
    return {estimate, Cur4(Cur4(number("fGSu")) * kake)};
}

// fBuKin/fBuGen of every subtotal line: the sums over its range (kinds 0-4
// and 7), which here runs on past the subtotal line itself up to the range's
// last line. An estimate without a root item row is left as it is.
void BukakeSyoukeiPageCalc(TFrmDbm& dbm, const QString& misNo);

// fKake of every call line := the called item's fTKakeF1.
void SetBukakeTanka(TFrmDbm& dbm, const QString& misNo);

}  // namespace nm
