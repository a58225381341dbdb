// New item codes from the range tables; see new_item_codes.h.
#include "app/exchange/pricebooks/new_item_codes.h"

#include "app/item_code_limits.h"
#include "platform/db/table.h"
#include "platform/messages.h"

namespace nm {

NewItemCodes::NewItemCodes(db::Database& hinDatabase, PriceBook, RangeRows& rows)
    : db_(hinDatabase), rows_(rows) {
    // Every class code of M9HIMST.DB is read once here; takeFree gives 0 for any class not in this
    // set.
    db::Table classes(db_, QStringLiteral("M9HIMST.DB"));
    classes.Open();
    for (classes.First(); !classes.Eof(); classes.Next()) classes_.insert(classes.FieldByName("fCD").AsInteger());
}

bool NewItemCodes::usableRow(size_t row, int& first, int& last) {
    first = rows_[row].value(6).toInt();
    last = rows_[row].value(7).toInt();
    // insert reports true only the first time a row is checked, so each row's messages appear at
    // most once per object; bounds outside 1 to 99 are reported, but the row is still used when
    // first <= last.
    const bool report = reported_.insert(row).second;
    if (report) {
        if (first < 1 || first > 99) showMessage(QStringLiteral("start Hme error"));
        if (last < 1 || last > 99) showMessage(QStringLiteral("end Hme error"));
    }
    if (first > last) {
        if (report) showMessage(QStringLiteral("start Hme > end Hme error"));
        return false;
    }
    return true;
}

int NewItemCodes::takeFree(int k, int from) {
    if (!classes_.count(k)) return 0;
    auto it = taken_.find(k);
    if (it == taken_.end()) {
        ClassCodes c;
        c.used.assign(1001, false);
        // Index 0 is never used; numbers whose code falls outside kFirstItemCode..kLastItemCode
        // are marked taken up front, so such codes are never given.
        for (int n = 1; n <= 999; ++n) c.used[n] = k * 1000 + n < kFirstItemCode || k * 1000 + n > kLastItemCode;
        db::Table items(db_, QStringLiteral("M9HINMEI.DB"));
        items.Open();
        items.SetRange({k * 1000 + 1}, {k * 1000 + 999});
        // With items 3001 and 3002 present, firstFree ends at 3, so takeFree(3, 1) gives 3003 and
        // moves firstFree to 4.
        for (items.First(); !items.Eof(); items.Next()) c.used[items.FieldByName("fCD").AsInteger() - k * 1000] = true;
        while (c.firstFree <= 999 && c.used[c.firstFree]) ++c.firstFree;
        it = taken_.emplace(k, std::move(c)).first;
    }
    ClassCodes& c = it->second;
    int n = std::max(from, c.firstFree);
    while (n <= 999 && c.used[n]) ++n;
    if (n > 999) return 0;
    c.used[n] = true;
    while (c.firstFree <= 999 && c.used[c.firstFree]) ++c.firstFree;
    return k * 1000 + n;
}

int NewItemCodes::ForKensetsu(int n) {
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (n < rows_[r].value(4).toInt() || n > rows_[r].value(5).toInt()) continue;
        int first = 0, last = 0;
        if (!usableRow(r, first, last)) continue;
        for (int k = first; k <= last; ++k)
            if (const int code = takeFree(k, 1)) return code;
    }
    return 0;
}

int NewItemCodes::ForSekisan(const QString& key) {
    for (size_t r = 0; r < rows_.size(); ++r) {
        QStringList& row = rows_[r];
        if (key < row.value(4) || key > row.value(5)) continue;
        int first = 0, last = 0;
        if (!usableRow(r, first, last)) continue;
        int k = first, from = 1;
        // Column 8 holds the last code this row gave, so the search resumes just after it: 5123
        // resumes at class 5 number 124, 5999 at class 6 number 1; the stored class, not column 6,
        // is then the start.
        if (const int given = row.value(8).toInt(); given > 0) {
            k = given / 1000;
            from = given % 1000 + 1;
            if (from > 999) {
                ++k;
                from = 1;
            }
        }
        // from goes back to 1 for every class after the first; writing row[8] needs the row to
        // have at least nine columns.
        for (; k <= last; ++k, from = 1) {
            if (const int code = takeFree(k, from)) {
                row[8] = QString::number(code);
                return code;
            }
        }
    }
    return 0;
}

}  // namespace nm
