// GetNewHinCD of the price-book imports: the item code of a new item for a
// price-book code, from the first range row that covers the code and has a
// free code in one of its classes.
//
// The free codes of a class are read once per run, when the class is first
// asked for, and kept up to date as codes are given out. A row whose class
// bounds are outside 1 to 99 or reversed is reported once per run ("start
// Hme error", "end Hme error", "start Hme > end Hme error"); a reversed row
// gives nothing. Codes outside the item master's range (1001 to 90999) are
// never given, whatever the classes say.
#pragma once

#include "app/exchange/pricebooks/range_table.h"

#include <map>
#include <set>
#include <vector>

namespace nm {

namespace db {
class Database;
}

class NewItemCodes {
public:
    // `rows` is the run's copy of the range table; the 積算資料 rows get the
    // last code they gave in column 8.
    NewItemCodes(db::Database& hinDatabase, PriceBook book, RangeRows& rows);

    // 建設物価: the code's first six characters as a number (the caller has
    // checked they are digits). 0 when no row gives a code.
    int ForKensetsu(int sixDigits);
    // 積算資料: the nine-character key 分類２ + 表コード, compared as text.
    int ForSekisan(const QString& key);

private:
    bool usableRow(size_t row, int& first, int& last);
    // The first free code of class k from number `from` on, taken; 0 if none.
    int takeFree(int k, int from);

    db::Database& db_;
    RangeRows& rows_;
    std::set<int> classes_;                // the classes of M9HIMST.DB
    // Per class asked for: the numbers 1..999 that cannot be given (taken,
    // or outside the item code range) and the lowest that can.
    struct ClassCodes {
        std::vector<bool> used;
        int firstFree = 1;
    };
    std::map<int, ClassCodes> taken_;
    std::set<size_t> reported_;            // rows whose bounds were reported
};

}  // namespace nm
