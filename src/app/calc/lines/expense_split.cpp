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

// The settings ranges in the order they are tested (fBunS<n>/fBunE<n> of
// range n), with the pair each selects.
struct RangeTarget {
    // first and last name the settings fields that bound a code range. amount and cost name the
    // line fields that receive fKin and fGen.
    const char* first;
    const char* last;
    const char* amount;
    const char* cost;
};
// The first range holding the code wins. Ranges 11 to 14 are tested before 9 and 10, so a code in
// both range 11 and range 9 goes to category 3.
constexpr std::array<RangeTarget, 14> kRangeOrder = {{
    {"fBunS1", "fBunE1", "fRoumu", "fRGen"},    {"fBunS2", "fBunE2", "fRoumu", "fRGen"},
    {"fBunS3", "fBunE3", "fKeihi", "fKGen"},    {"fBunS4", "fBunE4", "fKeihi", "fKGen"},
    {"fBunS5", "fBunE5", "fEKei1", "fEGen1"},   {"fBunS6", "fBunE6", "fEKei1", "fEGen1"},
    {"fBunS7", "fBunE7", "fEKei2", "fEGen2"},   {"fBunS8", "fBunE8", "fEKei2", "fEGen2"},
    {"fBunS11", "fBunE11", "fEKei3", "fEGen3"}, {"fBunS12", "fBunE12", "fEKei3", "fEGen3"},
    {"fBunS13", "fBunE13", "fEKei4", "fEGen4"}, {"fBunS14", "fBunE14", "fEKei4", "fEGen4"},
    {"fBunS9", "fBunE9", "fEKei", "fEGen"},     {"fBunS10", "fBunE10", "fEKei", "fEGen"},
}};

void put(db::Table& line, const char* name, double value) { Fld(line, name).SetAsFloat(value); }

}  // namespace

void KeihiSetMod(TFrmDbm& dbm, db::Table& tTbl) { ExpenseSplit(dbm).Set(tTbl); }

void ExpenseSplit::Set(db::Table& tTbl) {
    const db::Field& hinCD = Fld(tTbl, "fHinCD");
    // Returns before any zeroing, so a line without a code keeps its old breakdown.
    if (calc::IsBlank(hinCD)) return;
    // All 16 fields are cleared first, so a line that changes category keeps no stale amount
    // elsewhere.
    for (const char* name : kBreakdownFields) put(tTbl, name, 0);

    const int kind = Int(tTbl, "fHinsyu");
    if (kind == 0) return;
    const double amount = Num(tTbl, "fKin");
    const double cost = Num(tTbl, "fGen");
    // A kind from 1 up to kExpenseKindStart - 1 counts as material.
    if (kind < kExpenseKindStart) {
        put(tTbl, "fZai", amount);
        put(tTbl, "fZGen", cost);
        return;
    }

    // The settings ranges are read once per ExpenseSplit. KeihiSetMod builds a new one on each
    // call, so it reads them again for every line.
    if (!ranges_) {
        db::Table& settings = calc::SettingsRow(dbm_);
        ranges_.emplace();
        for (size_t i = 0; i < kRangeOrder.size(); ++i)
            (*ranges_)[i] = calc::CodeRange(Fld(settings, kRangeOrder[i].first), Fld(settings, kRangeOrder[i].last));
    }
    // A code that lies in no range leaves all 16 fields at 0.
    const int code = LineCode(hinCD);
    for (size_t i = 0; i < kRangeOrder.size(); ++i) {
        if ((*ranges_)[i].Holds(code)) {
            put(tTbl, kRangeOrder[i].amount, amount);
            put(tTbl, kRangeOrder[i].cost, cost);
            return;
        }
    }
}

}  // namespace nm
