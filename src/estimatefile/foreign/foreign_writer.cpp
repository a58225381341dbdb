// The partner formats' writer: header records 1-3, then lines, construction
// items, grid columns, memo pieces and the chunk records through the shared
// record writer, each record kind by the format's layout.
#include "estimatefile/foreign/foreign_writer.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/record_format_writer.h"
#include "estimatefile/records/column_binding.h"
#include "estimatefile/records/delphi_values.h"
#include "estimatefile/records/report_names.h"
#include "estimatefile/records/versioned_layouts.h"
#include "platform/cp932.h"

namespace nm::foreign {

namespace {

// Index of the layout's field `name`; -1 when the format has none.
size_t at(const RecordLayout& l, const char* name) { return static_cast<size_t>(l.indexOf(name)); }
// `at` casts a missing field's -1 to a huge size_t, so every field that a format may lack is
// tested with `has` before it is indexed.
bool has(const RecordLayout& l, const char* name) { return l.indexOf(name) >= 0; }

// Writes header records 1, 2 and 3 in that order, each flushed on its own. The reader refuses any
// other order and any line, item, grid or memo record before header 3.
void writeHeader(const ForeignFormat& f, RecordFormatWriter& w, db::Table& header, const QString& key,
                 const ForeignSources& sources) {
    RecordBuffer& rec = w.record();
    RecordValues v0 = ColumnBinding(*f.header0, header).read();
    // Both memo tab captions are set when the format has the first one, so a layout with tab 1
    // must also have tab 2.
    if (has(*f.header0, kMemoTab1Value)) {
        v0[at(*f.header0, kMemoTab1Value)] = sources.memoTab1;
        v0[at(*f.header0, kMemoTab2Value)] = sources.memoTab2;
    }
    encodeRecord(*f.header0, rec, v0);
    w.flush();

    RecordValues v = ColumnBinding(*f.header1, header).read();
    // A blank tax mode is kept as it is, and text that is not an integer raises Error. For
    // example, "3" becomes "1", while "2" and "1" stay.
    if (f.taxModeAboveTwoAsOne) {
        QVariant& mode = v[at(*f.header1, "fZSyori")];
        const QString text = mode.toString();
        if (!text.trimmed().isEmpty()) {
            const auto n = parseIntegerText(text);
            if (!n) throw Error(notAnIntegerMessage(text));
            if (*n > 2) mode = QStringLiteral("1");
        }
    }
    encodeRecord(*f.header1, rec, v);
    // Report names go into the encoded header-2 record before its flush. Slot n starts at
    // repNameOffset + repNameWidth × (n − 1), so slot 3 starts two widths in, the same positions
    // the reader takes apart.
    if (f.repNameSlots > 0) {
        auto rep = nm8::openEstimateCursor(sources.repNames, key, nm8::CursorOrder::PrimaryKey);
        for (int slot = 1; slot <= f.repNameSlots; ++slot)
            rec.putText(f.repNameOffset + f.repNameWidth * (slot - 1), f.repNameWidth,
                        GetRepName(*rep, key, static_cast<quint16>(slot)), f.repNameWidth);
    }
    w.flush();

    encodeRecord(*f.header2, rec, ColumnBinding(*f.header2, header).read());
    w.flush();
}

// A line code of 1 to 999 calls a construction item: the product keeps the
// call apart from the item code, and such a line has no rate.
LineRule lineRule(const ForeignFormat& f) {
    // The lambda captures the format's line layout by reference, so the rule is only usable while
    // `f` lives.
    const RecordLayout& l = *f.line;
    return {l, {f.skippedLineKindFrom, f.skippedLineKindTo}, f.chunks, f.longText,
            [&l](db::Table& row, const QString& code, RecordValues& v) {
                const auto n = parseIntegerText(code);
                if (!n) throw Error(notAnIntegerMessage(code));
                // A code above kLargestCall is an item code, and the call column is 0. Otherwise,
                // say code "12", fHinCD becomes 0, the call becomes 12 and any fKake rate becomes
                // 0.0.
                if (*n > kLargestCall) {
                    v[at(l, kCallColumn)] = 0;
                } else {
                    v[at(l, "fHinCD")] = 0;
                    v[at(l, kCallColumn)] = *n;
                    if (has(l, "fKake")) v[at(l, "fKake")] = 0.0;
                }
                // The partner's rate name column is filled from this program's kRateNameSource
                // column, the same mapping the loss list and the grid reader use.
                if (has(l, kRateNameColumn))
                    v[at(l, kRateNameColumn)] = row.FieldByName(QString::fromLatin1(kRateNameSource)).Value();
            }};
}

// The names of the print slots as "ren" chunks: per named slot its number
// in three digits, the name and CR LF, as many entries to a record as fit
// its payload with a closing zero byte.
void writeRepNameChunks(const ChunkFormat& c, RecordFormatWriter& w, db::Table& repNames, const QString& key) {
    RecordBuffer& rec = w.record();
    auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
    const db::Field& slot = rep->FieldByName(QStringLiteral("fGyoNo"));
    const db::Field& name = rep->FieldByName(QStringLiteral("fName"));
    QByteArray collected;
    // Each chunk record is built from a cleared shared buffer: kind byte, tag after it, then the
    // collected entries. After the flush, `collected` is emptied for the next record.
    auto write = [&] {
        rec.clear();
        rec.putU8(0, c.chunkKind);
        rec.putText(1, c.tagWidth, QString::fromLatin1(kRepNameTag), c.tagWidth);
        rec.putBytes(c.dataOffset, kChunkPayloadBytes, collected);
        w.flush();
        collected.clear();
    };
    for (; !rep->Eof(); rep->Next()) {
        const QString text = name.AsString();
        if (text.isEmpty()) continue;
        // The slot number plus 1000, without its first digit, gives three digits. For example,
        // slot 7 named "A" gives "007A\r\n".
        const QByteArray entry = QByteArray::number(slot.AsInteger() + 1000).mid(1, 3) + cp932::encode(text) + "\r\n";
        // A new record is started when this entry would leave no room for the closing zero byte.
        // The emptiness test keeps an oversized first entry from producing an empty record, and
        // `left` cuts such an entry to fit.
        if (!collected.isEmpty() && collected.size() + entry.size() + 1 > kChunkPayloadBytes) write();
        collected += entry.left(kChunkPayloadBytes - 1);
    }
    // Flushes the last, partly filled chunk record.
    if (!collected.isEmpty()) write();
}

}  // namespace

// Records are written as header, lines, items, grid, memo, then chunks. Only `commit` at the end
// makes the work file the target, so an exception leaves the target as it was.
void WriteForeignFile(const ForeignFormat& f, const QString& fileName, db::Table& header, db::Table& lines,
                      db::Table& items, const ForeignSources& sources) {
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    RecordFileWriter out(fileName);
    RecordFormatWriter w(out, f.recordSize);
    writeHeader(f, w, header, key, sources);
    w.lines(lines, key, lineRule(f));
    w.items(items, key, *f.items, f.items->slotCount);
    w.windowGrid(sources.gridColumns, *f.grid, f.grid->slotCount,
                 [&f](const QString& field) -> std::optional<QString> {
                     const QString name = gridFieldName(f, field);
                     if (name.isEmpty()) return std::nullopt;
                     return name;
                 });
    RecordBuffer& rec = w.record();
    // Each memo piece fills the shared buffer. The page byte is written only where the format has
    // one, and the page is cut to 8 bits.
    w.memo(sources.memo, key, f.memoPages, f.memoPieceBytes, [&](int page, const QByteArray& piece) {
        rec.clear();
        rec.putU8(0, kMemo);
        if (f.memoPageOffset >= 0) rec.putU8(f.memoPageOffset, quint8(page));
        rec.putBytes(f.memoOffset, f.memoPieceBytes, piece);
    });
    // Only chunk formats carry report-name chunks and layouts, and only they dereference
    // layoutExtensions.
    if (f.chunks) {
        writeRepNameChunks(*f.chunks, w, sources.repNames, key);
        w.layouts(header, sources.repNames, key, sources.reportFolder, f.chunkSlots, *f.layoutExtensions, *f.chunks);
    }
    out.commit();
}

// Each wrapper only fixes the format and passes everything else to WriteForeignFile.
void WriteGaldanV1(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   const ForeignSources& sources) {
    WriteForeignFile(galdanV1(), fileName, header, lines, items, sources);
}

void WriteGaldanV2(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   const ForeignSources& sources) {
    WriteForeignFile(galdanV2(), fileName, header, lines, items, sources);
}

void WriteGaldanV3(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   const ForeignSources& sources) {
    WriteForeignFile(galdanV3(), fileName, header, lines, items, sources);
}

void WritePk1File(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                  const ForeignSources& sources) {
    WriteForeignFile(pk1(), fileName, header, lines, items, sources);
}

}  // namespace nm::foreign
