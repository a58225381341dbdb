// The .nm8 writer: SaveMisFile8 and its part routines.
#include "estimatefile/nm8/nm8_writer.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/item_records.h"
#include "estimatefile/line_records.h"
#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/records/column_binding.h"
#include "platform/app_paths.h"
#include "platform/cp932.h"
#include "platform/settings/ini_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace nm::nm8 {

namespace {

// The order is the order of preference: when both "x.rp8" and "x.rp7" exist, the two-argument
// findLayoutFile returns "x.rp8".
const QStringList kLayoutExtensions = {".rp8", ".rp7", ".rp6", ".rp5", ".rp4", ".rp2", ".nrp"};

// The vector must already hold one entry per layout field, as the bound values read from the
// header do, because the named field's index is used directly.
void setValue(const RecordLayout& layout, RecordValues& values, const char* name, const QVariant& v) {
    values[static_cast<size_t>(layout.indexOf(name))] = v;
}

// The estimate key is fMisNo of the header's current row, so each section writes only the rows of
// the estimate the header cursor stands on.
QString keyOf(db::Table& header) { return header.FieldByName(QStringLiteral("fMisNo")).AsString(); }

}  // namespace

// QFileInfo::suffix is the text after the last dot, so "A.NM8" gives 8 while "a.nm8.bak" or a name
// without an extension gives 0.
int targetVersion(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QLatin1String("nm8"), Qt::CaseInsensitive) == 0 ? 8 : 0;
}

// The default list: the layout of a report name is searched in the order of kLayoutExtensions.
QString findLayoutFile(const QString& reportFolder, const QString& name) {
    return findLayoutFile(reportFolder, name, kLayoutExtensions);
}

QString findLayoutFile(const QString& reportFolder, const QString& name, const QStringList& extensions) {
    // No folder is no layouts: never the current folder nor the root.
    if (reportFolder.isEmpty() || !isPlainFileName(name)) return {};
    const QDir folder(reportFolder);
    // Layouts copied from Windows may differ in case: the folder is listed
    // once, when the first exact name is missing, and its names compared
    // without regard to case (a name filter would build a pattern per call).
    std::optional<QStringList> listing;
    // The extension decides before the spelling: for name "a" with "A.RP8" and "a.rp7" in the
    // folder, the missing exact "a.rp8" lists the folder, "A.RP8" matches, and ".rp7" is never
    // tried.
    for (const QString& ext : extensions) {
        const QString wanted = name + ext;
        if (QFileInfo(folder.filePath(wanted)).isFile()) return folder.filePath(wanted);
        // The listing is built at most once per call and is reused for the later extensions;
        // Hidden lets names beginning with a dot match too.
        if (!listing) listing = folder.entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : *listing)
            if (f.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(f);
    }
    // Neither an exact nor a case-insensitive match exists for any extension.
    return {};
}

// Both buffers are one record long; rec_ is reused for every record, and header2_ keeps the copy
// of record 2 that SealRecordCount rewrites.
Nm8Writer::Nm8Writer(RecordFileWriter& out) : out_(out), rec_(kRecordSize), header2_(kRecordSize) {}

// Each section must flush a record before it encodes the next, because the next encode overwrites
// rec_.
void Nm8Writer::flushRecord() { out_.append(rec_); }

// The four window values replace what the binding read from the header only for a non-import write
// that has a window; otherwise those fields stay as read from the header row.
void Nm8Writer::WriteKenRec0(db::Table& header, int mode, const WindowState* window) {
    const RecordLayout& l = header0Layout();
    RecordValues values = ColumnBinding(l, header).read();
    if (mode != kModeImport && window) {
        // The flag is stored as the number 1 or 0.
        setValue(l, values, kTreeHiddenValue, window->treeHidden ? 1 : 0);
        setValue(l, values, kDetailPatternValue, window->detailPattern);
        setValue(l, values, kMemoTab1Value, window->memoTab1);
        setValue(l, values, kMemoTab2Value, window->memoTab2);
    }
    encodeRecord(l, rec_, values);
    flushRecord();
}

void Nm8Writer::WriteKenRec1(db::Table& header) {
    encodeRecord(header1Layout(), rec_, ColumnBinding(header1Layout(), header).read());
    flushRecord();
}

void Nm8Writer::WriteKenRec2(db::Table& header) {
    encodeRecord(header2Layout(), rec_, ColumnBinding(header2Layout(), header).read());
    // The index is taken before the flush, so it is this record's own position; the copy lets
    // SealRecordCount rewrite it later without reading the file back.
    header2Index_ = out_.recordsWritten();
    header2_ = rec_;
    flushRecord();
}

// Without an earlier WriteKenRec2 there is nothing to seal. With records 0 to 2 and then 40 more,
// the count is 43 - 2 - 1 = 40; records written after sealing are not counted.
void Nm8Writer::SealRecordCount() {
    if (header2Index_ < 0) return;
    // The mark and count go into the kept copy, not into rec_, and the whole record is then
    // replaced at its index.
    header2_.putBytes(kRecordCountMarkOffset, 4, QByteArray(kRecordCountMark));
    header2_.putI32(kRecordCountOffset, static_cast<qint32>(out_.recordsWritten() - header2Index_ - 1));
    out_.rewrite(header2Index_, header2_);
}

// The window's cache writes the section through itself; without one, the section is written
// straight from the line table.
void Nm8Writer::WriteMeiRec(db::Table& header, db::Table& lines, int version, LineRecordCache* cache) {
    if (cache) cache->write(out_, lines, keyOf(header), version);
    else writeLineSection(out_, lines, keyOf(header), version);
}

// `once` is local, so without a cache nothing read here is kept for a later write.
void Nm8Writer::WriteKbnRec(db::Table& header, db::Table& items, ItemRecordCache* cache) {
    // Without the window's cache, a cache of this write alone: one walk over
    // the items, three to a record.
    ItemRecordCache once;
    (cache ? *cache : once).write(out_, items, keyOf(header));
}

// The key's grid rows are packed kGridColumnsPerRecord to a record in primary-key order; a partly
// filled last record is still written, and a key without rows writes no record.
void Nm8Writer::WriteGridRec(db::Table& grid, const QString& key) {
    const RecordLayout& l = gridLayout();
    auto cursor = openEstimateCursor(grid, key, CursorOrder::PrimaryKey);
    const ColumnBinding binding(l, *cursor);
    // The colours are stored by backup copies only.
    const size_t colour = static_cast<size_t>(l.indexOf("fCColor"));
    const size_t fontColour = static_cast<size_t>(l.indexOf("fFColor"));
    int slot = 0;
    RecordValues values;
    for (; !cursor->Eof(); cursor->Next()) {
        if (slot == 0) beginRecord(l, rec_);
        // `values` is reused: readInto refills it from the current row before the colours are
        // cleared again.
        binding.readInto(values);
        // Both colours become null in the file; applyGridColumns in the reader keeps the colours
        // that the table already has.
        values[colour] = QVariant();
        values[fontColour] = QVariant();
        encodeSlot(l, rec_, slot, values);
        if (++slot == kGridColumnsPerRecord) {
            flushRecord();
            slot = 0;
        }
    }
    if (slot > 0) flushRecord();
}

// Unlike WriteGridRec, this writes the colours too. Each column gets a fresh vector, so fields
// that are not set stay null; an empty list writes no record.
void Nm8Writer::WriteGridColumns(int printKind, const std::vector<GridColumnState>& columns) {
    const RecordLayout& l = gridLayout();
    int slot = 0;
    for (const GridColumnState& c : columns) {
        if (slot == 0) beginRecord(l, rec_);
        RecordValues values(l.fields.size());
        setValue(l, values, "fPHyo", printKind);
        setValue(l, values, "fFldName", c.fieldName);
        setValue(l, values, "fWidth", c.width);
        setValue(l, values, "fRead", c.readOnly);
        setValue(l, values, "fCColor", c.colour);
        setValue(l, values, "fFColor", c.fontColour);
        setValue(l, values, "fTAlign", c.titleAlignment);
        encodeSlot(l, rec_, slot, values);
        if (++slot == kGridColumnsPerRecord) {
            flushRecord();
            slot = 0;
        }
    }
    if (slot > 0) flushRecord();
}

// Only pages 0 to kMemoPages - 1 that have a row are written. Each page's CP932 text is cut into
// pieces of kMemoPieceBytes, one record each, so a text of two and a half pieces gives three
// records, the last one shorter; an empty text gives none.
void Nm8Writer::WriteMemoRec(db::Table& memo, const QString& key) {
    auto cursor = openEstimateCursor(memo, key, CursorOrder::PrimaryKey);
    for (int page = 0; page < kMemoPages; ++page) {
        if (!cursor->Locate(QStringLiteral("fMisNo;fPage"), {key, page})) continue;
        const QByteArray text = cp932::encode(cursor->FieldByName(QStringLiteral("fMemo")).AsString());
        for (qsizetype at = 0; at < text.size(); at += kMemoPieceBytes) {
            encodeRecord(memoLayout(), rec_, {page, text.mid(at, kMemoPieceBytes)});
            flushRecord();
        }
    }
}

// Each named slot becomes one text line, the slot number padded to three digits, then the name and
// CR LF: slot 7 named "見積" becomes "007見積\r\n". Lines are packed into records of at most
// kRepNameTextBytes CP932 bytes.
void Nm8Writer::WriteRepNameRec(db::Table& repNames, const QString& key) {
    auto cursor = openEstimateCursor(repNames, key, CursorOrder::PrimaryKey);
    db::Field& slot = cursor->FieldByName(QStringLiteral("fGyoNo"));
    db::Field& name = cursor->FieldByName(QStringLiteral("fName"));
    QString text;
    qsizetype bytes = 0;
    const auto write = [&] {
        encodeRecord(repNamesLayout(), rec_, {0, text});
        flushRecord();
    };
    for (; !cursor->Eof(); cursor->Next()) {
        // Slots without a name leave no line.
        if (name.AsString().isEmpty()) continue;
        const QString line = QStringLiteral("%1").arg(slot.AsInteger(), 3, 10, QLatin1Char('0')) +
                             name.AsString() + QStringLiteral("\r\n");
        const qsizetype lineBytes = cp932::byteLength(line);
        // A line that would overflow the current record first writes the lines gathered so far and
        // then starts a new record.
        if (bytes + lineBytes > kRepNameTextBytes) {
            write();
            text.clear();
            bytes = 0;
        }
        text += line;
        bytes += lineBytes;
    }
    // The last, partly filled record; no record at all when no slot has a name.
    if (!text.isEmpty()) write();
}

// The whole layout file is read before any record is written, so a read failure raises before this
// file adds a record. Each record carries the file's total size.
void Nm8Writer::WriteRepFileRec(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw Error(cannotOpenMessage(fileName));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) throw Error(cannotOpenMessage(fileName));
    const QByteArray name = cp932::encode(QFileInfo(fileName).fileName());
    // An empty file, or a name longer than the length byte can hold, adds no record.
    if (data.isEmpty() || name.size() > 255) return;
    const RecordLayout& l = repFileLayout();
    const int total = static_cast<int>(data.size());
    // The first piece: name length, name, then the file's first 450 - n bytes.
    const int firstBytes = kTaggedDataBytes - 1 - static_cast<int>(name.size());
    // The record is encoded with empty data first, and its bytes are then overwritten with the
    // name length, the name and the first piece.
    encodeRecord(l, rec_, {total, QByteArray()});
    rec_.putU8(kRepNameLengthOffset, static_cast<quint8>(name.size()));
    rec_.putBytes(kRepNameOffset, static_cast<int>(name.size()), name);
    rec_.putBytes(kRepNameOffset + static_cast<int>(name.size()), firstBytes, data.left(firstBytes));
    flushRecord();
    // The remaining bytes follow in pieces of kTaggedDataBytes; a file that fits in the first
    // record adds no further record.
    for (qsizetype at = firstBytes; at < data.size(); at += kTaggedDataBytes) {
        encodeRecord(l, rec_, {total, data.mid(at, kTaggedDataBytes)});
        flushRecord();
    }
}

// A slot is embedded only when its fPPatS flag is on, it has a rep-name row with a name, and a
// layout file is found. A missing file is skipped, while an unreadable one raises.
void Nm8Writer::WriteRepFiles(db::Table& header, db::Table& repNames, const QString& reportFolder) {
    const QString key = keyOf(header);
    auto cursor = openEstimateCursor(repNames, key, CursorOrder::PrimaryKey);
    for (int slot = 1; slot <= 10; ++slot) {
        if (!header.FieldByName(QStringLiteral("fPPatS%1").arg(slot)).AsBoolean()) continue;
        if (!cursor->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, slot})) continue;
        const QString name = cursor->FieldByName(QStringLiteral("fName")).AsString();
        if (name.isEmpty()) continue;
        const QString file = findLayoutFile(reportFolder, name);
        if (!file.isEmpty()) WriteRepFileRec(file);
    }
}

// One record per save-log row of the key, in primary-key order.
void Nm8Writer::WriteMisLogRec(db::Table& header, db::Table& log) {
    auto cursor = openEstimateCursor(log, keyOf(header), CursorOrder::PrimaryKey);
    const ColumnBinding binding(saveLogLayout(), *cursor);
    RecordValues values;
    for (; !cursor->Eof(); cursor->Next()) {
        binding.readInto(values);
        encodeRecord(saveLogLayout(), rec_, values);
        flushRecord();
    }
}

// The sections are written in this fixed order through one writer. The record count is not sealed
// here, and until commit every record is in the temporary file only, so a throw at any step leaves
// the target as it was.
void SaveMisFile8(const QString& fileName, int mode, db::Table& header, db::Table& lines,
                  db::Table& items, const SaveContext& context) {
    const QString key = keyOf(header);
    const int version = targetVersion(fileName);
    RecordFileWriter out(fileName);
    Nm8Writer w(out);
    w.WriteKenRec0(header, mode, context.window ? &*context.window : nullptr);
    w.WriteKenRec1(header);
    w.WriteKenRec2(header);
    w.WriteMeiRec(header, lines, version);
    w.WriteKbnRec(header, items);
    w.WriteGridRec(context.grid, key);
    // Memo pages exist only in version 8 files; for any other extension they are left out.
    if (version == 8) w.WriteMemoRec(context.memo, key);
    w.WriteRepNameRec(context.repNames, key);
    // Without a report folder setting no layout is embedded.
    const QString folder = context.reportFolder ? *context.reportFolder : IniSettings::RepDir();
    // IncludeTrailingDelimiter makes sure the folder ends in a separator before layout names are
    // joined to it.
    if (!folder.isEmpty()) w.WriteRepFiles(header, context.repNames, IncludeTrailingDelimiter(folder));
    // The save history belongs to a window's estimate: import writes, or saves without a log
    // table, leave it out.
    if (mode != kModeImport && context.saveLog) w.WriteMisLogRec(header, *context.saveLog);
    out.commit();
}

}  // namespace nm::nm8
