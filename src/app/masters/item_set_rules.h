// How the item master editor keeps the set table (M9HINSET.DB) and the set
// marks (fSetFlg: "1" set item, "2" component of a set) in step when an item
// row is posted or deleted, and the renumbering of set rows when a code
// changes. Every writer of set rows leaves foCD = fCD and foHinCD = fHinCD,
// so that a later code change does not move rows back to a stale code.
#pragma once

#include <QString>

namespace nm {

class TFrmDbm;

namespace db {
class Field;
class Table;
}

// The set column's text for a flag: "セット", "子品番" or nothing.
QString SetFlagDisplay(const QString& flag);

// Before the item row is posted: every empty number becomes 0 and the
// automatic master colour fColor is cleared.
void PrepareItemPost(db::Table& items);

// Text typed into the set column. When the row was a component ("2") and
// still is, asks "この品コードは子品番として使用されています。子品番を解除しますか？"
// and returns false on Cancel (nothing changed). "1" and "1 セット" set the
// flag "1", anything else clears it.
bool EnterSetFlag(db::Field& flag, const QString& text, const QString& oldFlag);

struct ItemChange {
    int oldCode = 0;     // 0 for a new row
    QString oldFlag;
    int code = 0;
    QString flag;
};

// After an item row was posted: the set rules by old and new flag. True
// when the set window is to open for the new set item.
bool AfterItemPost(TFrmDbm& dbm, const ItemChange& change);

// After an item row was deleted: its set rows, or its lines in other sets.
void AfterItemDelete(TFrmDbm& dbm, int oldCode, const QString& oldFlag);

// Every set row of set `oldCode` moves to `newCode`.
void SetHinRenum(TFrmDbm& dbm, int oldCode, int newCode);
// Every set row naming component `oldCode` names `newCode` instead.
void KoHinRenum(TFrmDbm& dbm, int oldCode, int newCode);

}  // namespace nm
