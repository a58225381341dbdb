// The ten report slots of an estimate as the print dialog holds them: the
// layout name of each slot (M10RepName.DB), the kind of file found for it in
// the layout folder and what its header says (report kind and paper), and
// the print options of the estimate header (fPrtOp).
#pragma once

#include <QString>

#include <array>

namespace nm {

namespace db {
class Table;
}

struct ReportSlot {
    QString name;   // layout name, file name without extension
    QString ext{};    // ".rp8" ... ".nrp" of the file found
    bool found = false;
    QChar kind{};     // report kind character of the file's header
    QString paper{};  // paper text of the header
};

constexpr int kReportSlotCount = 10;
using ReportSlots = std::array<ReportSlot, kReportSlotCount>;

// The names of estimate misNo's slots from the open table `rep`.
void ReadSlotNames(db::Table& rep, const QString& misNo, ReportSlots& all);
// Writes the names: an emptied slot loses its row, a named one gets or
// keeps its row with the name. The caller holds the transaction.
void WriteSlotNames(db::Table& rep, const QString& misNo, const ReportSlots& all);

// What the first record of a layout file says: its report kind
// character, paper text and (old 193-byte layouts) version.
struct LayoutHeaderInfo {
    QChar kind;
    QString paper;
    int version = 0;
};
// Reads the header of the layout at `path`, a 193-byte record for an old
// layout (`old`), else 225 bytes; false when the file cannot be read or is
// shorter than a record.
bool ReadLayoutHeader(const QString& path, bool old, LayoutHeaderInfo& info);

// Looks every named slot's layout up in `folder` (".rp8" first, ".nrp"
// last) and reads kind and paper from its header. A file that cannot be
// read, or too short for a header, counts as found with no kind (it is
// greyed and cannot be printed).
void ReadRepHeaders(const QString& folder, ReportSlots& all);

// Paper text of a header's paper code; custom sizes in millimetres.
QString PaperText(int code, double widthMm, double lengthMm);
// "見積書", "材料集計表", "原価明細表", "発注書", "件名一覧表"; "" for others.
QString KindText(QChar kind);

// The slot a stored slot field names: "A" slot 10, "1"-"9" that slot, else 0.
int SlotOfField(const QString& field);
// The field of slot 1-10.
QString ReportSlotField(int slot);

// The name a layout file registers under: its file name without folder and
// without its last four characters (the extension with its dot).
QString RegisteredName(const QString& fileName);

// The print options fPrtOp: 15 characters, '1' on; position 15 always '0'.
enum PrintOption {
    kOptDefault = 0,    // follow the printer's paper orientation
    kOptOut,            // output to an image file
    kOptNoDate,         // do not print the submission date
    kOptGroup,          // group repeated item names
    kOptBukake,         // labour totals include composite-price lines
    kOptFu,             // negative numbers in colour
    kOptFuLine,         // ... the whole line
    kOptRem,            // remark lines in colour
    kOptRemLine,        // ... the whole remark line
    kOptRemBold,        // remark lines bold
    kOptAllItems,       // print all construction items
    kOptScale,          // shrink fonts so that texts fit
    kOptTree,           // construction items as a tree
    kOptTreeBold,       // first-level items bold
    kPrintOptionCount
};
using PrintOptions = std::array<bool, kPrintOptionCount>;
PrintOptions ParsePrintOptions(const QString& text);
QString PrintOptionsText(const PrintOptions& options);

}  // namespace nm
