// The partner formats' writer: header records 1-3, lines, construction
// items, grid columns and memo pieces, each record kind by its layout.
#include "estimatefile/foreign/foreign_writer.h"

#include "estimatefile/column_binding.h"
#include "estimatefile/delphi_values.h"
#include "estimatefile/estimate_cursor.h"
#include "estimatefile/record_file.h"
#include "estimatefile/report_names.h"
#include "estimatefile/versioned_layouts.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace nm::foreign {

namespace {

// Index of the layout's field `name`; -1 when the format has none.
size_t at(const RecordLayout& l, const char* name) { return static_cast<size_t>(l.indexOf(name)); }
bool has(const RecordLayout& l, const char* name) { return l.indexOf(name) >= 0; }

class Writer {
public:
    Writer(const ForeignFormat& format, RecordFileWriter& out)
        : f_(format), out_(out), rec_(format.recordSize) {}

    void header(db::Table& header, const QString& key, const ForeignSources& sources) {
        RecordValues v0 = ColumnBinding(*f_.header0, header).read();
        if (has(*f_.header0, kMemoTab1Value)) {
            v0[at(*f_.header0, kMemoTab1Value)] = sources.memoTab1;
            v0[at(*f_.header0, kMemoTab2Value)] = sources.memoTab2;
        }
        encodeRecord(*f_.header0, rec_, v0);
        flush();

        RecordValues v = ColumnBinding(*f_.header1, header).read();
        if (f_.taxModeAboveTwoAsOne) {
            QVariant& mode = v[at(*f_.header1, "fZSyori")];
            const QString text = mode.toString();
            if (!text.trimmed().isEmpty()) {
                const auto n = parseIntegerText(text);
                if (!n) throw Error(notAnIntegerMessage(text));
                if (*n > 2) mode = QStringLiteral("1");
            }
        }
        encodeRecord(*f_.header1, rec_, v);
        if (f_.repNameSlots > 0) {
            auto rep = nm8::openEstimateCursor(sources.repNames, key, nm8::CursorOrder::PrimaryKey);
            for (int slot = 1; slot <= f_.repNameSlots; ++slot)
                rec_.putText(f_.repNameOffset + f_.repNameWidth * (slot - 1), f_.repNameWidth,
                             GetRepName(*rep, key, static_cast<quint16>(slot)), f_.repNameWidth);
        }
        flush();

        encodeRecord(*f_.header2, rec_, ColumnBinding(*f_.header2, header).read());
        flush();
    }

    // A line code of 1 to 999 calls a construction item: the product keeps
    // the call apart from the item code, and such a line has no rate.
    void lines(db::Table& source, const QString& key) {
        const RecordLayout& l = *f_.line;
        auto lines = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        const ColumnBinding binding(l, *lines);
        const db::Field& code = lines->FieldByName(QStringLiteral("fHinCD"));
        const db::Field& kind = lines->FieldByName(QStringLiteral("fGyoKu"));
        const db::Field* rateName =
            has(l, kRateNameColumn) ? &lines->FieldByName(QString::fromLatin1(kRateNameSource)) : nullptr;
        const size_t codeAt = at(l, "fHinCD"), callAt = at(l, kCallColumn);
        const db::Field& image = lines->FieldByName(QStringLiteral("fImage"));
        const db::Field& url = lines->FieldByName(QStringLiteral("fURL"));
        const db::Field& kouNo = lines->FieldByName(QStringLiteral("fKouNo"));
        const db::Field& gyoNo = lines->FieldByName(QStringLiteral("fGyoNo"));
        std::optional<PendingText> pending;
        RecordValues v;
        for (; !lines->Eof(); lines->Next()) {
            const QString text = code.AsString();
            if (text.isEmpty()) continue;
            const int k = kind.AsInteger();
            if (k >= f_.skippedLineKindFrom && k <= f_.skippedLineKindTo) continue;
            const auto n = parseIntegerText(text);
            if (!n) throw Error(notAnIntegerMessage(text));
            binding.readInto(v);
            if (*n > kLargestCall) {
                v[callAt] = 0;
            } else {
                v[codeAt] = 0;
                v[callAt] = *n;
                if (has(l, "fKake")) v[at(l, "fKake")] = 0.0;
            }
            if (rateName) v[at(l, kRateNameColumn)] = rateName->Value();
            encodeRecord(l, rec_, v);
            flush();
            if (!f_.chunks) continue;
            // The line's picture directly after it; its long text paired
            // with the next line's.
            if (!image.IsNull()) {
                const QByteArray chunks = pictureChunks(*f_.chunks, image.Value().toByteArray());
                out_.append(chunks, int(chunks.size() / f_.recordSize));
            }
            const QString longText = url.AsString();
            if (longText.isEmpty()) continue;
            const PendingText entry{kouNo.AsInteger(), gyoNo.AsInteger(), longText};
            if (!pending) {
                pending = entry;
                continue;
            }
            longTexts(*pending, &entry);
            pending.reset();
        }
        if (pending) longTexts(*pending, nullptr);
    }

    void items(db::Table& source, const QString& key) {
        const RecordLayout& l = *f_.items;
        auto items = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        const ColumnBinding binding(l, *items);
        RecordValues v;
        int slot = 0;
        for (; !items->Eof(); items->Next()) {
            if (slot == 0) beginRecord(l, rec_);
            binding.readInto(v);
            encodeSlot(l, rec_, slot, v);
            if (++slot == l.slotCount) {
                flush();
                slot = 0;
            }
        }
        if (slot > 0) flush();
    }

    void grid(const std::vector<nm8::GridColumnState>& columns) {
        const RecordLayout& l = *f_.grid;
        RecordValues v(l.fields.size());
        int slot = 0;
        for (const nm8::GridColumnState& c : columns) {
            const QString name = gridFieldName(f_, c.fieldName);
            if (name.isEmpty()) continue;
            if (slot == 0) beginRecord(l, rec_);
            v[at(l, "fFldName")] = name;
            v[at(l, "fWidth")] = c.width;
            v[at(l, "fRead")] = c.readOnly;
            v[at(l, "fCColor")] = c.colour;
            v[at(l, "fFColor")] = c.fontColour;
            v[at(l, "fTAlign")] = c.titleAlignment;
            encodeSlot(l, rec_, slot, v);
            if (++slot == l.slotCount) {
                flush();
                slot = 0;
            }
        }
        if (slot > 0) flush();
    }

    // The format's pages in order, each in pieces; a character may be split
    // between two pieces, the reader joins their bytes before decoding.
    void memo(db::Table& source, const QString& key) {
        auto memo = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        for (int page = 0; page < f_.memoPages; ++page) {
            if (!memo->Locate(QStringLiteral("fMisNo;fPage"), {key, page})) continue;
            const QByteArray text = cp932::encode(memo->FieldByName(QStringLiteral("fMemo")).AsString());
            for (qsizetype from = 0; from < text.size(); from += f_.memoPieceBytes) {
                rec_.clear();
                rec_.putU8(0, kMemo);
                if (f_.memoPageOffset >= 0) rec_.putU8(f_.memoPageOffset, quint8(page));
                rec_.putBytes(f_.memoOffset, f_.memoPieceBytes, text.mid(from, f_.memoPieceBytes));
                flush();
            }
        }
    }

    // The names of the print slots as "ren" chunks: per named slot its
    // number in three digits, the name and CR LF, as many entries to a
    // record as fit its payload with a closing zero byte.
    void repNameChunks(db::Table& repNames, const QString& key) {
        const ChunkFormat& c = *f_.chunks;
        auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
        const db::Field& slot = rep->FieldByName(QStringLiteral("fGyoNo"));
        const db::Field& name = rep->FieldByName(QStringLiteral("fName"));
        QByteArray collected;
        auto write = [&] {
            rec_.clear();
            rec_.putU8(0, c.chunkKind);
            rec_.putText(1, c.tagWidth, QString::fromLatin1(kRepNameTag), c.tagWidth);
            rec_.putBytes(c.dataOffset, kChunkPayloadBytes, collected);
            flush();
            collected.clear();
        };
        for (; !rep->Eof(); rep->Next()) {
            const QString text = name.AsString();
            if (text.isEmpty()) continue;
            const QByteArray entry = QByteArray::number(slot.AsInteger() + 1000).mid(1, 3) + cp932::encode(text) + "\r\n";
            if (!collected.isEmpty() && collected.size() + entry.size() + 1 > kChunkPayloadBytes) write();
            collected += entry.left(kChunkPayloadBytes - 1);
        }
        if (!collected.isEmpty()) write();
    }

    // The layout file of every switched-on print slot that has a name, as a
    // "rep" stream: the first of the format's extensions found in the folder.
    void layouts(db::Table& header, db::Table& repNames, const QString& key, const QString& folder) {
        if (folder.isEmpty()) return;
        auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
        for (int n = 1; n <= f_.chunkSlots; ++n) {
            if (!header.FieldByName(QStringLiteral("fPPatS%1").arg(n)).AsBoolean()) continue;
            if (!rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})) continue;
            const QString name = rep->FieldByName(QStringLiteral("fName")).AsString();
            if (name.isEmpty()) continue;
            const QString path = nm8::findLayoutFile(folder, name, *f_.layoutExtensions);
            if (path.isEmpty()) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) throw Error(cannotOpenMessage(path));
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) throw Error(cannotOpenMessage(path));
            // A name the record cannot carry (over 255 bytes) is left out.
            if (const auto chunks = layoutChunks(*f_.chunks, QFileInfo(path).fileName(), bytes))
                out_.append(*chunks, int(chunks->size() / f_.recordSize));
        }
    }

private:
    struct PendingText {
        int kouNo, gyoNo;
        QString text;
    };

    void flush() { out_.append(rec_); }

    void longTexts(const PendingText& a, const PendingText* b) {
        const RecordLayout& l = *f_.longText;
        beginRecord(l, rec_);
        encodeSlot(l, rec_, 0, {a.kouNo, a.gyoNo, QString::fromLatin1(kLongTextColumn), a.text});
        if (b) encodeSlot(l, rec_, 1, {b->kouNo, b->gyoNo, QString::fromLatin1(kLongTextColumn), b->text});
        flush();
    }

    const ForeignFormat& f_;
    RecordFileWriter& out_;
    RecordBuffer rec_;
};

}  // namespace

void WriteForeignFile(const ForeignFormat& format, const QString& fileName, db::Table& header, db::Table& lines,
                      db::Table& items, const ForeignSources& sources) {
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    RecordFileWriter out(fileName);
    Writer w(format, out);
    w.header(header, key, sources);
    w.lines(lines, key);
    w.items(items, key);
    w.grid(sources.gridColumns);
    w.memo(sources.memo, key);
    if (format.chunks) {
        w.repNameChunks(sources.repNames, key);
        w.layouts(header, sources.repNames, key,
                  sources.reportFolder.isEmpty() || sources.reportFolder.endsWith(QLatin1Char('/'))
                      ? sources.reportFolder
                      : sources.reportFolder + QLatin1Char('/'));
    }
    out.commit();
}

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
