// Formula expense lines (計算式 lines, kinds 2 and 3): a detail line whose
// item has a row in the formula master M9KIS.DB takes its unit price and
// unit cost from two short formulas of that row. They may read the line's
// own values, the estimate header and sums over the lines above it in the
// same construction item (overheads as a percentage of the labour lines).
//
// Letters of a formula (groups, operands and refusals: master_formula.h):
//   A fMasTan   B fMasGen   C, D fMKake1, fMKake2   Q, R, S fMKake3-5
//   E-I the header's labour unit prices fRoumu1-5
//   J the header's price rate fTRitsu / 100
//   K-P the range values below      V the line's list price fTeiTan
//   T the selected labour rate, replaced by C, D, Q, R or S first
// A division by zero warns "0 による除算." and the stretch gives 0; the line
// is still written.
//
// Range values, over the lines above the formula line that the formula's
// range kind fSyuTai selects (1 item kinds fHSyuS-fHSyuE and code ranges
// fHinS1-fHinE1 / fHinS2-fHinE2, 2 materials (kind < 9900), 3 expenses
// (kind >= 9900), 4 labour (kind >= 9900 in the settings' labour ranges
// fBunS1-fBunE1 / fBunS2-fBunE2)); only lines of kinds 0-3 and 7 with an
// item kind count:
//   K sum of amounts fKin (kinds 0-3)   L sum of costs fGen (kinds 0-3)
//   M sum of fMSu x fKake               N sum of fGSu x fKake
//   O sum of fMSu                       P sum of fGSu
// With fKeiKu2 = 2 a call line above adds the range values of the item it
// calls times its quantities (K and L as whole amounts); otherwise call lines
// are skipped.
#pragma once

#include <QString>
#include <array>
#include <functional>

namespace nm {

class TFrmDbm;
struct EstimateContext;
class PageLines;

namespace db {
class Table;
}

// The range values K, L, M, N, O, P in this order.
using RangeValues = std::array<double, 6>;

// What the labour-rate selection dialog (TFrSelKake, FormKind 1) is shown
// with when a formula refers to the selected labour rate "T" and the line
// has two or more non-zero labour rates.
struct LabourRateQuestion {
    int hinsyu = 0;        // the line's item kind
    int kakeValueKind = 0; // SetKakeValue's second argument: 4 for dbm.TblMei4, else 0
    QString hinCD;         // the line's code
    QString message1;      // "設定された式に選択歩掛があります。歩掛を選択してください。"
    QString message2;      // "式：" and the formula that holds "T"
};

// Shows the dialog; returns the selected labour-rate column 1-5, or 0 when
// the dialog was closed otherwise.
using LabourRateChooser = std::function<int(const LabourRateQuestion&)>;

// The dialog floor registers the chooser at start-up. Without one (headless
// runs) the question is answered as a cancelled dialog: column 1.
void SetLabourRateChooser(LabourRateChooser chooser);

// Computes one formula line: the current record of `tTbl` (in edit or insert
// state; the caller posts), line `tGyoNo` (or the number it will get) of
// item `tKouNo` of estimate `tMisNo`. dbm.TblKis must stand on the line's
// row of M9KIS.DB. Writes fMTan, fSouTan and fMGen. Does nothing when the
// estimate has no header row. `tTbl` is a line table of the caller or
// dbm.TblMei4, never dbm.TblMei, which the range sums open and close.
// `held`, when given, holds the lines of the item as they stand in the table:
// a formula that opens no call line takes its range values from them.
void keiSikiCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                 int tGyoNo, db::Table& tTbl, const PageLines* held = nullptr);

// Adds into `HaniValue` the range values of the lines before line `tGyoNo`
// of item `tKouNo`, as the formula on which dbm.TblKis stands selects them.
// Walks dbm.TblMei, which the caller opens. A call line whose item is being
// summed already (an estimate whose items call each other in a circle) adds
// nothing.
void KeiSikiHaniSub(TFrmDbm& dbm, const EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                    int tGyoNo, RangeValues& HaniValue);

// Recomputes the formula lines of item `tKouNo` that stand below line
// `tGyoNo` (0: all): with SaiSW 1 (full recalculation) the lines of kinds 2
// and 3 whose formula has fKeiKu 2 or 3, with SaiSW 0 (after an edit) the
// lines of kind 3 whose formula has fKeiKu 3. Each gets its unit values, its
// amounts (quantity x unit value as whole amounts by the estimate's amount
// rounding, divided by 100 for a "%" unit when ctx.taniPer is 1) and its
// expense split, and is posted. Loads ctx.kinHa and ctx.taniPer from the
// header first. Lines whose item has no formula row are skipped.
// `held`, when given, holds the lines of item tKouNo as they stand in the
// table: the range values are summed from them, and each formula line
// posted is taken back into them.
void KeiSikiPageCalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                     int tGyoNo, int SaiSW, PageLines* held = nullptr);

// The header's values that formula letters read (E-I, J).
struct FormulaHeaderValues {
    double roumu[5] = {};
    double priceRate = 0;  // fTRitsu / 100
};

// What the formula lines of the items of one full recalculation share: the
// header's rounding settings and letter values, read once from dbm.TblKen
// (the header does not change while the items are walked), and dbm.TblKis
// and dbm.TblMei4, kept open from item to item. Finish() leaves dbm.TblKis,
// dbm.TblMei4 and dbm.TblKen as KeiSikiPageCalc without the pass would have
// left them after the last item it served; the destructor calls it when the
// walk ends by an exception.
class FormulaPass {
public:
    FormulaPass(TFrmDbm& dbm, EstimateContext& ctx, QString misNo);
    ~FormulaPass();
    FormulaPass(const FormulaPass&) = delete;
    FormulaPass& operator=(const FormulaPass&) = delete;

    // Ready for the formula lines of the next item: false when this item
    // takes the way without the pass (dbm.TblKis open or dbm.TblKen off the
    // header row when the pass would start).
    bool BeginItem();
    // A formula line of the item is being computed.
    const FormulaHeaderValues& Header() {
        itemReadHeader_ = true;
        return header_;
    }
    void Finish();

private:
    TFrmDbm& dbm_;
    EstimateContext& ctx_;
    QString misNo_;
    FormulaHeaderValues header_;
    int kinHa_ = 0;
    int taniPer_ = 0;
    bool started_ = false;
    bool refused_ = false;       // dbm.TblKen did not find the header row
    bool itemReadHeader_ = false;
};

// KeiSikiPageCalc of a full recalculation (SaiSW 1, all lines) of item
// `tKouNo` with the values and tables of `pass`; KeiSikiPageCalc itself when
// the pass declines the item.
void KeiSikiPageCalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                     PageLines& held, FormulaPass& pass);

}  // namespace nm
