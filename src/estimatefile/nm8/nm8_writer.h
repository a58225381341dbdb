// Writing an estimate from the work tables into a .nm8 file.
//
// SaveMisFile8 writes the whole estimate; the part routines of Nm8Writer
// write one group of records each and are shared with the undo snapshots and
// the backup copies. Every write goes to a temporary file that replaces the
// target only when complete: a failure half-way (a line code that is no
// number, a layout file that cannot be read, a full disk) leaves the old file
// as it was.
#pragma once

#include "estimatefile/nm8/nm8_window.h"
#include "estimatefile/records/record_buffer.h"
#include "estimatefile/records/record_file.h"
#include "platform/db/table.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace nm::nm8 {

class ItemRecordCache;
class LineRecordCache;

// Where SaveMisFile8 finds what is not in the estimate's own tables.
struct SaveContext {
    SaveContext(db::Table& grid, db::Table& memo, db::Table& repNames)
        : grid(grid), memo(memo), repNames(repNames) {}

    db::Table& grid;      // M7Grid.DB (TblGrd)
    db::Table& memo;      // M9memo.db (TblMem)
    db::Table& repNames;  // M10RepName.DB (TblRep)
    // The window's save history (TblMLog); written unless the mode is 2.
    db::Table* saveLog = nullptr;
    // The window's state for record 0; zeros when absent or in mode 2.
    std::optional<WindowState> window;
    // The report folder with a trailing "/"; when unset, "RepDir" of section
    // "Path" of NM101.ini.
    std::optional<QString> reportFolder;
};

// The version value of a target: 8 for a ".nm8" extension in any case, else
// 0. Memo pages are written only for 8; fHatCD only for versions above 2.
int targetVersion(const QString& fileName);

// Writes the estimate whose header row is the current row of `header` (its
// fMisNo selects the rows of `lines`, `items` and the context's tables).
// Mode 0: an estimate in a window (window bytes and save history written);
// mode 2: without a window. Raises Error on failure; the target is then
// unchanged.
void SaveMisFile8(const QString& fileName, int mode, db::Table& header, db::Table& lines,
                  db::Table& items, const SaveContext& context);

// The part routines over one open record file (MisRec and MisStream).
class Nm8Writer {
public:
    explicit Nm8Writer(RecordFileWriter& out);

    void WriteKenRec0(db::Table& header, int mode, const WindowState* window);
    void WriteKenRec1(db::Table& header);
    void WriteKenRec2(db::Table& header);
    // Records 3 of the estimate's lines in the order of the line table's
    // current index, each with its image records, and the records 7 of fURL
    // (see line_records.h); through the window's cache when given.
    void WriteMeiRec(db::Table& header, db::Table& lines, int version, LineRecordCache* cache = nullptr);
    // Records 4 in item-number order, so that the root item 0 is in slot 0 of
    // the first record. With a cache, only the items written since its last
    // use are read again.
    void WriteKbnRec(db::Table& header, db::Table& items, ItemRecordCache* cache = nullptr);
    void WriteGridRec(db::Table& grid, const QString& key);
    // Records 5 of a window's live grid columns (backup copies).
    void WriteGridColumns(int printKind, const std::vector<GridColumnState>& columns);
    void WriteMemoRec(db::Table& memo, const QString& key);
    void WriteRepNameRec(db::Table& repNames, const QString& key);
    // The "rep" records of one layout file. Raises Error when it cannot be
    // read; a file whose name is longer than 255 bytes cannot be carried and
    // is skipped.
    void WriteRepFileRec(const QString& fileName);
    // The layouts of the print slots switched on in the header, found in
    // `reportFolder` by name and extension.
    void WriteRepFiles(db::Table& header, db::Table& repNames, const QString& reportFolder);
    void WriteMisLogRec(db::Table& header, db::Table& log);
    // Writes into record 2 the number of records written after it (see
    // kRecordCountMark); the last step of an undo snapshot or backup copy
    // before the file is committed.
    void SealRecordCount();

private:
    void flushRecord();

    RecordFileWriter& out_;
    RecordBuffer rec_;
    RecordBuffer header2_;
    qint64 header2Index_ = -1;
};

// The layout file of a report name in the folder: the first of the
// extensions ".rp8", ".rp7", ".rp6", ".rp5", ".rp4", ".rp2", ".nrp" that
// exists (a name spelled in other case counts). Empty when none exists or
// when the name would leave the folder.
QString findLayoutFile(const QString& reportFolder, const QString& name);
// The same over the layout extensions a format knows, in order of preference.
QString findLayoutFile(const QString& reportFolder, const QString& name, const QStringList& extensions);

}  // namespace nm::nm8
