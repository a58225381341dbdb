// The item totals of the price calculators; see range_totals.h.
#include "app/calc/totals/range_totals.h"

#include "app/calc/calc_support.h"
#include "common/rounding.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

namespace nm {

namespace {

// The item's lines in line order, on a cursor of their own.
class LineWalk {
public:
    // Opens a cursor of its own on the line table, ranged to the one estimate and item, so the
    // walk starts on the item's first line in key order and moves no cursor of the window.
    explicit LineWalk(const ItemLines& item) : table_(item.db, QStringLiteral("M9MEISAI.DB")) {
        table_.Open();
        table_.SetRange({item.misNo, item.kouNo}, {item.misNo, item.kouNo});
    }
    db::Table& table() { return table_; }

private:
    db::Table table_;
};

// Kinds 0-3: lines with prices and amounts.
bool priced(int kind) { return CountsInTaxBase(kind); }
// Kinds 0-3 and 7: the lines whose quantities count.
bool quantified(int kind) { return priced(kind) || kind == kKindPriceText; }
bool isCall(db::Table& t) {
    const int code = LineCode(Fld(t, "fHinCD"));
    return IsCallCode(code);
}

}  // namespace

RangeTotals RangeTotalsOf(const ItemLines& item, int first, int last) {
    RangeTotals sum{};
    LineWalk walk(item);
    db::Table& t = walk.table();
    for (; !t.Eof(); t.Next()) {
        const int gyoNo = Int(t, "fGyoNo");
        // Lines come in ascending fGyoNo, so lines before the range are skipped and the first line
        // past `last` ends the walk; when first > last nothing is summed.
        if (gyoNo < first) continue;
        if (gyoNo > last) break;
        const int kind = LineKindOf(t);
        if (!quantified(kind)) continue;
        if (priced(kind)) {
            sum[0] += Num(t, "fKin");
            sum[3] += Num(t, "fGen");
            sum[6] += Num(t, "fTeiKin");
        }
        // Kind-7 lines add their quantities and factor products here although their amounts were
        // skipped above; the products stay unrounded.
        const double kake = Num(t, "fKake");
        sum[1] += Num(t, "fMSu");
        sum[2] += Num(t, "fMSu") * kake;
        sum[4] += Num(t, "fGSu");
        sum[5] += Num(t, "fGSu") * kake;
    }
    return sum;
}

ItemTotals ItemTotalsOf(const ItemLines& item, int skipGyoNo) {
    static const char* const estimate[] = {"fZai", "fRoumu", "fKeihi", "fEKei1", "fEKei2", "fEKei3", "fEKei4"};
    static const char* const cost[] = {"fGen", "fZGen", "fRGen", "fKGen", "fEGen1", "fEGen2", "fEGen3", "fEGen4"};
    ItemTotals sum{};
    int64_t listPrice = 0;
    LineWalk walk(item);
    db::Table& t = walk.table();
    for (; !t.Eof(); t.Next()) {
        if (!priced(LineKindOf(t)) || Int(t, "fGyoNo") == skipGyoNo) continue;
        sum[0] += Num(t, "fKin");
        // On a call line the tax held in the called item (fMKake1) is taken off the amount, so
        // index 0 sums fKin without it.
        if (isCall(t)) sum[0] -= Num(t, "fMKake1");
        for (int i = 0; i < 7; ++i) sum[size_t(1 + i)] += Num(t, estimate[i]);
        for (int i = 0; i < 8; ++i) sum[size_t(8 + i)] += Num(t, cost[i]);
        // Each list price is summed as a fixed-point integer and converted back once at the end,
        // so the total has no floating-point drift.
        listPrice += Cur(Num(t, "fTeiKin"));
    }
    sum[16] = FromCur(listPrice);
    return sum;
}

LabourTotals LabourTotalsOf(const ItemLines& item) {
    LabourTotals sum{};
    LineWalk walk(item);
    db::Table& t = walk.table();
    for (; !t.Eof(); t.Next()) {
        const int kind = LineKindOf(t);
        if (!quantified(kind)) continue;
        // A call line adds the called item's stored figures and never reads its own fKake, so the
        // null-factor check below does not apply to it.
        if (isCall(t)) {
            sum[0] += Num(t, "fMKake4");
            sum[1] += Num(t, "fMasTan");
            sum[2] += Num(t, "fMKake5");
            sum[3] += Num(t, "fMasGen");
            continue;
        }
        if (Fld(t, "fKake").IsNull()) continue;
        const double kake = Num(t, "fKake");
        const double estimateQty = Num(t, "fMSu") * kake;
        const double costQty = Num(t, "fGSu") * kake;
        sum[0] += estimateQty;
        sum[2] += costQty;
        // Composite-priced lines count only in the all-lines totals 0 and 2, not in 1 and 3.
        if (kind != kKindComposite) {
            sum[1] += estimateQty;
            sum[3] += costQty;
        }
    }
    // Rounding is applied once to each sum, not to each line's product.
    for (double& v : sum) v = HasuCalc(1, 4, Cur(v));
    return sum;
}

double QuantityTotalOf(const ItemLines& item, int first, int last, int skipGyoNo,
                       const std::optional<QString>& unit) {
    int64_t total = 0;
    LineWalk walk(item);
    db::Table& t = walk.table();
    for (; !t.Eof(); t.Next()) {
        const int gyoNo = Int(t, "fGyoNo");
        if (gyoNo < first || gyoNo == skipGyoNo) continue;
        if (gyoNo > last) break;
        if (!quantified(LineKindOf(t)) || isCall(t)) continue;
        // Without a unit every line counts; with one, the trimmed fTani must equal it exactly.
        if (unit && Fld(t, "fTani").AsString().trimmed() != *unit) continue;
        total += Cur(Num(t, "fMSu"));
    }
    return FromCur(total);
}

double MiscMaterialOf(const ItemLines& item, int skipGyoNo, const char* baseField, const char* rateField) {
    double sum = 0;
    LineWalk walk(item);
    db::Table& t = walk.table();
    for (; !t.Eof(); t.Next()) {
        if (!priced(LineKindOf(t)) || Int(t, "fGyoNo") == skipGyoNo) continue;
        // Not rounded; for example, fZai 20000 with rate 5 adds 1000.
        sum += Num(t, baseField) * Num(t, rateField) / 100;
    }
    return sum;
}

}  // namespace nm
