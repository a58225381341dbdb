// The shared parts of the older and partner format writers.
#include "estimatefile/record_format_writer.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "estimatefile/records/column_binding.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

namespace nm {

// A line without a code counts only as withoutCode, even when its kind is left out. Pictures and
// long texts are counted by whether their line is written, so a codeless line that has an image
// adds to leftOutPictures.
LineCensus countLines(db::Table& lines, const QString& key, LineKinds leftOut) {
    auto cursor = nm8::openEstimateCursor(lines, key, nm8::CursorOrder::PrimaryKey);
    const db::Field& code = cursor->FieldByName(QStringLiteral("fHinCD"));
    const db::Field& kind = cursor->FieldByName(QStringLiteral("fGyoKu"));
    const db::Field& image = cursor->FieldByName(QStringLiteral("fImage"));
    const db::Field& url = cursor->FieldByName(QStringLiteral("fURL"));
    LineCensus n;
    for (; !cursor->Eof(); cursor->Next()) {
        bool written = true;
        if (code.AsString().isEmpty()) {
            ++n.withoutCode;
            written = false;
        } else if (leftOut.has(kind.AsInteger())) {
            ++n.leftOutKind;
            written = false;
        }
        // A null or empty image is no picture.
        if (!image.IsNull() && !image.AsBytes().isEmpty()) ++(written ? n.pictures : n.leftOutPictures);
        if (!url.AsString().isEmpty()) ++(written ? n.longTexts : n.leftOutLongTexts);
    }
    return n;
}

// A record is begun at slot 0 and appended once perRecord slots are filled: with 3 per record, the
// 4th value begins the second record.
void SlotRecords::add(const RecordValues& values) {
    if (slot_ == 0) beginRecord(layout_, rec_);
    encodeSlot(layout_, rec_, slot_, values);
    if (++slot_ == perRecord_) {
        out_.append(rec_);
        slot_ = 0;
    }
}

// A partly filled last record is appended; slot_ is reset so the next add begins a new record.
void SlotRecords::finish() {
    if (slot_ > 0) out_.append(rec_);
    slot_ = 0;
}

// Lines without a code or of a left-out kind are skipped. rule.values may adjust each line's
// values before encoding, and with media each line's picture chunks follow its record.
void RecordFormatWriter::lines(db::Table& source, const QString& key, const LineRule& rule) {
    auto lines = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
    const ColumnBinding binding(rule.layout, *lines);
    const db::Field& code = lines->FieldByName(QStringLiteral("fHinCD"));
    const db::Field& kind = lines->FieldByName(QStringLiteral("fGyoKu"));
    const db::Field& image = lines->FieldByName(QStringLiteral("fImage"));
    const db::Field& url = lines->FieldByName(QStringLiteral("fURL"));
    const db::Field& kouNo = lines->FieldByName(QStringLiteral("fKouNo"));
    const db::Field& gyoNo = lines->FieldByName(QStringLiteral("fGyoNo"));
    // Long texts go two to a record: the first is held until a second arrives, so texts on three
    // lines give one full record and then one record with only the third.
    std::optional<PendingText> pending;
    RecordValues v;
    for (; !lines->Eof(); lines->Next()) {
        const QString codeText = code.AsString();
        if (codeText.isEmpty()) continue;
        if (rule.leftOut.has(kind.AsInteger())) continue;
        binding.readInto(v);
        if (rule.values) rule.values(*lines, codeText, v);
        encodeRecord(rule.layout, rec_, v);
        flush();
        if (!rule.media) continue;
        if (!image.IsNull()) {
            const QByteArray chunks = pictureChunks(*rule.media, image.Value().toByteArray());
            // The chunk bytes are a whole number of records, so their count is the size divided by
            // the record size.
            out_.append(chunks, int(chunks.size() / rec_.size()));
        }
        const QString text = url.AsString();
        if (text.isEmpty()) continue;
        const PendingText entry{kouNo.AsInteger(), gyoNo.AsInteger(), text};
        if (!pending) {
            pending = entry;
            continue;
        }
        longTexts(*rule.longText, *pending, &entry);
        pending.reset();
    }
    // An odd last text is written alone in slot 0.
    if (pending) longTexts(*rule.longText, *pending, nullptr);
}

void RecordFormatWriter::longTexts(const RecordLayout& l, const PendingText& a, const PendingText* b) {
    beginRecord(l, rec_);
    encodeSlot(l, rec_, 0, {a.kouNo, a.gyoNo, QStringLiteral("fURL"), a.text});
    if (b) encodeSlot(l, rec_, 1, {b->kouNo, b->gyoNo, QStringLiteral("fURL"), b->text});
    flush();
}

// Items are packed perRecord to a record in primary-key order.
void RecordFormatWriter::items(db::Table& source, const QString& key, const RecordLayout& layout, int perRecord) {
    auto items = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
    const ColumnBinding binding(layout, *items);
    SlotRecords records(out_, rec_, layout, perRecord);
    RecordValues v;
    for (; !items->Eof(); items->Next()) {
        binding.readInto(v);
        records.add(v);
    }
    records.finish();
}

// A column is written only when nameOf gives it a name in this format, and it is written under
// that name. `v` is reused, and only the six fields set below are filled.
void RecordFormatWriter::windowGrid(const std::vector<nm8::GridColumnState>& columns, const RecordLayout& l,
                                    int perRecord,
                                    const std::function<std::optional<QString>(const QString&)>& nameOf) {
    const auto at = [&l](const char* name) { return static_cast<size_t>(l.indexOf(name)); };
    SlotRecords records(out_, rec_, l, perRecord);
    RecordValues v(l.fields.size());
    for (const nm8::GridColumnState& c : columns) {
        const std::optional<QString> name = nameOf(c.fieldName);
        if (!name) continue;
        v[at("fFldName")] = *name;
        v[at("fWidth")] = c.width;
        v[at("fRead")] = c.readOnly;
        v[at("fCColor")] = c.colour;
        v[at("fFColor")] = c.fontColour;
        v[at("fTAlign")] = c.titleAlignment;
        records.add(v);
    }
    records.finish();
}

// The callback encodes each piece of up to pieceBytes CP932 bytes, and the flush that follows
// writes that piece's record. Missing pages and empty texts write nothing.
void RecordFormatWriter::memo(db::Table& source, const QString& key, int pages, int pieceBytes,
                              const std::function<void(int, const QByteArray&)>& encode) {
    auto memo = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
    for (int page = 0; page < pages; ++page) {
        if (!memo->Locate(QStringLiteral("fMisNo;fPage"), {key, page})) continue;
        const QByteArray text = cp932::encode(memo->FieldByName(QStringLiteral("fMemo")).AsString());
        for (qsizetype from = 0; from < text.size(); from += pieceBytes) {
            encode(page, text.mid(from, pieceBytes));
            flush();
        }
    }
}

// An empty folder embeds nothing. Slots 1 to slotCount are tried with the same tests as
// WriteRepFiles; an unreadable file raises.
void RecordFormatWriter::layouts(db::Table& header, db::Table& repNames, const QString& key, const QString& folder,
                                 int slotCount, const QStringList& extensions, const ChunkFormat& chunks) {
    if (folder.isEmpty()) return;
    // The "/" is added only when it is missing, so the layout name is joined correctly.
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
    for (int n = 1; n <= slotCount; ++n) {
        if (!header.FieldByName(QStringLiteral("fPPatS%1").arg(n)).AsBoolean()) continue;
        if (!rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})) continue;
        const QString name = rep->FieldByName(QStringLiteral("fName")).AsString();
        if (name.isEmpty()) continue;
        const QString path = nm8::findLayoutFile(dir, name, extensions);
        if (path.isEmpty()) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw Error(cannotOpenMessage(path));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) throw Error(cannotOpenMessage(path));
        // A name the record cannot carry (over 255 bytes) is left out.
        if (const auto found = layoutChunks(chunks, QFileInfo(path).fileName(), bytes))
            out_.append(*found, int(found->size() / rec_.size()));
    }
}

}  // namespace nm
