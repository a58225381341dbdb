// Keeping the set items (セット品) of the item master in step when a set or an
// item is deleted or changed: M9HINSET.DB holds the components of each set
// (fCD set code, fGyo row, fHinCD component), and a component's item row in
// M9HINMEI.DB carries the set mark fSetFlg.
#pragma once

namespace nm {

class TFrmDbm;

// Deletes every row of set `setCode`. A component used by no other set
// loses its set mark. Runs as one transaction of the item-master database;
// TblSet is left closed on its primary index, TblHin as it was (refreshed).
void SetHinDel(TFrmDbm& dbm, int setCode);

// Removes item `itemCode` from every set; the rows after a removed one move
// up by one, so each set stays numbered without gaps.
void KoHinDel(TFrmDbm& dbm, int itemCode);

}  // namespace nm
