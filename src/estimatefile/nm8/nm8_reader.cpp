// The .nm8 reader: LoadMisFile8 applies a parsed file to the work tables.
#include "estimatefile/nm8/nm8_reader.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/file_refusal.h"
#include "estimatefile/nm8/line_rows.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/records/column_binding.h"
#include "estimatefile/records/record_file.h"
#include "estimatefile/records/report_names.h"
#include "platform/cp932.h"

namespace nm::nm8 {

namespace {

// Key column that ties every row of every table to the estimate.
const QString kMisNo = QStringLiteral("fMisNo");

// Cancels what a failed apply left unposted in the callers' cursors.
void cancelPending(const LoadTargets& t) {
    // Only the four tables the callers hold. The grid and memo go through cursors that
    // applyGridColumns and applyMemo open themselves.
    for (db::Table* table : {&t.header, &t.lines, &t.items, &t.saveLog})
        if (table->Active() && table->Editing()) table->Cancel();
}

// Writes one header row from records 0, 1 and 2 in that order. Record 0 must be present, since it
// is dereferenced unchecked.
void appendHeader(const Nm8Content& c, const QString& key, const QString& fileName, db::Table& header) {
    header.Append();
    header.FieldByName(kMisNo).SetAsString(key);
    ColumnBinding(header0Layout(), header).write(*c.header0);
    if (c.header1) ColumnBinding(header1Layout(), header).write(*c.header1);
    if (c.header2) {
        ColumnBinding(header2Layout(), header).write(*c.header2);
        // fPass gets the file name only when the file has a record 2.
        header.FieldByName(QStringLiteral("fPass")).SetAsString(fileName);
    }
    header.Post();
}

// Adds each memo page in the file. A page that already has a row gets the text appended to it;
// otherwise a new row is made. Each page is posted on its own.
void applyMemo(const Nm8Content& c, const QString& key, db::Table& source) {
    if (c.memo.empty()) return;
    auto memo = openEstimateCursor(source, key, CursorOrder::PrimaryKey);
    db::Field& text = memo->FieldByName(QStringLiteral("fMemo"));
    for (const auto& [page, bytes] : c.memo) {
        // The pieces were joined as bytes: a character cut by a piece
        // boundary is whole again before it is decoded; one cut at the
        // page's end is dropped.
        const QString added = cp932::decode(cp932::wholeCharacters(bytes));
        if (memo->Locate(QStringLiteral("fMisNo;fPage"), {key, page})) {
            memo->Edit();
            text.SetAsString(text.AsString() + added);
        } else {
            memo->Append();
            memo->FieldByName(kMisNo).SetAsString(key);
            memo->FieldByName(QStringLiteral("fPage")).SetAsInteger(page);
            text.SetAsString(added);
        }
        memo->Post();
    }
}

void appendSaveLog(const Nm8Content& c, const QString& key, db::Table& log) {
    if (c.saveLog.empty()) return;
    // The binding is built once, outside the loop. Each entry becomes its own posted row.
    const ColumnBinding binding(saveLogLayout(), log);
    db::Field& misNo = log.FieldByName(kMisNo);
    for (const RecordValues& v : c.saveLog) {
        log.Append();
        misNo.SetAsString(key);
        binding.write(v);
        log.Post();
    }
}

WindowState windowStateOf(const RecordValues& header0) {
    const RecordLayout& l = header0Layout();
    const auto at = [&](const char* name) { return header0[static_cast<size_t>(l.indexOf(name))]; };
    WindowState w;
    // Only a stored 1 hides the tree; 0 and any other value show it.
    w.treeHidden = at(kTreeHiddenValue).toInt() == 1;
    w.detailPattern = static_cast<quint16>(at(kDetailPatternValue).toUInt());
    w.memoTab1 = at(kMemoTab1Value).toString();
    w.memoTab2 = at(kMemoTab2Value).toString();
    return w;
}

}  // namespace

// For each print kind in the file, rows 1 to n are rewritten or appended with fNo set to the index
// plus 1. Rows from n+1 up to 32767 are then deleted. If the file lists 3 columns and the table
// held 5, rows 1 to 3 are rewritten and rows 4 and 5 go. Kinds absent from the map are left
// untouched.
void applyGridColumns(const std::map<int, std::vector<RecordValues>>& columnLists, const RecordLayout& layout,
                      const QString& key, db::Table& source) {
    if (columnLists.empty()) return;
    auto grid = openEstimateCursor(source, key, CursorOrder::PrimaryKey);
    // The range is cleared so that FindKey searches the whole table.
    grid->CancelRange();
    const ColumnBinding binding(layout, *grid);
    for (const auto& [kind, columns] : columnLists) {
        for (size_t i = 0; i < columns.size(); ++i) {
            const int no = static_cast<int>(i) + 1;
            if (grid->FindKey({key, kind, no})) {
                grid->Edit();
            } else {
                grid->Append();
                grid->FieldByName(kMisNo).SetAsString(key);
                grid->FieldByName(QStringLiteral("fPHyo")).SetAsInteger(kind);
                grid->FieldByName(QStringLiteral("fNo")).SetAsInteger(no);
            }
            binding.write(columns[i]);
            grid->Post();
        }
        grid->SetRange({key, kind, static_cast<int>(columns.size()) + 1}, {key, kind, 32767});
        while (!grid->Eof()) grid->Delete();
        grid->CancelRange();
    }
}

// The four fields are looked up once. For each line the writer fills the layout's columns, and
// this loop sets fMisNo, fSHin, fURL and fImage before Post. Finish runs after the last line.
void appendLines(const Nm8Content& c, const QString& key, db::Table& lines) {
    if (c.lines.empty()) return;
    const db::Field& misNo = lines.FieldByName(kMisNo);
    const db::Field& sortCode = lines.FieldByName(QStringLiteral("fSHin"));
    const db::Field& url = lines.FieldByName(QStringLiteral("fURL"));
    const db::Field& image = lines.FieldByName(QStringLiteral("fImage"));
    db::RowAppender rows(lines);
    LineRowWriter writer(lines, rows);
    for (const LineContent& line : c.lines) {
        rows.SetAsString(misNo, key);
        rows.SetInteger(sortCode, writer.write(line.record));
        if (line.url) rows.SetAsString(url, *line.url);
        if (line.image) rows.SetValue(image, *line.image);
        rows.Post();
    }
    rows.Finish();
}

void appendItems(const Nm8Content& c, const QString& key, db::Table& items) {
    appendEstimateRows(itemsLayout(), c.items, key, items);
}

int LoadMisFile8(const QString& fileName, const QString& key, const LoadTargets& t,
                 WindowState* window, FileRefusal* refused) {
    const RecordFileReader file(fileName, kRecordSize);
    if (!file.wholeRecords()) {
        refuse(refused, kNotNm8FileMessage, RefusalKind::Warning);
        return kLoadNotNm8;
    }
    ParseOptions options;
    // Grid records apply only to keys that begin with "FrmMis".
    options.readGrid = key.startsWith(QLatin1String("FrmMis"));
    // Parsing is done before the transaction opens, so a damaged file throws with no row written.
    const Nm8Content content = parseNm8(file, options);
    // Without record 0 the file had no record of types 0 to 9. The version is therefore still 0,
    // and nothing is written.
    if (!content.header0) return content.version;  // no record of this format
    // A version code of 1 would read as the refusal above, leaving the
    // caller with rows it believes were never written: no writer made
    // such a file, so it counts as damaged.
    if (content.version == kLoadNotNm8) throw Nm8DamagedError(fileName);

    try {
        // Every table is written inside one transaction. If any step throws, Commit is skipped,
        // the pending edits are cancelled and the error is rethrown.
        db::Database::Transaction transaction(t.header.GetDatabase());
        appendHeader(content, key, fileName, t.header);
        appendLines(content, key, t.lines);
        appendItems(content, key, t.items);
        applyGridColumns(content.grid, gridLayout(), key, t.grid);
        applyMemo(content, key, t.memo);
        PutRepNames(t.repNames, key, content.repNames);
        appendSaveLog(content, key, t.saveLog);
        transaction.Commit();
    } catch (...) {
        cancelPending(t);
        throw;
    }
    // The window state is reported only after a commit that succeeded.
    if (window) *window = windowStateOf(*content.header0);
    return content.version;
}

}  // namespace nm::nm8
