// The print-heading record (M8PRH.db) a construction item's sheet uses, and
// the heading row written from it.
#pragma once

#include <QString>

namespace nm {

namespace db {
class Table;
}
namespace xlsx {
class Sheet;
}

// What the choice of an item's heading record looks at.
struct PrhChoice {
    int pNo = 0;                 // the item's fPNo; 0 names none
    int kouNo = 0;               // the item's fKouNo
    bool hasLines = false;
    int firstLineCode = 0;       // LineCode of the first line's fHinCD
    bool yusen = false;          // TblDrv's fYusen is 1
};

// The heading record of an item that names none: 98 for an item that lists
// sub-items (its first line calls one; item 0 without lines when fYusen is
// 1), 99 for one that lists items.
int DefaultPrhCode(const PrhChoice& item);

// Positions `prh` on the item's heading record (its own fPNo when a record
// has it, else the default) and answers ReadPrhFlg: whether one was found.
// When none is found, the record that was current stays current.
bool SelectPrhRecord(db::Table& prh, const PrhChoice& item);

// The captions of the heading row, from the current heading record.
struct HeadingCaptions {
    QString hinM, suM, taniM, tanM, kinM, biM;
};
HeadingCaptions CaptionsOf(db::Table& prh);

// Writes the heading row into `row` for the paper layout `paperIndex`
// (CbPaper's item 0 to 7): the captions as texts, centred over the row, the
// name caption left aligned when `speed` (no merges), a frame when `keisen`.
void WriteMeisaiTitle(xlsx::Sheet& sheet, int row, int paperIndex, const HeadingCaptions& captions,
                      bool speed, bool keisen);

}  // namespace nm
