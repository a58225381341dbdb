// Item codes of the item master editor: class x 1000 + n (1001..90999).
// The class list and its filter limits, the check of a typed code, the code
// proposed for a new row and the search by code or item number.
#pragma once

#include "app/item_code_limits.h"
#include "platform/db/table.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace nm {

struct CodeLimits {
    int low = kFirstItemCode;
    int high = kLastItemCode;
};

// The codes of a class (c x 1000 + 1 .. c x 1000 + 999); class 0 ("全分類")
// gives every item code.
CodeLimits ClassCodeLimits(int classCode);

// The entries of the class list: "0  全分類", then per class of M9HIMST.DB in
// code order its code with two blanks cut to two characters, a blank and its
// name ("5  配管", "12 器具"). `classes` is read from its first row.
QStringList ClassListEntries(db::Table& classes);
// The class of an entry: its first two characters as a number (0 when none).
int ClassOfEntry(const QString& entry);

// The error message for a typed item code, empty when it is accepted: with
// "全分類" (selectedClass 0) the code's class must have a row in `classes`;
// with a class selected the code must lie in that class's codes. Codes that
// are not whole numbers are refused as numbers.
QString CheckItemCode(const QString& text, int selectedClass, db::Table& classes);

// The code before which nothing is free: the candidate after the row before
// `a` in code order (or the class's first code when there is none). With a
// class selected a candidate of another class becomes the class's first code;
// a candidate ending in 000 is raised by one. 0 when `a` is not an item or
// there is no gap. `items` is a cursor on the primary index without range.
int NextHinCD(db::Table& items, int a, bool classSelected);

// The code proposed for a row inserted before `insCD`: nothing (0) when
// `insCD` is 0, when the row was started by Down at the end, or when `insCD`
// ends in 001 (a proposal there would fall into the previous class).
int ProposedItemCode(db::Table& items, int insCD, bool startedByDown, bool classSelected);

// The search "品コード入力": a text of digits only worth at most 99999 is a
// code; anything else is an item number, looked up in `byNumber` (index
// "ix2", no case) at or after it (the last row when every number is before
// it), taken literally. The code to go to; nothing when there are no items.
struct SearchTarget {
    bool byCode = true;
    int code = 0;
};
std::optional<SearchTarget> FindSearchTarget(db::Table& byNumber, const QString& input);

}  // namespace nm
