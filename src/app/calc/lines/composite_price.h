// Composite unit prices (複合単価): the unit price and unit cost of a
// composite-priced line (kind 1) come from two formulas of the composite
// master M9FUK.DB, chosen through the item kind's composite code. This file
// evaluates one such formula (FukuTanCalc) and gives the rounding digit of a
// unit price by its size (GetTankaHasu), which formula lines use as well.
//
// Letters of a composite formula, by TankaSW (0 master values, 1 the master
// value where it is not 0 and else the value entered on the line, 2 the
// values entered on the line):
//   A  unit price: fMasTan / fMTan times the header's fTRitsu / 100, rounded
//      by the header's fHasu to the unit-price decimals
//   B  cost: fMasGen / fMGen
//   C, D, Q, R, S  labour rates 1-5: fMKake1-5 / fKake; the letter also
//      names the labour-rate column (1-5) handed back to the caller
//   E-I  the header's labour unit prices fRoumu1-5
//   J, K  the line's rates fRitsu1, fRitsu2 divided by 100
//   L, M  the constants fFLSu1, fFMSu1 of the settings row (0 when empty)
//   U  the line's supply rate fHokyu;  V  the line's list price fTeiTan
//   T  the selected labour rate: the caller replaces it by C, D, Q, R or S
// Groups, operands and refusals are those of master_formula.h; a division
// by zero warns "ぜろで割ろうとした" and the stretch gives 0.
#pragma once

#include <QChar>
#include <QString>

namespace nm {

class TFrmDbm;
struct EstimateContext;

namespace db {
class Field;
class Table;
}  // namespace db

// The rounding digit of a unit price of value `myKin` by the price bands of
// the settings row (fTHasu1-6 for 0-99, 100-999, ..., 1,000,000 and above,
// each the index of the band's choice "初期設定", "整数", "10", "100", ...):
// the band's index minus 1. A negative value, a value between two bands
// (99 < v < 100 ...) and an empty setting give -1, the unit-price decimals.
int GetTankaHasu(TFrmDbm& dbm, double myKin);

// The value of the composite formula `wShiki` for the current row of `line`
// in the estimate whose header row is the current row of `header`, rounded
// with the digit MKeta ('0'-'9'; any other character: the digit of
// GetTankaHasu) by ctx.hasu. `myKakeKu` receives the labour-rate column of
// the last labour-rate letter evaluated, or 0 when the formula has none. An
// empty formula gives 0 and leaves `myKakeKu` as it was.
double FukuTanCalc(TFrmDbm& dbm, const EstimateContext& ctx, db::Table& header, db::Table& line,
                   const QString& wShiki, QChar MKeta, int TankaSW, int& myKakeKu);

// The rounding digit stored in a digit field of the masters (fMaru1,
// fMaru2): the first character of its text, or QChar() when it is empty.
QChar RoundingDigitOf(const db::Field& f);

}  // namespace nm
