// The detail lines that take part in a material summary (NextSyukeiMeisai),
// read once in the summary's order, and the print lines written for them.
//
// A line takes part when its line kind is 0-3 or 7, its item kind is not 0,
// it belongs to the order destination asked for (when one is), and its
// construction item takes part: with a list of items, the line's item is in
// the list; without one, a line of item 0 or below always, another when its
// item exists, is switched on (fFLG not 0) and no ancestor below the root
// is switched off.
#pragma once

#include "app/summary/material_summary.h"
#include "platform/db/row_appender.h"

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace nm {

class TFrmDbm;

namespace db {
class Field;
class Table;
}

// The fields of a detail line copied into its print line, in this order,
// each into the print line's field of the same name; after them the master
// unit price fMasTan, copied into fSouTan.
inline constexpr std::array<const char*, 19> kPrintLineCopies = {
    "fKouNo", "fGyoNo", "fHinCD", "fGyoKu", "fHinsyu", "fHinban", "fMei",  "fMSu",  "fGSu",  "fTani",
    "fMTan",  "fMGen",  "fKin",   "fGen",   "fKake1",  "fKake",   "fHatCD", "fBikou", "fBikou2",
};
inline constexpr size_t kCopiedMasTan = kPrintLineCopies.size();  // the slot of fMasTan
inline constexpr size_t kCopySlots = kPrintLineCopies.size() + 1;

struct SummaryLine {
    int kouNo = 0;
    int gyoKu = 0;
    int hinsyu = 0;
    int code = 0;     // fHinCD as an integer (LineCode)
    int hatCD = 0;
    QString hinCD;
    QString mei;
    QString tani;
    QString hinban;
    QString expCD1;
    QString expCD2;
    double mSu = 0, gSu = 0;      // own quantities
    double mTan = 0, mGen = 0;    // unit price, unit cost
    double kin = 0, gen = 0;      // amount, cost amount
    double masTan = 0, masGen = 0;
    double kake = 0;
    double teiTan = 0, teiKin = 0;
    // Quantities multiplied up the construction-item chain.
    double chainMSu = 0, chainGSu = 0;
    // The values copied into the print line (kCopySlots), as stored. NULL,
    // a whole number of an integer field, a real of a real field and a text
    // of a text field stand in `cells` (the texts' UTF-8 bytes in `texts`,
    // a copy of the bytes of the row read), so that they go into the print
    // line without a QVariant; any other
    // value stands in `others`, and its cell is Cell::Unread with the
    // value's place in `others` as its offset.
    std::array<db::detail::Cell, kCopySlots> cells{};
    std::vector<QVariant> others;
    QByteArray texts;
};

// The lines of estimate request.name that take part, ordered by item kind,
// code, unit price text, unit cost text and name (the line table's index
// "MeiIX5"), read through dbm.TblMei; their chain quantities are still 0.
// Raises KouTreeDamaged when the parents of the items loop.
std::vector<SummaryLine> ReadSummaryLines(TFrmDbm& dbm, const SummaryRequest& request);

// The print lines of a summary: appends one row per counted line into
// `printLines` (opened when closed), which stays open while they are added.
class SummaryPrintLines {
public:
    SummaryPrintLines(db::Table& printLines, QString key);
    ~SummaryPrintLines();
    // One print line for the line, counted into grid row `gridRow`.
    void Append(const SummaryLine& line, int gridRow);
    // Leaves the table on the last print line appended.
    void Finish();

private:
    db::Table& table_;
    db::RowAppender appender_;
    QByteArray key_;
    const db::Field& misNo_;
    const db::Field& overP1_;
    std::array<const db::Field*, kCopySlots> copies_{};
};

// Walks the lines (in their order) and writes the summary rows into `grid`
// (whose data rows are empty) and its total lists, one print line per line
// into `printLines`. Returns the grid's new row count.
int WriteSummaryRows(const std::vector<SummaryLine>& lines, const EstimateContext& ctx,
                     const SummaryRequest& request, TFrmDbm& dbm, SummaryGrid& grid,
                     SummaryPrintLines& printLines);

}  // namespace nm
