// Undo snapshots and backup copies.
#include "estimatefile/undo_backup.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/line_records.h"
#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "estimatefile/records/delphi_values.h"
#include "estimatefile/records/record_file.h"

#include <QStringList>

#include <optional>

namespace nm::nm8 {

namespace {

// Opens the tables that are closed and closes exactly those again.
class OpenedForTheCall {
public:
    // Only tables that are inactive on entry are opened and remembered, so the destructor closes
    // exactly those and leaves the tables the caller had open as they were.
    explicit OpenedForTheCall(std::initializer_list<db::Table*> tables) {
        for (db::Table* t : tables)
            if (!t->Active()) {
                t->Open();
                opened_.push_back(t);
            }
    }
    ~OpenedForTheCall() {
        for (db::Table* t : opened_) t->Close();
    }
    // Copying is deleted because two owners would close the same tables twice.
    OpenedForTheCall(const OpenedForTheCall&) = delete;
    OpenedForTheCall& operator=(const OpenedForTheCall&) = delete;

private:
    std::vector<db::Table*> opened_;
};

// Records are written in this order: header 1, header 2, lines, items, and the count is sealed
// last; LoadUndoFile relies on the header records coming first.
void writeSnapshot(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   int version, LineRecordCache* cache = nullptr) {
    RecordFileWriter out(fileName);
    Nm8Writer w(out);
    w.WriteKenRec1(header);
    w.WriteKenRec2(header);
    w.WriteMeiRec(header, lines, version, cache);
    w.WriteKbnRec(header, items);
    w.SealRecordCount();
    out.commit(RecordFileWriter::Sync::NoSync);
}

// The header totals a snapshot restores.
const QStringList kRestoredTotals1 = {"fSouKin", "fNyukin", "fBuKin2", "fBuGen2", "fTeiKin"};
const QStringList kRestoredTotals2 = {
    "fKin", "fGenka", "fZai", "fZGen", "fRKin", "fRGen", "fKKin", "fKGen", "fTa0Kin", "fTa0Gen",
    "fTa1Kin", "fTa1Gen", "fTa2Kin", "fTa2Gen", "fZei", "fBuKin", "fBuGen", "fTa3Kin", "fTa3Gen",
    "fTa4Kin", "fTa4Gen",
};

void setTotals(db::Table& header, const RecordLayout& layout, const RecordValues& values,
               const QStringList& names) {
    // Each name is looked up in the record's layout, and its value is set on the header field of
    // the same name.
    for (const QString& name : names)
        header.FieldByName(name).SetValue(values[static_cast<size_t>(layout.indexOf(QStringView(name)))]);
}

void deleteRows(db::Table& source, const QString& key) {
    // The loop relies on each Delete leaving the cursor on the key's next row until none remain.
    auto cursor = openEstimateCursor(source, key, CursorOrder::PrimaryKey);
    while (!cursor->Eof()) cursor->Delete();
}

}  // namespace

// A separator is added only to a non-empty folder that lacks one: folder "s" with n 1 gives
// "s/temp001.dat", and an empty folder gives just "temp001.dat".
QString undoFileName(const QString& settingsFolder, int n) {
    QString folder = settingsFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("temp00%1.dat").arg(n);
}

void SaveUndoFile(int n, const QString& settingsFolder, db::Table& header, db::Table& lines,
                  db::Table& items, LineRecordCache* cache) {
    // Snapshots of the edited tables use version 7 and may reuse the cache; SaveUndoFileDbm writes
    // version 6 without one.
    writeSnapshot(undoFileName(settingsFolder, n), header, lines, items, 7, cache);
}

void SaveUndoFileDbm(int n, const QString& settingsFolder, const QString& key, db::Table& header,
                     db::Table& lines, db::Table& items) {
    OpenedForTheCall open{&header, &lines, &items};
    auto row = openEstimateCursor(header, key, CursorOrder::PrimaryKey);
    // Without a header row for the key nothing is written, and the old snapshot stays.
    if (row->Eof()) throw Abort();
    writeSnapshot(undoFileName(settingsFolder, n), *row, lines, items, 6);
}

void LoadUndoFile(const QString& settingsFolder, const QString& key, db::Table& header,
                  db::Table& lines, db::Table& items) {
    // The snapshot is opened before any table is opened or changed, so a missing or unreadable
    // file touches nothing.
    const RecordFileReader file(undoFileName(settingsFolder, 1), kRecordSize);
    OpenedForTheCall open{&header, &lines, &items};
    // Locate makes the key's header row current; the Edit and Post below change that row.
    if (!header.Locate(QStringLiteral("fMisNo"), {key})) throw Abort();
    ParseOptions options;
    options.mode = ParseMode::UndoSnapshot;
    const Nm8Content content = parseNm8(file, options);
    // A snapshot is written header records first: one without them is cut
    // off (or empty) and would replace the estimate with nothing. One cut
    // after them parses, but not with the records its record 2 counts.
    if (!content.header1 || !content.header2) throw Nm8DamagedError(undoFileName(settingsFolder, 1));

    try {
        // Old items and lines are deleted and the new ones appended within one transaction,
        // committed only after every step has succeeded.
        db::Database::Transaction transaction(header.GetDatabase());
        deleteRows(items, key);
        deleteRows(lines, key);
        if (content.header1 || content.header2) {
            header.Edit();
            if (content.header1) setTotals(header, header1Layout(), *content.header1, kRestoredTotals1);
            if (content.header2) setTotals(header, header2Layout(), *content.header2, kRestoredTotals2);
            header.Post();
        }
        appendLines(content, key, lines);
        appendItems(content, key, items);
        transaction.Commit();
    } catch (...) {
        // Pending edits are cancelled on each active table before the exception is rethrown, so no
        // table stays in edit mode.
        for (db::Table* t : {&header, &lines, &items})
            if (t->Active() && t->Editing())
                t->Cancel();
        throw;
    }
}

QString makeBackUpFName(const QString& caption, const QDateTime& when) {
    return caption + QLatin1Char(' ') + when.toString(QStringLiteral("MMdd_hhmmss"));
}

QString backupFileName(const QString& backupFolder, const QString& backUpFName) {
    QString folder = backupFolder;
    // Unlike undoFileName, an empty folder becomes "/" here; SaveBackupFile never reaches this
    // with one, because writesBackup requires a folder.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("~=") + backUpFName + QStringLiteral(".nm8");
}

namespace {
// Backup copies are written as version 6 files.
constexpr int kBackupVersion = 6;

// No copy of a window that shows a backup copy itself, nor without a folder.
bool writesBackup(const QString& backupFolder, const QString& backUpFName) {
    // SaveBackupFile and PrimeBackupLines both use this test, so the cache is primed only where
    // copies will be written.
    return !backUpFName.startsWith(QLatin1String("~=")) && !backupFolder.isEmpty();
}
}  // namespace

void SaveBackupFile(const QString& key, const QString& backupFolder, const BackupWindow& window,
                    db::Table& header, db::Table& lines, db::Table& items, db::Table& memo) {
    if (!writesBackup(backupFolder, window.backUpFName)) return;
    const QString fileName = backupFileName(backupFolder, window.backUpFName);
    std::optional<RecordFileWriter> file;
    // With a spare, the writer is built from it so that only changed blocks are written; the
    // optional holds whichever writer was made.
    RecordFileWriter& out = window.spare ? file.emplace(fileName, *window.spare) : file.emplace(fileName);
    OpenedForTheCall open{&header, &lines, &items, &memo};
    auto row = openEstimateCursor(header, key, CursorOrder::PrimaryKey);
    // Without a header row no records are written, but the commit below still replaces the copy
    // with an empty file.
    if (!row->Eof()) {
        Nm8Writer w(out);
        w.WriteKenRec0(*row, kModeWindow, &window.state);
        w.WriteKenRec1(*row);
        w.WriteKenRec2(*row);
        w.WriteMeiRec(*row, lines, kBackupVersion, window.lines);
        w.WriteKbnRec(*row, items, window.items);
        // An fPHyo that is empty or not an integer counts as print kind 0.
        const int printKind =
            parseIntegerText(row->FieldByName(QStringLiteral("fPHyo")).AsString()).value_or(0);
        w.WriteGridColumns(printKind, window.columns);
        w.WriteMemoRec(memo, key);
        w.SealRecordCount();
    }
    // The copy is committed without a sync, as the snapshots are.
    out.commit(RecordFileWriter::Sync::NoSync);
}

void PrimeBackupLines(const QString& key, const QString& backupFolder, const QString& backUpFName,
                      LineRecordCache& cache, db::Table& lines) {
    if (!writesBackup(backupFolder, backUpFName)) return;
    OpenedForTheCall open{&lines};
    // Priming with version 6, the version SaveBackupFile writes, lets the first copy reuse the
    // encoded lines.
    cache.update(lines, key, kBackupVersion);
}

}  // namespace nm::nm8
