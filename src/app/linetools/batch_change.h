// Batch changes over a line range of one construction item (単価一括変換,
// 原価一括変換, 数量一括変換, 見積数量一括変換, 原価数量一括変換,
// 歩掛一括変更): one value of every item line (kind 0 or 1, code 1000 on)
// multiplied by a percent, rounded and written back through the line
// table's field validation, so the line's amounts follow.
#pragma once

#include "app/calc/estimate_context.h"

#include <QString>
#include <optional>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

enum class BatchTarget {
    Price,             // fMTan and fSouTan
    Cost,              // fMGen
    Quantities,        // fMSu and fGSu, each from itself
    EstimateQuantity,  // fMSu
    CostQuantity,      // fGSu
    LabourFactor,      // fKake
};

// The sources of the price and cost changes (Combo1 of 単価/原価一括変換).
enum BatchPriceSource { kSrcPrice = 0, kSrcCost = 1, kSrcMaster = 2, kSrcComposite = 3, kSrcList = 4 };

// The values of the dialog after its checks.
struct BatchOptions {
    BatchTarget target = BatchTarget::Price;
    int source = 0;             // Combo1: the price source, or 0 fMSu / 1 fGSu
    int percent = 100;          // wRitsu
    std::optional<int> digit;   // wKeta; for prices only when entered
    bool skipZero = true;       // CbOption1
    int compositeMode = 0;      // RgFuku: TankaSW of the composite formula
    int factorRounding = 1;     // Combo2 + 1: HasuCalc mode of the labour factor
};

// What the dialog read from its boxes, or the message that refused them.
struct BatchInput {
    int first = 1, last = 1;
    BatchOptions options;
    QString error;  // shown as it stands; empty when accepted
    bool focusPercent = false;  // a conversion error: the percent box gets the focus
};

// The checks of OK. firstText/lastText/percentText/digitText are the boxes'
// texts, lineCount the item's number of lines, quantityDecimals the
// settings' quantity decimals (an empty digit of a quantity change takes
// them). An empty first line reads 1, an empty or too large last line the
// line count, an empty percent 100.
BatchInput ReadBatchInput(BatchTarget target, const QString& firstText, const QString& lastText,
                          const QString& percentText, const QString& digitText, int lineCount,
                          int quantityDecimals);

// The rounding of new values: fHasu/fZHasu/fZRitsu of the header and the
// unit-price decimals in ctx; the quantity rounding mode here.
struct BatchRounding {
    EstimateContext ctx;
    int quantityMode = 1;  // gSuHa
};

// A price or cost b × percent / 100: with a digit d rounded by `hasu` at
// 10^d, else to `tanSyo` decimals.
double ScaledPrice(double b, int percent, std::optional<int> digit, int hasu, int tanSyo);
// A quantity b × percent / 100 rounded by `mode` to `decimals`.
double ScaledQuantity(double b, int percent, int mode, int decimals);
// A labour factor × percent / 100 rounded by `mode` to four decimals.
double ScaledFactor(double kake, int percent, int mode);

// Walks lines first..last of item kouNo of estimate misNo on `lines` (the
// line table whose validation recomputes amounts; its range and index are
// the primary key's) and changes each item line as `options` say. `header`
// stands on the estimate's header row (the composite formulas read it).
// Returns the number of lines changed.
int RunBatchChange(TFrmDbm& dbm, const BatchRounding& rounding, db::Table& header, db::Table& lines,
                   const QString& misNo, int kouNo, int first, int last, const BatchOptions& options);

// The recalculation of item kouNo after its lines changed in bulk: formula
// lines (when asked), subtotal and tax lines, item and estimate totals.
void RecalcAfterLineChange(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo, bool formulaLines);

}  // namespace nm
