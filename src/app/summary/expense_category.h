// Expense categories of the material summary (GetHinsyuBunrui): the
// category 1-7 under which an expense line (item kind 9900-9999) is
// summed, by its item code and the code ranges of the settings row.
//
//   step  ranges (fBunS/fBunE)  category          taken when
//   1     1, 2                  1 労務費
//   2     3, 4                  2 諸経費
//   3     5, 6                  3 (fBunMei1)      fBunMei1 is not empty
//   4     7, 8                  4 (fBunMei2)      fBunMei2 is not empty
//   5     11, 12                5 (fBunMei3)      fBunMei3 is not empty
//   6     13, 14                6 (fBunMei4)      fBunMei4 is not empty
//   7     9, 10                 7 その他
//   -     no range holds it     5
//
// The first step whose range holds the code wins; a range with an empty
// bound holds nothing. Unlike the split of a line's amounts (KeihiSetMod),
// a code outside every range counts under category 5, not "other".
#pragma once

#include "app/calc/calc_fields.h"

#include <QString>
#include <array>

namespace nm {

class TFrmDbm;

class ExpenseCategories {
public:
    static constexpr int kCount = 7;

    // Reads the ranges and the names of the settings row dbm.TblDrv.
    static ExpenseCategories Read(TFrmDbm& dbm);

    // GetHinsyuBunrui: the category of an item code.
    int Of(int code) const;

    // The label of the category's subtotal row: "労　務　費　小　計" (1),
    // "諸　経　費　小　計" (2), fBunMei1..fBunMei4 + "　小　計" (3-6),
    // "そ　の　他　小　計" (7).
    QString SubtotalLabel(int category) const;

    // fBunMei1..fBunMei4, the names of the categories other 1 to other 4.
    const std::array<QString, 4>& Names() const { return names_; }
    // The label of the category in the composition chart: "労務費" (1),
    // "諸経費" (2), fBunMei1..fBunMei4 or "その他１".."その他４" where empty
    // (3-6), "その他" (7).
    QString ChartLabel(int category) const;

private:
    // Settings ranges 1-14 (index 0 unused).
    std::array<calc::CodeRange, 15> ranges_{};
    // fBunMei1..fBunMei4.
    std::array<QString, 4> names_{};
};

}  // namespace nm
