// The name and price change of a material summary row; see
// summary_row_edit.h.
#include "app/summary/summary_row_edit.h"

#include "app/calc/calc_support.h"
#include "app/calc/item_tree.h"
#include "app/calc/lines/line_amounts.h"
#include "app/data_module.h"
#include "app/linetools/batch_change.h"
#include "app/summary/material_summary.h"
#include "common/rounding.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <vector>

namespace nm {

namespace {

// A new price: up to 10 integer digits and one decimal; empty is 0.
std::optional<double> rowEditPrice(const QString& text) {
    // Allows an optional minus, up to 10 integer digits and an optional point with at most one
    // digit after it: "12.5" and "-3" match, while "12.55" and "1,000" do not.
    static const QRegularExpression pattern(QStringLiteral("^-?\\d{0,10}(\\.\\d?)?$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    if (!pattern.match(t).hasMatch() || t == QLatin1String("-") || t == QLatin1String(".")) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A kind or destination code: up to 4 digits; empty is 0.
std::optional<int> rowEditCode(const QString& text) {
    // Needs one to four digits and no sign, so "12345" and "-1" are refused.
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,4}$"));
    const QString t = text.trimmed();
    // Empty is tested first because the pattern needs at least one digit.
    if (t.isEmpty()) return 0;
    if (!pattern.match(t).hasMatch()) return std::nullopt;
    return t.toInt();
}

// The items in the order their totals are recomputed: called items before
// the items that call them, so a formula line of a caller sees the new
// totals of the items it calls.
std::vector<int> recalcOrder(TFrmDbm& dbm, const QString& misNo, const std::set<int>& items) {
    // A line table of its own, read only for the call lines that link the items.
    db::Table calls(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
    // The print order from root 0, reversed, is the recompute order; only the changed items are
    // kept from it, in that order.
    std::vector<int> order = itemsInPrintOrder(readCallLines(calls, misNo), 0);
    std::reverse(order.begin(), order.end());
    std::vector<int> out;
    for (int item : order)
        if (items.count(item)) out.push_back(item);
    // Changed items that the tree walk does not reach follow in ascending number, because the set
    // is ordered.
    for (int item : items)  // items outside the tree, last
        if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
    return out;
}

}  // namespace

SummaryRowInput ReadSummaryRowInput(const QString& priceText, const QString& costText,
                                    const QString& kindText, bool withHat, const QString& hatText) {
    SummaryRowInput in;
    const auto price = rowEditPrice(priceText);
    const auto cost = rowEditPrice(costText);
    const auto kind = rowEditCode(kindText);
    // Without a destination box the check passes as 0, and change.hatCD stays unset below, so
    // every line keeps its fHatCD.
    const auto hat = withHat ? rowEditCode(hatText) : std::optional<int>(0);
    // Only the first failing check is reported, in the order price, cost, kind, destination.
    if (!price) in.error = QStringLiteral("単価が正しくありません。");
    else if (!cost) in.error = QStringLiteral("原価が正しくありません。");
    else if (!kind) in.error = QStringLiteral("品種が正しくありません。");
    else if (!hat) in.error = QStringLiteral("発注先が正しくありません。");
    if (!in.error.isEmpty()) return in;
    in.change.price = *price;
    in.change.cost = *cost;
    in.change.kind = *kind;
    if (withHat) in.change.hatCD = *hat;
    return in;
}

std::set<int> ChangeSummaryRowLines(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                                    const SummaryRowChange& change) {
    // The lines of the row, in key order (construction item 0 first).
    std::vector<std::pair<int, int>> targets;
    {
        // The print lines of this estimate's summary; a print line is a target only when its
        // fOverP1 is the row and its trimmed fHinCD equals the row's trimmed code.
        const QString key = SummaryPrintKey(misNo);
        db::Table printLines(dbm.DbIni, QStringLiteral("M10PrtMei.DB"));
        printLines.Open();
        printLines.SetRange({key}, {key});
        // The targets are collected before the transaction starts, and this table closes at the
        // end of the block.
        for (; !printLines.Eof(); printLines.Next()) {
            if (Int(printLines, "fOverP1") != change.row) continue;
            if (Fld(printLines, "fHinCD").AsString().trimmed() != change.code.trimmed()) continue;
            targets.emplace_back(Int(printLines, "fKouNo"), Int(printLines, "fGyoNo"));
        }
    }

    std::set<int> items;
    // All edits and recomputes below happen inside this transaction, and Commit is the last step.
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table lines(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
    lines.Open();
    try {
        for (const auto& [kouNo, gyoNo] : targets) {
            // A print line whose detail line is gone is skipped, so its item does not enter
            // `items`.
            if (!lines.FindKey({misNo, kouNo, gyoNo})) continue;
            lines.Edit();
            SetNum(lines, "fMTan", change.price);
            // fSouTan is derived from the new price with the estimate's rounding context, and
            // MeiKinCalc then recomputes the amounts from the new values before Post.
            SetNum(lines, "fSouTan", HasuCalcPer(ctx.zHasu, ctx.tanSyo, ctx.zRitsu, Cur(change.price)));
            SetNum(lines, "fMGen", change.cost);
            // When the name is unchanged, each line keeps its own fMei, even if it differs from
            // the name shown.
            if (change.newName != change.oldName) Fld(lines, "fMei").SetAsString(change.newName);
            Fld(lines, "fHinsyu").SetAsInteger(change.kind);
            if (change.hatCD) Fld(lines, "fHatCD").SetAsInteger(*change.hatCD);
            MeiKinCalc(dbm, ctx, misNo, lines);
            BuKinCalc(lines);
            lines.Post();
            items.insert(kouNo);
        }
        // Runs only after every line is posted, so each item's formula, subtotal and tax lines see
        // all new amounts, and called items are handled before their callers.
        for (int kouNo : recalcOrder(dbm, misNo, items)) RecalcAfterLineChange(dbm, ctx, misNo, kouNo, true);
        transaction.Commit();
    } catch (...) {
        // A line left in Edit is cancelled before the error goes on, so the table is not left
        // editing.
        if (lines.State() != db::DataSetState::Browse) lines.Cancel();
        throw;
    }
    return items;
}

}  // namespace nm
