// What the writers of the older and the partner formats share: lines with
// their pictures and long texts, construction items and grid columns packed
// into slot records, memo pieces and embedded layout files. Each format's
// writer adds its header records and the rules of its own.
#pragma once

#include "estimatefile/nm8/nm8_window.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/records/record_file.h"
#include "estimatefile/records/record_layout.h"
#include "platform/db/table.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace nm {

// The line kinds a format leaves out (payment lines): from..to; none when
// from > to.
struct LineKinds {
    int from = 1, to = 0;
    bool has(int kind) const { return kind >= from && kind <= to; }
};

// How a format writes the estimate's lines: lines without an item code and
// lines of the `leftOut` kinds are not written; with `media`, each line
// written is followed by its picture and its long text is paired with the
// next one's in `longText` records.
struct LineRule {
    const RecordLayout& layout;
    LineKinds leftOut;
    const ChunkFormat* media = nullptr;
    const RecordLayout* longText = nullptr;
    // The format's own changes to a line's values, read from the current
    // row of `row` with item code `code`; raises Error to refuse the line.
    std::function<void(db::Table& row, const QString& code, RecordValues& values)> values = {};
};

// The estimate's lines as a LineRule sees them.
struct LineCensus {
    int withoutCode = 0;
    int leftOutKind = 0;      // of a kind the format leaves out (with a code)
    int pictures = 0;         // of the lines written
    int longTexts = 0;
    int leftOutPictures = 0;  // of the lines not written
    int leftOutLongTexts = 0;
};
LineCensus countLines(db::Table& lines, const QString& key, LineKinds leftOut);

// Packs slot values into records of `perRecord` slots: each record begun
// with the layout's fixed bytes, written when full and, partly filled, by
// finish().
class SlotRecords {
public:
    SlotRecords(RecordFileWriter& out, RecordBuffer& rec, const RecordLayout& layout, int perRecord)
        : out_(out), rec_(rec), layout_(layout), perRecord_(perRecord) {}
    void add(const RecordValues& values);
    void finish();

private:
    RecordFileWriter& out_;
    RecordBuffer& rec_;
    const RecordLayout& layout_;
    int perRecord_;
    int slot_ = 0;
};

class RecordFormatWriter {
public:
    RecordFormatWriter(RecordFileWriter& out, int recordSize) : out_(out), rec_(recordSize) {}

    RecordBuffer& record() { return rec_; }
    // Appends the record buffer to the file.
    void flush() { out_.append(rec_); }

    void lines(db::Table& source, const QString& key, const LineRule& rule);
    // The estimate's construction items, `perRecord` to a record.
    void items(db::Table& source, const QString& key, const RecordLayout& layout, int perRecord);
    // The columns of the window's grid as shown, each under the name
    // `nameOf` gives (none: not written), `perRecord` to a record.
    void windowGrid(const std::vector<nm8::GridColumnState>& columns, const RecordLayout& layout, int perRecord,
                    const std::function<std::optional<QString>(const QString& fieldName)>& nameOf);
    // Memo pages 0 to pages - 1 in pieces of `pieceBytes` CP932 bytes, each
    // put into the record by `encode`; a character may be split between two
    // pieces, the reader joins their bytes before decoding.
    void memo(db::Table& source, const QString& key, int pages, int pieceBytes,
              const std::function<void(int page, const QByteArray& piece)>& encode);
    // The layout file of every switched-on print slot 1..slotCount that has a
    // name: the first of `extensions` found in `folder` (empty: none
    // embedded). Raises Error when a found file cannot be read.
    void layouts(db::Table& header, db::Table& repNames, const QString& key, const QString& folder, int slotCount,
                 const QStringList& extensions, const ChunkFormat& chunks);

private:
    struct PendingText {
        int kouNo, gyoNo;
        QString text;
    };
    void longTexts(const RecordLayout& layout, const PendingText& a, const PendingText* b);

    RecordFileWriter& out_;
    RecordBuffer rec_;
};

}  // namespace nm
