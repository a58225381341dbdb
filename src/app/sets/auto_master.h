// Detail lines and the item master (M9HINMEI.DB): the automatic master that
// writes a posted line back into its item, the default code of a code-less
// line, and the copy of an item's picture into a line.
#pragma once

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

// AutoMasterMod: the current record of `line` (being posted) is written
// back into the item master when its code is 1000-89999 and its fHikCD is
// the settings' current item-master folder code. An item missing from the
// master is appended. Copied when different: name, part number, unit
// (never "〃"), the labour rate of the line's column (the line's fMKake of
// that column follows), list price, URL, region, external codes, picture
// (when the sizes differ), supply rate and rates; the unit price and cost
// only when `customerRate` (the header's fTRitsu) is 100 and the line is
// neither a price-as-text line nor a single "式". A changed item gets the
// settings' colour fAColor and 0 in its empty numeric fields and is posted;
// an unchanged one is left as it was.
void AutoMasterMod(TFrmDbm& dbm, db::Table& line, int customerRate);

// SetAutoHinCD: a line (in edit or insert state) whose code is empty gets
// the settings' default code fAHinCD (when not 0) without running the code's
// validate handler, and as item kind the settings' fAHsyCD, or when that is
// 0 the kind of the code's class in M9HIMST.DB (when the class exists).
void SetAutoHinCD(TFrmDbm& dbm, db::Table& line);

// SetMeiImage: fImage of the line (in edit or insert state) := a copy of
// fImage of the item `item` stands on.
void SetMeiImage(db::Table& item, db::Table& line);

}  // namespace nm
