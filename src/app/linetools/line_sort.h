// Sorting the lines s..e of one construction item (ソート), and merging the
// item lines of equal item kind, code and prices into one (数量を集計する).
//
// Order: item kind fHinsyu, then the code value fSHin, then the unit price
// text fMTan and the cost text fMGen compared as text (so "1000" comes
// before "200"); lines equal in all four keep their old order. Every line of
// the range takes part, whatever its kind, and the range keeps its numbers.
//
// Merge: walking all lines of the item in that order, an item line (code
// 1000 on, kind 0-3) inside the range whose four keys equal those of the
// kept line is added into it (the amounts, fSouKin and the quantities
// fMSu, fGSu, fBuKin, fBuGen) and deleted. A kept lump-sum line (quantity
// text "1", unit "式") takes the summed amounts as its prices instead of
// adding quantities; an equal line that is no lump sum does not merge into
// it but becomes the kept line. Lines outside the range, calls and other
// kinds are passed over. The lines after a merged range move up.
#pragma once

#include <QString>

namespace nm {

namespace db {
class Database;
}

// Sorts (and with merge, merges) lines first..last of item kouNo of
// estimate misNo in M9MEISAI.DB, in one transaction, through a cursor of
// its own. Returns the number of lines merged away. Recalculates nothing.
int SortItemLines(db::Database& db, const QString& misNo, int kouNo, int first, int last, bool merge);

}  // namespace nm
