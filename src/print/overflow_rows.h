// The print-overflow rows (M10PrtMei.DB, key = the estimate's fMisNo): one
// row per detail line whose name, name parts, remarks or part number did
// not fit their print frame at the last print or preview, with the font,
// size, style and frame width of each column that overflowed. The
// print-overflow editor shows them; the material summary keeps rows of its
// own under the key + "z".
#pragma once

#include "print/print_items.h"

#include <QString>

namespace nm {

namespace db {
class Table;
}

// Column 1-6 of the per-column fields for print items 26 (name), 150
// (second name part), 323 (third name part), 31 (remarks), 313 (second
// remarks) and 25 (part number); 0 for any other item.
int OverflowColumn(int item);

// A line's name split as a layout prints it: with item 150 at the first
// single-byte "_" into the name and the second part; with item 323 the
// second part again at its first "_", or, without 150, the name at its
// second "_" into the name and the third part. A name without "_" stays whole.
struct NameParts {
    QString mei, mei2, mei3;
    bool mei2Flg = false, mei3Flg = false;
};
NameParts SplitNameParts(const QString& name, bool has150, bool has323);

// What is recorded for one overflowing cell.
struct OverflowCell {
    int column = 0;  // OverflowColumn of the item
    QString fontName;
    int fontSize = 0;
    int fontStyle = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
    int frameWidth = 0;  // 0.1 mm
};

// Records the cell for the detail line `line` in the open table (the
// caller empties the estimate's rows before a run, DeletePrtMeiFile): the
// line's row is made (with the line's fields and its name split by
// `hasPart2`/`hasPart3`) when it has none yet; the cell's column is set.
void RecordOverflow(db::Table& table, const HeaderField& line, bool hasPart2, bool hasPart3,
                    const OverflowCell& cell);

}  // namespace nm
