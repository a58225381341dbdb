// The expense category split of a detail line (KeihiSetMod): the line's
// amount fKin and cost fGen go to one of the eight breakdown pairs that the
// construction-item and header totals sum per category.
//
//   item kind 1-9899            material      fZai / fZGen
//   item kind 9900 and above, by the code ranges of the settings row
//   (tested in the order 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 9, 10):
//     ranges 1, 2               labour        fRoumu / fRGen
//     ranges 3, 4               overheads     fKeihi / fKGen
//     ranges 5, 6               category 1    fEKei1 / fEGen1
//     ranges 7, 8               category 2    fEKei2 / fEGen2
//     ranges 11, 12             category 3    fEKei3 / fEGen3
//     ranges 13, 14             category 4    fEKei4 / fEGen4
//     ranges 9, 10              other         fEKei / fEGen
//
// A line of kind 9900 or more whose code lies in no range, and a line
// without an item kind, keep every category at 0.
#pragma once

#include "app/calc/calc_fields.h"

#include <array>
#include <optional>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

// Sets the breakdown of the current record of `tTbl`, which the caller has
// in edit or insert state and posts. Reads the settings row of dbm.TblDrv.
// A line without a code (fHinCD empty) is left as it is.
void KeihiSetMod(TFrmDbm& dbm, db::Table& tTbl);

// KeihiSetMod for the lines of one calculation: the settings' code ranges
// are read at the first line that needs them and kept (the settings row
// does not change while the lines of a recalculation are computed).
class ExpenseSplit {
public:
    explicit ExpenseSplit(TFrmDbm& dbm) : dbm_(dbm) {}
    void Set(db::Table& line);

private:
    TFrmDbm& dbm_;
    std::optional<std::array<calc::CodeRange, 14>> ranges_;  // in the order tested
};

}  // namespace nm
