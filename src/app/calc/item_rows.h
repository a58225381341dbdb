// The construction items of an estimate as the flag routines need them: each
// item's parent and its switch fFLG, read from M10KBN.DB in one walk, and the
// question whether an item or one of its ancestors is switched off.
#pragma once

#include <QString>
#include <map>

namespace nm::db {
class Table;
}

namespace nm {

struct ItemRow {
    int parent = 0;  // fOKouNo
    int flg = 0;     // fFLG: 0 switched off
};

// The items of estimate misNo by number. Reopens `items` on its primary
// index and leaves it ranged on the estimate.
std::map<int, ItemRow> ReadItemRows(db::Table& items, const QString& misNo);

// True when item kouNo or one of its ancestors below the root is switched
// off (fFLG 0); an item that does not exist is not. A looping parent chain
// raises KouTreeDamaged.
bool ItemSwitchedOff(const std::map<int, ItemRow>& rows, int kouNo);

}  // namespace nm
