// SaveLegacyFile: kinds 0-2 and the grid columns by the version's rules,
// then lines with their pictures and long texts, items, memo pieces and the
// embedded layouts through the shared record writer.
#include "estimatefile/legacy/legacy_writer.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/record_format_writer.h"
#include "estimatefile/records/column_binding.h"

namespace nm::legacy {

namespace {

// Sets a value of the window where the version's record holds it.
void set(const RecordLayout& l, RecordValues& v, const char* name, const QVariant& value) {
    const int i = l.indexOf(name);
    if (i >= 0) v[static_cast<size_t>(i)] = value;
}

void writeHeader(const LegacyFormat& f, RecordFormatWriter& w, db::Table& header, const nm8::WindowState& window,
                 const QString& key, db::Table& repNames) {
    RecordBuffer& rec = w.record();
    RecordValues v = ColumnBinding(f.header0, header).read();
    set(f.header0, v, kTreeHiddenValue, window.treeHidden ? 1 : 0);
    set(f.header0, v, kDetailPatternValue, window.detailPattern);
    set(f.header0, v, kMemoTab1Value, window.memoTab1);
    set(f.header0, v, kMemoTab2Value, window.memoTab2);
    encodeRecord(f.header0, rec, v);
    w.flush();
    auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
    for (const RecordLayout* l : {&f.header1, &f.header2}) {
        encodeRecord(*l, rec, ColumnBinding(*l, header).read());
        for (int n = 1; n <= f.repNamePatterns; ++n) {
            if (f.repNameRecord(n) != l->type) continue;
            const QString name = rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})
                                     ? rep->FieldByName(QStringLiteral("fName")).AsString()
                                     : QString();
            rec.putText(f.repNameOffset(n), f.repNameWidth, name, f.repNameWidth);
        }
        w.flush();
    }
}

// Payment lines are unknown to versions before 5; the rate of a line whose
// code is that of a fixed line kind is not kept (a code that is no number
// fails in the encoding).
LineRule lineRule(const LegacyFormat& f) {
    const auto kake = static_cast<size_t>(f.line.indexOf("fKake"));
    return {f.line, f.leftOutLineKinds(), f.media ? &f.chunks : nullptr, &f.longText,
            [&f, kake](db::Table&, const QString& code, RecordValues& v) {
                bool whole = false;
                const qint64 codeValue = code.trimmed().toLongLong(&whole);
                if (f.kakeCodeLimit > 0 && whole && codeValue <= f.kakeCodeLimit) v[kake] = 0.0;
            }};
}

// The columns up to print kind `lastKind` (0: all) in key order (print
// kind, number), without the fields the version lacks, each with its own
// kind byte or `kindByte`.
void writeGridPass(const LegacyFormat& f, RecordFormatWriter& w, RecordFileWriter& out, db::Table& source,
                   const QString& key, int lastKind, std::optional<int> kindByte) {
    auto grid = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
    const ColumnBinding binding(f.grid, *grid);
    const db::Field& kind = grid->FieldByName(QStringLiteral("fPHyo"));
    const db::Field& field = grid->FieldByName(QStringLiteral("fFldName"));
    const auto kindAt = static_cast<size_t>(f.grid.indexOf("fPHyo"));
    SlotRecords records(out, w.record(), f.grid, kGridColumnsPerRecord);
    RecordValues v;
    for (; !grid->Eof(); grid->Next()) {
        if (lastKind > 0 && kind.AsInteger() > lastKind) break;
        if (!f.gridKeeps(field.AsString())) continue;
        binding.readInto(v);
        if (kindByte) v[kindAt] = *kindByte;
        records.add(v);
    }
    records.finish();
}

}  // namespace

void SaveLegacyFile(const LegacyFormat& f, const QString& fileName, db::Table& header, db::Table& lines,
                    db::Table& items, const SaveSources& sources) {
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    const bool printKind3 = header.FieldByName(QStringLiteral("fPHyo")).AsString().trimmed() == QLatin1String("3");
    RecordFileWriter out(fileName);
    RecordFormatWriter w(out, f.recordSize);
    writeHeader(f, w, header, sources.window, key, sources.repNames);
    w.lines(lines, key, lineRule(f));
    w.items(items, key, f.items, f.itemsPerRecord);
    if (f.gridFromWindow) {
        // The columns of the window's grid as shown, without those the
        // version cannot show.
        w.windowGrid(sources.gridColumns, f.grid, kGridColumnsPerRecord,
                     [&f](const QString& field) -> std::optional<QString> {
                         if (!f.gridKeeps(field)) return std::nullopt;
                         return field;
                     });
    } else {
        // With the print kind 3, the kind-1 columns once more as kind 3
        // where the version asks for it.
        writeGridPass(f, w, out, sources.grid, key, f.lastGridKind, std::nullopt);
        if (f.kind3Copy && printKind3) writeGridPass(f, w, out, sources.grid, key, 1, 3);
    }
    // Pieces of 344 bytes; without memo pages the pieces carry no page.
    if (f.memoRecords) {
        RecordBuffer& rec = w.record();
        w.memo(sources.memo, key, f.memoPages ? 2 : 1, kMemoPieceBytes, [&](int page, const QByteArray& piece) {
            encodeRecord(f.memo, rec, f.memoPages ? RecordValues{page, piece} : RecordValues{piece});
        });
    }
    if (f.media)
        w.layouts(header, sources.repNames, key, sources.reportFolder, kReportPatterns, f.layoutExtensions, f.chunks);
    out.commit();
}

}  // namespace nm::legacy
