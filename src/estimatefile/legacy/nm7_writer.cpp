// SaveMisFile7: kinds 0-2, lines with their pictures and long texts, items,
// grid columns, memo pieces, then the embedded layouts.
#include "estimatefile/legacy/nm7_writer.h"

#include "estimatefile/chunk_records.h"
#include "estimatefile/column_binding.h"
#include "estimatefile/estimate_cursor.h"
#include "estimatefile/legacy/nm7_layouts.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "estimatefile/record_file.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace nm::nm7 {

namespace {

// Holds one long text back until a second one arrives, since a kind-7 record carries two entries.
struct PendingText {
    int kouNo, gyoNo;
    QString text;
};

// Each method encodes into the single 844-byte buffer rec_ and appends it to out_ through flush.
// SaveMisFile7 calls the methods in a fixed order, and that order is the order of the records in
// the file.
class Writer {
public:
    explicit Writer(RecordFileWriter& out) : out_(out), rec_(kRecordSize) {}

    // header0 gets its four extra values from the window after the table row is read. header1 and
    // header2 are encoded from the same header row, then have their print-pattern names written
    // over them before each flush.
    void header(db::Table& header, const nm8::WindowState& window, const QString& key, db::Table& repNames) {
        RecordValues v = ColumnBinding(header0Layout(), header).read();
        set(header0Layout(), v, kTreeHiddenValue, window.treeHidden ? 1 : 0);
        set(header0Layout(), v, kDetailPatternValue, window.detailPattern);
        set(header0Layout(), v, kMemoTab1Value, window.memoTab1);
        set(header0Layout(), v, kMemoTab2Value, window.memoTab2);
        encodeRecord(header0Layout(), rec_, v);
        flush();
        auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
        for (const RecordLayout* l : {&header1Layout(), &header2Layout()}) {
            encodeRecord(*l, rec_, ColumnBinding(*l, header).read());
            for (int n = 1; n <= kReportPatterns; ++n) {
                if (repNameRecord(n) != l->type) continue;
                // A pattern with no name row still gets a putText call, with an empty name.
                const QString name = rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})
                                         ? rep->FieldByName(QStringLiteral("fName")).AsString()
                                         : QString();
                rec_.putText(repNameOffset(n), kRepNameWidth, name, kRepNameWidth);
            }
            flush();
        }
    }

    // A line with an empty fHinCD is skipped before anything is written, so its picture and long
    // text are dropped as well. Each kept line is followed at once by its picture chunks. Long
    // texts go out in pairs: with texts on lines A, B and C, the record for A and B follows B's
    // line, and C's record, with only slot 0, comes after the last line.
    void lines(db::Table& source, const QString& key) {
        auto lines = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        const ColumnBinding binding(lineLayout(), *lines);
        const db::Field& code = lines->FieldByName(QStringLiteral("fHinCD"));
        const db::Field& image = lines->FieldByName(QStringLiteral("fImage"));
        const db::Field& url = lines->FieldByName(QStringLiteral("fURL"));
        std::optional<PendingText> pending;
        RecordValues v;
        for (; !lines->Eof(); lines->Next()) {
            if (code.AsString().isEmpty()) continue;
            binding.readInto(v);
            encodeRecord(lineLayout(), rec_, v);
            flush();
            if (!image.IsNull()) {
                const QByteArray chunks = pictureChunks(kNm7Chunks, image.Value().toByteArray());
                out_.append(chunks, int(chunks.size() / kRecordSize));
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

    // Items go three to a record: seven items give three records, the last holding only slot 0,
    // and no items give no record.
    void items(db::Table& source, const QString& key) {
        auto items = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        const ColumnBinding binding(itemsLayout(), *items);
        RecordValues v;
        int slot = 0;
        for (; !items->Eof(); items->Next()) {
            if (slot == 0) beginRecord(itemsLayout(), rec_);
            binding.readInto(v);
            encodeSlot(itemsLayout(), rec_, slot, v);
            if (++slot == kItemsPerRecord) {
                flush();
                slot = 0;
            }
        }
        if (slot > 0) flush();
    }

    // Every grid row of the estimate is written, 17 to a record; 40 columns give records of 17, 17
    // and 6.
    void grid(db::Table& source, const QString& key) {
        auto grid = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        const ColumnBinding binding(gridLayout(), *grid);
        RecordValues v;
        int slot = 0;
        for (; !grid->Eof(); grid->Next()) {
            if (slot == 0) beginRecord(gridLayout(), rec_);
            binding.readInto(v);
            encodeSlot(gridLayout(), rec_, slot, v);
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
        auto memo = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
        // Only pages 0 and 1 are written, and a page with no row is skipped. A 700-byte encoded
        // page gives pieces at 0, 344 and 688, the last one 12 bytes long; an empty memo gives no
        // record.
        for (int page = 0; page < kMemoPages; ++page) {
            if (!memo->Locate(QStringLiteral("fMisNo;fPage"), {key, page})) continue;
            const QByteArray text = cp932::encode(memo->FieldByName(QStringLiteral("fMemo")).AsString());
            for (qsizetype at = 0; at < text.size(); at += kMemoPieceBytes) {
                rec_.clear();
                rec_.putU8(0, kMemo);
                rec_.putU8(1, quint8(page));
                rec_.putBytes(2, kMemoPieceBytes, text.mid(at, kMemoPieceBytes));
                flush();
            }
        }
    }

    void layouts(db::Table& header, db::Table& repNames, const QString& key, const QString& folder) {
        // With no folder nothing is embedded. A pattern is embedded only if its fPPatS flag is set
        // and its name row has a name. The first file found in layoutExtensions() order is used,
        // and a read error throws Error before out.commit() is reached.
        if (folder.isEmpty()) return;
        auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
        for (int n = 1; n <= kReportPatterns; ++n) {
            if (!header.FieldByName(QStringLiteral("fPPatS%1").arg(n)).AsBoolean()) continue;
            if (!rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})) continue;
            const QString name = rep->FieldByName(QStringLiteral("fName")).AsString();
            if (name.isEmpty()) continue;
            const QString path = nm8::findLayoutFile(folder, name, layoutExtensions());
            if (path.isEmpty()) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) throw Error(cannotOpenMessage(path));
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError) throw Error(cannotOpenMessage(path));
            // A name the record cannot carry (over 255 bytes) is left out.
            if (const auto chunks = layoutChunks(kNm7Chunks, QFileInfo(path).fileName(), bytes))
                out_.append(*chunks, int(chunks->size() / kRecordSize));
        }
    }

private:
    static void set(const RecordLayout& l, RecordValues& v, const char* name, const QVariant& value) {
        v[static_cast<size_t>(l.indexOf(name))] = value;
    }
    // Appends rec_ as one record. rec_ is reused, and each caller starts a new record in it with
    // encodeRecord, beginRecord or clear before the next flush.
    void flush() { out_.append(rec_); }

    void longTexts(const PendingText& a, const PendingText* b) {
        const RecordLayout& l = longTextLayout();
        beginRecord(l, rec_);
        // The column name is always kLongTextColumn (fURL), the only column the lines method takes
        // long texts from.
        encodeSlot(l, rec_, 0, {a.kouNo, a.gyoNo, QString::fromLatin1(kLongTextColumn), a.text});
        if (b) encodeSlot(l, rec_, 1, {b->kouNo, b->gyoNo, QString::fromLatin1(kLongTextColumn), b->text});
        flush();
    }

    RecordFileWriter& out_;
    RecordBuffer rec_;
};

}  // namespace

// The records go out in the order header, lines, items, grid, memo, layouts. commit runs only
// after all of them, so an Error thrown along the way skips it.
void SaveMisFile7(const QString& fileName, db::Table& header, db::Table& lines, db::Table& items,
                  const SaveSources& sources) {
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    RecordFileWriter out(fileName);
    Writer w(out);
    w.header(header, sources.window, key, sources.repNames);
    w.lines(lines, key);
    w.items(items, key);
    w.grid(sources.grid, key);
    w.memo(sources.memo, key);
    // A non-empty folder gets a trailing '/' when it lacks one, so "reports" becomes "reports/".
    // An empty folder stays empty, and layouts then writes nothing.
    w.layouts(header, sources.repNames, key,
              sources.reportFolder.isEmpty() || sources.reportFolder.endsWith(QLatin1Char('/'))
                  ? sources.reportFolder
                  : sources.reportFolder + QLatin1Char('/'));
    out.commit();
}

}  // namespace nm::nm7
