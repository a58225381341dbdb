// Set items (セット品番): an item of the item master whose fSetFlg is "1" and
// whose components are listed in M9HINSET.DB (key fCD;fGyo; fHinCD the
// component, fBai its multiplier, fKu1 1 when the component's own default
// quantity fHinSu1 is taken instead). Typing a set code into a detail line
// replaces that line by one line per component.
#pragma once

#include "app/calc/estimate_context.h"

#include <QString>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

// The warning of a set item that has no components.
extern const QString kMsgSetWithoutComponents;

enum class SetItemKind {
    NotSet,     // no item, or an item that is not a set
    Set,        // a set item with its first component row
    EmptySet,   // a set item without component rows
};

// What item `code` is, read through cursors of its own on the item master
// and the set table.
SetItemKind SetItemKindOf(TFrmDbm& dbm, int code);

// Rounding settings the expansion reads (the settings row and the header).
struct SetRounding {
    int suHa = 1;    // gSuHa: quantity rounding mode
    int suSyo = 3;   // gSuSyo: quantity decimals
    int tanSyo = 1;  // gTanSyo: unit-price decimals
    int hasu = 1;    // the header's fHasu: unit-price rounding mode
};

// gSuHa, gSuSyo and gTanSyo from the settings row (defaults 1, 3, 1 for an
// empty field); `hasu` from the header row given (its fHasu, 0 when empty).
SetRounding ReadSetRounding(TFrmDbm& dbm, db::Table& header);

// Where and how the expansion works.
struct SetExpansionTarget {
    QString misNo;      // the estimate key
    int kouNo = 0;      // the construction item shown
    int insGyoNo = 0;   // InsGyoNo: the number a new line takes
};

// ExpandSetHin: `lines` is the window's line table, its current record in
// edit state (an existing line, reused by the first component) or insert
// state (a new line numbered target.insGyoNo) holding set code `setCode`.
// The caller takes the undo snapshots before. Shifts the following lines and the ranges of
// the item's subtotal and tax lines, then fills one line per component that
// exists in the item master by assigning its code to fHinCD (the table's
// validate handler fills the line from the master) and its quantity:
// count x multiplier rounded by the quantity settings, or for a unit "式"
// quantity 1 and the prices times count x multiplier rounded by the header's
// rounding. Each line is posted with the table's after-post, after-insert
// and after-cancel handlers detached (restored afterwards, also on error).
// Components missing from the master are skipped. Finally the item's formula
// lines, subtotal and tax lines and the totals up the tree are recalculated.
// Returns the number of the last line written (0 when none was).
int ExpandSetHin(TFrmDbm& dbm, EstimateContext& ctx, const SetExpansionTarget& target,
                 db::Table& lines, int setCode, double count, const SetRounding& rounding);

}  // namespace nm
