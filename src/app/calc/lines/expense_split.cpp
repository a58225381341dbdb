// The expense category split of a detail line; see expense_split.h.
#include "app/calc/lines/expense_split.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/data_module.h"

#include <array>

namespace nm {

namespace {

// The breakdown pairs of a detail line, amount then cost.
constexpr std::array<const char*, 16> kBreakdownFields = {
    "fZai",   "fZGen",  "fRoumu", "fRGen",  "fKeihi", "fKGen", "fEKei1", "fEGen1",
    "fEKei2", "fEGen2", "fEKei3", "fEGen3", "fEKei4", "fEGen4", "fEKei", "fEGen",
};

// The settings ranges in the order they are tested, with the pair each
// selects.
struct RangeTarget {
    int range;
    const char* amount;
    const char* cost;
};
constexpr std::array<RangeTarget, 14> kRangeOrder = {{
    {1, "fRoumu", "fRGen"},   {2, "fRoumu", "fRGen"},   {3, "fKeihi", "fKGen"},
    {4, "fKeihi", "fKGen"},   {5, "fEKei1", "fEGen1"},  {6, "fEKei1", "fEGen1"},
    {7, "fEKei2", "fEGen2"},  {8, "fEKei2", "fEGen2"},  {11, "fEKei3", "fEGen3"},
    {12, "fEKei3", "fEGen3"}, {13, "fEKei4", "fEGen4"}, {14, "fEKei4", "fEGen4"},
    {9, "fEKei", "fEGen"},    {10, "fEKei", "fEGen"},
}};


void put(db::Table& line, const char* name, double value) {
    line.FieldByName(QString::fromLatin1(name)).SetAsFloat(value);
}

}  // namespace

void KeihiSetMod(TFrmDbm& dbm, db::Table& tTbl) {
    const db::Field& hinCD = tTbl.FieldByName(QStringLiteral("fHinCD"));
    if (calc::IsBlank(hinCD)) return;
    for (const char* name : kBreakdownFields) put(tTbl, name, 0);

    const int kind = tTbl.FieldByName(QStringLiteral("fHinsyu")).AsInteger();
    if (kind == 0) return;
    const double amount = Num(tTbl, "fKin");
    const double cost = Num(tTbl, "fGen");
    if (kind < kExpenseKindStart) {
        put(tTbl, "fZai", amount);
        put(tTbl, "fZGen", cost);
        return;
    }

    const int code = LineCode(hinCD);
    db::Table& settings = calc::SettingsRow(dbm);
    for (const RangeTarget& target : kRangeOrder) {
        const calc::CodeRange range(settings, calc::Numbered("fBunS", target.range),
                                    calc::Numbered("fBunE", target.range));
        if (range.Holds(code)) {
            put(tTbl, target.amount, amount);
            put(tTbl, target.cost, cost);
            return;
        }
    }
}

}  // namespace nm
