// Construction items with their parents and switches; see item_rows.h.
#include "app/calc/item_rows.h"

#include "app/calc/calc_support.h"
#include "platform/db/table.h"

#include <QSet>

namespace nm {

std::map<int, ItemRow> ReadItemRows(db::Table& items, const QString& misNo) {
    std::map<int, ItemRow> rows;
    // The primary index leads with fMisNo, so this range holds exactly the estimate's items.
    ReopenOnIndex(items, QString());
    items.SetRange({misNo}, {misNo});
    for (; !items.Eof(); items.Next())
        rows[Int(items, "fKouNo")] = {Int(items, "fOKouNo"), Int(items, "fFLG")};
    return rows;
}

bool ItemSwitchedOff(const std::map<int, ItemRow>& rows, int kouNo) {
    QSet<int> seen;
    // Climbs the parent column: with item 7 (flg 1, parent 3) and item 3 (flg 0, parent 0), asking
    // for 7 answers true; the root row's own flag is read only when kouNo starts at 0.
    for (;;) {
        const auto it = rows.find(kouNo);
        if (it == rows.end()) return false;
        if (it->second.flg == 0) return true;
        if (it->second.parent == 0 || kouNo == 0) return false;
        if (seen.contains(kouNo)) throw KouTreeDamaged();
        seen.insert(kouNo);
        kouNo = it->second.parent;
    }
}

}  // namespace nm
