// The paper layouts of the estimate workbook as data: one row per item of
// the dialog's paper list that the sheet writer (estimate_sheet.h) and the
// cover block (estimate_cover.h) follow. Cells are given as Excel writes
// them ("B4", "B4:D8"); a range under "per row" names one area in each of
// its rows.
#pragma once

#include "platform/workbook/workbook.h"

#include <QString>

#include <vector>

namespace nm {

// The sheet's columns by letter.
enum SheetColumn : int { kColA = 1, kColB, kColC, kColD, kColE, kColF, kColG, kColH, kColI, kColJ, kColK };

// A font size set on a range.
struct SizedRange {
    const char* range;
    double points;
};

// A bottom edge under every cell of a range.
struct Underline {
    const char* range;
    int lineStyle, weight;
};

struct AlignedCell {
    const char* range;
    xlsx::HAlign align;
};

struct PageLayout {
    int paperSize;  // Excel's paper numbers: 9 A4, 13 B5
    xlsx::Orientation orientation;
    // Margins in points. The page blocks of the portrait layouts and of the
    // separate cover are taller, against their paper, than they are wide:
    // their top and bottom margins leave each block room on its page at the
    // scale that fits the sheet one page wide (page_setups.h).
    double header, top, left, right, footer, bottom;
    double sheetFontSize;                             // on every sheet; 0 for none
    std::vector<const char*> widths;                  // from column A on
};

struct CoverLayout {
    std::vector<std::pair<const char*, const char*>> heights;  // rows ("13" or "13:18"), height
    double firstSheetFontSize;  // set on the whole first sheet after the heights; 0 for none
    const char* pageNumber;     // nullptr: the cover carries none
    const char* title;
    double titleSize;
    const char* titleMerge;
    const char* date;
    double dateSize;            // 0: the sheet's size
    const char* customer[2];    // upper and lower line
    bool customerAlwaysTwoLines;  // the lower line even when fTei2 is empty
    SizedRange customerSize;
    const char* customerMerges;  // per row
    const char* numberCaption;   // "No.", right
    const char* number;          // fMisNo2, left
    const char* numberSizeRange;  // size 10 there; nullptr for none
    const char* greetings[3];
    const char* greetingsSizeRange;  // size 10 there; nullptr for none
    const char* amountCaptionCells[3];
    const char* amountCaptions[3];
    std::vector<SizedRange> amountCaptionSizes;
    const char* amounts[3];  // amount, tax, total
    std::vector<SizedRange> amountSizes;
    const char* amountMerges;  // per row, made whatever CbSpeed1 says; nullptr for none
    // Own company.
    const char* company[3];  // fMei2, fMei1, fMei3
    const char* postcode;
    const char* address[2];
    const char* tel;
    const char* fax;           // nullptr: fax joined to the tel cell after faxJoint
    const char* faxJoint;
    std::vector<SizedRange> companySizes;
    std::vector<const char*> companyMerges;  // per row, in order
    std::vector<AlignedCell> companyAligns;  // after the merges
    std::vector<SizedRange> companySizesLast;  // after the merges
    // Person in charge, conditions.
    const char* personCaption;
    const char* person;
    const char* personMerge;
    const char* conditionCaptions[6];
    const char* conditionValues[6];
    std::vector<const char*> conditionMerges;  // per row
    SizedRange conditionValueSize;             // range nullptr for none
    // Stamp boxes of 37 points: the left of each, the top, in points.
    std::vector<double> stampLefts;
    double stampTop;
    std::vector<Underline> underlines;  // with CbKeisen
    std::vector<const char*> textFormats;
    std::vector<const char*> textFormatsUnlessSpeed;
    // Where the breakdown starts.
    bool pageBreakAfter;  // a manual break below the cover, always
    int endRow;
    int firstLineLimit;
};

struct BreakdownLayout {
    int lastColumn;  // also the column of the page number
    int quantity, unit, price, amount, remarks;  // columns; remarks 0 for none
    bool splitName;       // name and detail (after "_") in B and D
    bool headOnEveryPage;  // the first page block too opens with a page head
    int laterLineLimit;
    int titleColumn;
    double titleSize;
    const char* titleHeight;
    int titleMergeLeft, titleMergeRight;
    int titleToHeading;  // rows from the title to the item heading
    double headingRowSize;  // 0 for none
    double footTextSize, footSumSize;  // 0 for none
    bool footMergedAlone;  // the foot row merged B:D before its text, not with the block
    int nameMergeRight;
    // The remarks merged up to this column on every block row but the foot
    // row, whose rules then stop at the remarks column; 0 for none.
    int remarksMergeRight;
    const char* rowHeight;
    int heightBelowFoot;    // rows below the foot row that take the height
    double lineRowsSize;    // on B to the amount, the line rows; 0 for none
    int hairFromColumn;     // inner rules from this column to the last
    std::vector<int> textColumns;  // number format "@"
};

struct PaperLayout {
    int paper;  // CbPaper's item
    PageLayout page;
    CoverLayout cover;
    BreakdownLayout breakdown;
};

// The layouts the sheet writer takes: CbPaper items 0 to 7.
bool HasPaperLayout(int paper);
// Raises std::out_of_range for an item without a layout.
const PaperLayout& PaperLayoutOf(int paper);

}  // namespace nm
