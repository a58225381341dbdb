// The partner formats' writer: header records 1-3, lines, construction
// items, grid columns and memo pieces, each record kind by its layout.
#include "estimatefile/foreign/foreign_writer.h"

#include "estimatefile/column_binding.h"
#include "estimatefile/delphi_values.h"
#include "estimatefile/estimate_cursor.h"
#include "estimatefile/record_file.h"
#include "estimatefile/report_names.h"
#include "platform/cp932.h"

namespace nm::foreign {

namespace {

// Index of the layout's field `name`; -1 when the format has none.
size_t at(const RecordLayout& l, const char* name) { return static_cast<size_t>(l.indexOf(name)); }
bool has(const RecordLayout& l, const char* name) { return l.indexOf(name) >= 0; }

class Writer {
public:
    Writer(const ForeignFormat& format, RecordFileWriter& out)
        : f_(format), out_(out), rec_(format.recordSize) {}

    void header(db::Table& header, const QString& key, db::Table& repNames) {
        encodeRecord(*f_.header0, rec_, ColumnBinding(*f_.header0, header).read());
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
        auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
        for (int slot = 1; slot <= f_.repNameSlots; ++slot)
            rec_.putText(f_.repNameOffset + f_.repNameWidth * (slot - 1), f_.repNameWidth,
                         GetRepName(*rep, key, static_cast<quint16>(slot)), f_.repNameWidth);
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
        }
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
            if (!f_.writesGridColumn(c.fieldName)) continue;
            if (slot == 0) beginRecord(l, rec_);
            v[at(l, "fFldName")] = c.fieldName;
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

    // Page 0 in pieces; a character may be split between two pieces, the
    // reader joins their bytes before decoding.
    void memo(db::Table& source, const QString& key) {
        auto memo = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        if (!memo->Locate(QStringLiteral("fMisNo;fPage"), {key, 0})) return;
        const QByteArray text = cp932::encode(memo->FieldByName(QStringLiteral("fMemo")).AsString());
        for (qsizetype from = 0; from < text.size(); from += f_.memoPieceBytes) {
            rec_.clear();
            rec_.putU8(0, kMemo);
            rec_.putBytes(f_.memoOffset, f_.memoPieceBytes, text.mid(from, f_.memoPieceBytes));
            flush();
        }
    }

private:
    void flush() { out_.append(rec_); }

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
    w.header(header, key, sources.repNames);
    w.lines(lines, key);
    w.items(items, key);
    w.grid(sources.gridColumns);
    w.memo(sources.memo, key);
    out.commit();
}

void WriteGaldanV1(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                   const ForeignSources& sources) {
    WriteForeignFile(galdanV1(), fileName, header, lines, items, sources);
}

void WritePk1File(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                  const ForeignSources& sources) {
    WriteForeignFile(pk1(), fileName, header, lines, items, sources);
}

}  // namespace nm::foreign
