// The name and price change of one material summary row (材料集計
// 品名・単価変更), without widgets: every detail line that the row
// summarises, in every construction item, takes the new name, unit price,
// cost, item kind and optionally order destination; the line amounts and
// the items' formula, subtotal and tax lines and totals follow.
//
// The lines of the row are found through the print lines that the summary
// build wrote (M10PrtMei.DB, key = the window's name + "z", fOverP1 = the
// row). The whole change is one transaction: a failure part-way (a damaged
// line, an amount beyond the fixed-point range) leaves the estimate as it
// was and the error propagates.
#pragma once

#include "app/calc/estimate_context.h"

#include <QString>
#include <optional>
#include <set>

namespace nm {

class TFrmDbm;

struct SummaryRowChange {
    int row = 0;           // the summary grid row (fOverP1)
    QString code;          // the row's item code; print lines of another code are skipped
    QString oldName;       // the name shown; a line's fMei changes only when newName differs
    QString newName;
    double price = 0;      // new unit price fMTan
    double cost = 0;       // new unit cost fMGen
    int kind = 0;          // new item kind fHinsyu
    std::optional<int> hatCD;  // new order destination fHatCD; unset: kept
};

// What the change read from the dialog's boxes, or the message refusing them.
struct SummaryRowInput {
    SummaryRowChange change;
    QString error;  // empty when accepted
};

// The checks of OK: prices are decimal numbers (at most 10 integer digits
// and one decimal, no separators), kind and destination whole numbers of at
// most 4 digits; an empty kind or destination is 0.
SummaryRowInput ReadSummaryRowInput(const QString& priceText, const QString& costText,
                                    const QString& kindText, bool withHat, const QString& hatText);

// Applies `change` to the lines of estimate misNo through a line table of
// its own, recomputing each line's amounts as a typed price does. Answers
// the construction items whose lines changed; none when the row's lines
// are not found. The caller's cursors on the lines read them again after.
std::set<int> ChangeSummaryRowLines(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                                    const SummaryRowChange& change);

}  // namespace nm
