// Amounts of one detail line (M9MEISAI.DB): the amount, cost, tax-inclusive
// and list-price amounts from the quantities and unit values, the expense
// split of an ordinary line or the breakdown of a call line from the totals
// of the construction item it calls (MeiKinCalc), the labour quantities
// (BuKinCalc), and the unit values of a composite-priced line from its
// composite formulas (FukuTanSet).
//
// The routines act on the current record of a line table that the caller
// holds in edit or insert state, and never post. Line entry calls them for
// the line being entered; the full recalculation calls them for every line.
//
// Amounts are whole amounts by the estimate's amount rounding (ctx.kinHa);
// with ctx.taniPer 1 an ordinary line whose unit is "%" or "％" divides each
// rounded amount by 100 and rounds again. Costs multiply the cost quantity
// when ctx.gSyori is 1, else the estimate quantity. An empty numeric text
// counts as 0.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/calc/lines/expense_split.h"
#include "platform/db/table.h"

#include <QString>
#include <memory>

namespace nm {

class TFrmDbm;

// The line calculations of one estimate, keeping the cursors they look
// values up with (the called items, the header, the composite masters) open
// between lines, so a walk over many lines opens each only once.
class LineAmounts {
public:
    LineAmounts(TFrmDbm& dbm, const EstimateContext& ctx, QString misNo);
    ~LineAmounts();
    LineAmounts(const LineAmounts&) = delete;
    LineAmounts& operator=(const LineAmounts&) = delete;

    // MeiKinCalc. Nothing for a line without a code. A call line (code 999
    // or below) whose item does not exist keeps its breakdown.
    void MeiKinCalc(db::Table& line);

    // BuKinCalc: fBuKin := fMSu x fKake and fBuGen := fGSu x fKake in
    // four-decimal fixed point, each only when its quantity is not empty.
    // Nothing for a call line or a line without a code.
    static void BuKinCalc(db::Table& line);

    // FukuTanSet: fMTan, fSouTan and fMGen from the composite formulas of
    // the line's item kind (M7HINCD.DB fFTanCD, M9FUK.DB fSiki1/fSiki2).
    // TankaSW: 0 master values, 1 the master value or the entered one where
    // that is 0, 2 the entered values. An empty formula stands for the
    // entered value. Nothing when the kind has no composite formula row.
    void FukuTanSet(db::Table& line, int TankaSW);

private:
    db::Table& items();
    db::Table* header();

    TFrmDbm& dbm_;
    const EstimateContext& ctx_;
    QString misNo_;
    std::unique_ptr<db::Table> items_;   // M10KBN.DB
    std::unique_ptr<db::Table> header_;  // M10KENMEI.DB on the estimate's row
    std::unique_ptr<db::Table> kinds_;   // M7HINCD.DB
    std::unique_ptr<db::Table> fuk_;     // M9FUK.DB
    bool headerFound_ = false;
    ExpenseSplit expenses_;
};

// One-line forms of the above, for the entry of a single line.
void MeiKinCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, db::Table& line);
void BuKinCalc(db::Table& line);
void FukuTanSet(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, db::Table& line,
                int TankaSW);

// The display text of a composite formula (fFSiki1, fFSiki2) on a line of
// kind gyoKu with labour-rate column kake1: the letters spelled out ("A" 単価,
// "B" 原価, "V" 定価, "T" the line's column letter, "C" 歩1 ... "S" 歩5, "E" 労A
// ... "I" 労E, "J" 率1, "K" 率2, "L" 定1, "M" 定2, "U" 補給率). Empty for a line
// that is not composite-priced (kind 1) and for an empty formula.
QString CompositeFormulaText(int gyoKu, const QString& formula, int kake1);

// The title of the unit price (fMTan) or unit cost (fMGen) column while
// composite prices are shown or not: the plain title, followed by "（複合）"
// while they are.
QString CompositeColumnTitle(const QString& plainTitle, bool compositeShown);

// The composite formula with every "T" (the selected labour rate) replaced
// by the letter of labour-rate column kake1 (1 "C", 2 "D", 3 "Q", 4 "R",
// 5 "S"); another column leaves the formula as it is.
QString WithLabourColumn(const QString& formula, int kake1);

}  // namespace nm
