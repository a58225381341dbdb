// SaveLegacyFile: kinds 0-2, lines with their pictures and long texts,
// items, grid columns, memo pieces, then the embedded layouts, each by the
// version's layouts and rules.
#include "estimatefile/legacy/legacy_writer.h"

#include "estimatefile/column_binding.h"
#include "estimatefile/estimate_cursor.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "estimatefile/record_file.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace nm::legacy {

namespace {

struct PendingText {
    int kouNo, gyoNo;
    QString text;
};

class Writer {
public:
    Writer(const LegacyFormat& format, RecordFileWriter& out) : f_(format), out_(out), rec_(format.recordSize) {}

    void header(db::Table& header, const nm8::WindowState& window, const QString& key, db::Table& repNames) {
        RecordValues v = ColumnBinding(f_.header0, header).read();
        set(f_.header0, v, kTreeHiddenValue, window.treeHidden ? 1 : 0);
        set(f_.header0, v, kDetailPatternValue, window.detailPattern);
        set(f_.header0, v, kMemoTab1Value, window.memoTab1);
        set(f_.header0, v, kMemoTab2Value, window.memoTab2);
        encodeRecord(f_.header0, rec_, v);
        flush();
        auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
        for (const RecordLayout* l : {&f_.header1, &f_.header2}) {
            encodeRecord(*l, rec_, ColumnBinding(*l, header).read());
            for (int n = 1; n <= f_.repNamePatterns; ++n) {
                if (f_.repNameRecord(n) != l->type) continue;
                const QString name = rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})
                                         ? rep->FieldByName(QStringLiteral("fName")).AsString()
                                         : QString();
                rec_.putText(f_.repNameOffset(n), f_.repNameWidth, name, f_.repNameWidth);
            }
            flush();
        }
    }

    void lines(db::Table& source, const QString& key) {
        auto lines = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        const ColumnBinding binding(f_.line, *lines);
        const db::Field& code = lines->FieldByName(QStringLiteral("fHinCD"));
        const db::Field& image = lines->FieldByName(QStringLiteral("fImage"));
        const db::Field& url = lines->FieldByName(QStringLiteral("fURL"));
        const db::Field& kind = lines->FieldByName(QStringLiteral("fGyoKu"));
        const auto kake = static_cast<size_t>(f_.line.indexOf("fKake"));
        std::optional<PendingText> pending;
        RecordValues v;
        for (; !lines->Eof(); lines->Next()) {
            const QString codeText = code.AsString();
            if (codeText.isEmpty()) continue;
            // Payment lines are unknown to versions before 5.
            if (f_.lastLineKind > 0 && kind.AsInteger() > f_.lastLineKind) continue;
            binding.readInto(v);
            // The rate of a line whose code is that of a fixed line kind is
            // not kept (a code that is no number fails in the encoding).
            bool whole = false;
            const qint64 codeValue = codeText.trimmed().toLongLong(&whole);
            if (f_.kakeCodeLimit > 0 && whole && codeValue <= f_.kakeCodeLimit) v[kake] = 0.0;
            encodeRecord(f_.line, rec_, v);
            flush();
            if (!f_.media) continue;
            if (!image.IsNull()) {
                const QByteArray chunks = pictureChunks(f_.chunks, image.Value().toByteArray());
                out_.append(chunks, int(chunks.size() / f_.recordSize));
            }
            const QString text = url.AsString();
            if (text.isEmpty()) continue;
            const PendingText entry{lines->FieldByName(QStringLiteral("fKouNo")).AsInteger(),
                                    lines->FieldByName(QStringLiteral("fGyoNo")).AsInteger(), text};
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
        auto items = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        const ColumnBinding binding(f_.items, *items);
        RecordValues v;
        int slot = 0;
        for (; !items->Eof(); items->Next()) {
            if (slot == 0) beginRecord(f_.items, rec_);
            binding.readInto(v);
            encodeSlot(f_.items, rec_, slot, v);
            if (++slot == f_.itemsPerRecord) {
                flush();
                slot = 0;
            }
        }
        if (slot > 0) flush();
    }

    // The columns in key order (print kind, number), without the fields the
    // version lacks; with the print kind 3, the kind-1 columns once more as
    // kind 3 where the version asks for it.
    void grid(db::Table& source, const QString& key, bool printKind3) {
        gridPass(source, key, f_.lastGridKind, std::nullopt);
        if (f_.kind3Copy && printKind3) gridPass(source, key, 1, 3);
    }

    // The columns of the window's grid as shown, without those the version
    // cannot show.
    void windowGrid(const std::vector<nm8::GridColumnState>& columns) {
        const RecordLayout& l = f_.grid;
        const auto at = [&l](const char* name) { return static_cast<size_t>(l.indexOf(name)); };
        RecordValues v(l.fields.size());
        int slot = 0;
        for (const nm8::GridColumnState& c : columns) {
            if (!f_.gridKeeps(c.fieldName)) continue;
            if (slot == 0) beginRecord(l, rec_);
            v[at("fFldName")] = c.fieldName;
            v[at("fWidth")] = c.width;
            v[at("fRead")] = c.readOnly;
            v[at("fCColor")] = c.colour;
            v[at("fFColor")] = c.fontColour;
            v[at("fTAlign")] = c.titleAlignment;
            encodeSlot(l, rec_, slot, v);
            if (++slot == kGridColumnsPerRecord) {
                flush();
                slot = 0;
            }
        }
        if (slot > 0) flush();
    }

    // Pieces of 344 bytes; a character may be split between two pieces, the
    // reader joins their bytes before decoding.
    void memo(db::Table& source, const QString& key) {
        if (!f_.memoRecords) return;
        auto memo = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        for (int page = 0; page < (f_.memoPages ? 2 : 1); ++page) {
            if (!memo->Locate(QStringLiteral("fMisNo;fPage"), {key, page})) continue;
            const QByteArray text = cp932::encode(memo->FieldByName(QStringLiteral("fMemo")).AsString());
            for (qsizetype at = 0; at < text.size(); at += kMemoPieceBytes) {
                const QByteArray piece = text.mid(at, kMemoPieceBytes);
                encodeRecord(f_.memo, rec_, f_.memoPages ? RecordValues{page, piece} : RecordValues{piece});
                flush();
            }
        }
    }

    void layouts(db::Table& header, db::Table& repNames, const QString& key, const QString& folder) {
        if (folder.isEmpty() || !f_.media) return;
        auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
        for (int n = 1; n <= kReportPatterns; ++n) {
            if (!header.FieldByName(QStringLiteral("fPPatS%1").arg(n)).AsBoolean()) continue;
            if (!rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})) continue;
            const QString name = rep->FieldByName(QStringLiteral("fName")).AsString();
            if (name.isEmpty()) continue;
            const QString path = nm8::findLayoutFile(folder, name, f_.layoutExtensions);
            if (path.isEmpty()) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) throw Error(cannotOpenMessage(path));
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) throw Error(cannotOpenMessage(path));
            // A name the record cannot carry (over 255 bytes) is left out.
            if (const auto chunks = layoutChunks(f_.chunks, QFileInfo(path).fileName(), bytes))
                out_.append(*chunks, int(chunks->size() / f_.recordSize));
        }
    }

private:
    // Sets a value of the window where the version's record holds it.
    static void set(const RecordLayout& l, RecordValues& v, const char* name, const QVariant& value) {
        const int i = l.indexOf(name);
        if (i >= 0) v[static_cast<size_t>(i)] = value;
    }
    void flush() { out_.append(rec_); }

    // The columns up to print kind `lastKind` (0: all), each with its own
    // kind byte or `kindByte`.
    void gridPass(db::Table& source, const QString& key, int lastKind, std::optional<int> kindByte) {
        auto grid = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        const ColumnBinding binding(f_.grid, *grid);
        const db::Field& kind = grid->FieldByName(QStringLiteral("fPHyo"));
        const db::Field& field = grid->FieldByName(QStringLiteral("fFldName"));
        const auto kindAt = static_cast<size_t>(f_.grid.indexOf("fPHyo"));
        RecordValues v;
        int slot = 0;
        for (; !grid->Eof(); grid->Next()) {
            if (lastKind > 0 && kind.AsInteger() > lastKind) break;
            if (!f_.gridKeeps(field.AsString())) continue;
            if (slot == 0) beginRecord(f_.grid, rec_);
            binding.readInto(v);
            if (kindByte) v[kindAt] = *kindByte;
            encodeSlot(f_.grid, rec_, slot, v);
            if (++slot == kGridColumnsPerRecord) {
                flush();
                slot = 0;
            }
        }
        if (slot > 0) flush();
    }

    void longTexts(const PendingText& a, const PendingText* b) {
        const RecordLayout& l = f_.longText;
        beginRecord(l, rec_);
        encodeSlot(l, rec_, 0, {a.kouNo, a.gyoNo, QString::fromLatin1(kLongTextColumn), a.text});
        if (b) encodeSlot(l, rec_, 1, {b->kouNo, b->gyoNo, QString::fromLatin1(kLongTextColumn), b->text});
        flush();
    }

    const LegacyFormat& f_;
    RecordFileWriter& out_;
    RecordBuffer rec_;
};

}  // namespace

void SaveLegacyFile(const LegacyFormat& format, const QString& fileName, db::Table& header, db::Table& lines,
                    db::Table& items, const SaveSources& sources) {
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    const bool printKind3 = header.FieldByName(QStringLiteral("fPHyo")).AsString().trimmed() == QLatin1String("3");
    RecordFileWriter out(fileName);
    Writer w(format, out);
    w.header(header, sources.window, key, sources.repNames);
    w.lines(lines, key);
    w.items(items, key);
    if (format.gridFromWindow)
        w.windowGrid(sources.gridColumns);
    else
        w.grid(sources.grid, key, printKind3);
    w.memo(sources.memo, key);
    w.layouts(header, sources.repNames, key,
              sources.reportFolder.isEmpty() || sources.reportFolder.endsWith(QLatin1Char('/'))
                  ? sources.reportFolder
                  : sources.reportFolder + QLatin1Char('/'));
    out.commit();
}

}  // namespace nm::legacy
