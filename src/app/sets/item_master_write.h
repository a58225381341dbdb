// Writing a detail line into the item master M9HINMEI.DB by hand: the
// master update of the line properties dialog (品名マスタ更新) and the item
// registration (品登録), with the checks the registration makes.
#pragma once

#include "app/masters/item_codes.h"

#include <QString>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

// Every Short, Long, Number or Money field of the current record that is
// empty gets 0.
void ZeroEmptyNumbers(db::Table& row);

// HinMasUpdate: the current record of `line` (with what is being typed)
// into the item of the line's code in dbm.TblHin (appended when missing):
// name, unit, the master prices fMasTan/fMasGen, default quantity, list
// price, the five master labour rates, kind, part number, URL, supply rate,
// rates, external codes and region; the item's other fields stay. Empty
// numeric fields become 0, fColor empty. dbm.TblHin stays open.
void HinMasUpdate(TFrmDbm& dbm, db::Table& line);

// The class code div 1000 exists in M9HIMST.DB.
bool ItemClassExists(TFrmDbm& dbm, int code);

// The item `code` exists in the item master.
bool ItemExists(TFrmDbm& dbm, int code);

// The registration's write: the current record of `line` as item `code`
// (overwriting an existing item's listed fields): name, unit, the estimate
// prices fMTan/fMGen, list price, the master labour rates with the line's
// own rate fKake in its column fKake1, kind, part number, URL, picture,
// supply rate, rates, external codes and region. A new item is a plain item
// (no set flag); empty numeric fields become 0, fColor empty. dbm.TblHin is
// left closed.
void RegisterLineAsItem(TFrmDbm& dbm, db::Table& line, int code);

}  // namespace nm
