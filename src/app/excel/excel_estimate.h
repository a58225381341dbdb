// The estimate as the Excel sheet writers read it, and the export dialog's
// choices they follow.
#pragma once

#include "app/excel/print_heading.h"

#include <QString>

#include <vector>

namespace nm {

class TFrmDbm;

// One detail line; numbers as the totals engine reads them (empty is 0).
struct ExcelLine {
    int gyoKu = 0;  // line kind
    QString mei, tani, bikou, tanStr, kinStr;
    double mSu = 0, mTan = 0, kin = 0;  // fMSu, fMTan, fKin
    double souTan = 0, souKin = 0;      // tax-inclusive fSouTan, fSouKin
};

// The print-heading record an item uses (SelectPrhRecord): the captions and
// texts of the record left current, and whether one was found for the item.
struct ItemHeading {
    bool found = false;  // ReadPrhFlg
    HeadingCaptions captions;
    QString hyoM, moji1, moji2;
};

struct ExcelItem {
    int kouNo = 0;
    QString heading;  // fMei of the line that calls the item; empty when none
    ItemHeading prh;
    std::vector<ExcelLine> lines;
};

struct ExcelEstimate {
    int zSyori = 0;  // 3: prices include tax
    QString hyodai;  // the cover's title fHyodai
    std::vector<ExcelItem> items;  // flagged items in output order
};

// The dialog's choices, with its defaults; M7expexl.dat keeps them
// (excel_settings.h) but for hinUB, which the registry holds.
struct ExcelOptions {
    int paper = 0;              // CbPaper: the paper layout, 0 to 7
    bool keisen = true;         // CbKeisen: borders
    bool pageBreak = true;      // CbPageBreak: fixed lines per page, manual breaks
    bool sheetPerItem = false;  // CbSheet: items 1 on, each on a sheet of its own
    bool siki = false;          // CbSiki: no unit price on a lump-sum line
    bool speed = false;         // CbSpeed1: no merges
    int hyodai = 2;             // CbHyodai: 0 EdHyodai, 1 the cover's title, 2 fHyoM
    QString edHyodai;
    QString mMoji1 = QStringLiteral("下記の通りお見積り申し上げます。");  // cover greetings
    QString mMoji2, mMoji3;
    QString edJiyo = QStringLiteral("次　葉　繰　越");
    QString edKei = QStringLiteral("合　　計");
    QString edZenyo;            // brought-forward text; empty for none
    bool hinUB = false;         // HinUBFlg: the first half-width "_" of a name as a blank
    bool operator==(const ExcelOptions&) const = default;
};

// Reads the estimate `misNo` over the estimate export's walk: the items
// flagged for output in the order the settings choose, each with its lines,
// its calling line's name and its print-heading record. A number text that
// is no number raises Error.
ExcelEstimate ReadExcelEstimate(TFrmDbm& dbm, const QString& misNo);

}  // namespace nm
