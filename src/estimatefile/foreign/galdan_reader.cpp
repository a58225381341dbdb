// The .gd1, .gd2 and .gd3 reader: every record checked and decoded, then applied
// to the import tables in one transaction.
#include "estimatefile/foreign/galdan_reader.h"

#include "common/old_fields.h"
#include "estimatefile/estimate_cursor.h"
#include "estimatefile/foreign/foreign_layouts.h"
#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/records/column_binding.h"
#include "estimatefile/records/item_parents.h"
#include "estimatefile/records/memo_pages.h"
#include "estimatefile/records/record_file.h"
#include "estimatefile/records/report_names.h"
#include "platform/cp932.h"
#include "platform/db/row_appender.h"

#include <QFileInfo>

#include <map>
#include <optional>

namespace nm::foreign {

namespace {

const QString kMisNo = QStringLiteral("fMisNo");
constexpr int kLargestItem = ItemParents::kLargestItem;

// A line record (a view of the file's bytes, decoded when applied) with the
// picture and long text that follow it.
struct Line {
    RecordBuffer record;
    std::optional<QByteArray> image;
    QString url;
};

struct Content {
    std::optional<RecordValues> header0, header1, header2;
    int version = 0;
    std::map<int, QString> repNames;  // by print slot
    std::vector<Line> lines;
    std::vector<RecordValues> items;
    std::optional<std::vector<RecordValues>> grid;  // set by the first grid record
    std::map<int, QByteArray> memo;                 // by page, its pieces joined byte for byte
};

int intOf(const RecordValues& v, const RecordLayout& l, const char* name) {
    return v[static_cast<size_t>(l.indexOf(name))].toInt();
}

// The item kind in the other product's numbering: hundreds become
// thousands, and a whole hundred gets 100 more (1203 gives 12003, 1200
// gives 12100, 0 gives 100).
int otherKindOf(int hinsyu) {
    const int v = (hinsyu / 100) * 1000 + hinsyu % 100;
    return v % 100 == 0 ? v + 100 : v;
}

class Parser {
public:
    Parser(const ForeignFormat& format, const RecordFileReader& file, bool headerOnly, bool readGrid)
        : f_(format), file_(file), headerOnly_(headerOnly), readGrid_(readGrid) {}

    Content run() {
        try {
            for (next_ = 0; next_ < file_.recordCount();) {
                const RecordBuffer record = file_.record(next_++);
                const bool lineBefore = lastWasLine_;
                lastWasLine_ = record.u8(0) == kLine;
                dispatch(record, lineBefore);
            }
        } catch (const RecordRangeError&) {
            damaged();  // a number that no column of its kind can hold
        }
        // A header begun but never completed.
        if (c_.header0 && !c_.header2) damaged();
        if (!parents_.chainsEnd()) damaged();
        return std::move(c_);
    }

private:
    [[noreturn]] void damaged() const { throw nm8::Nm8DamagedError(file_.fileName()); }

    // Header records 1, 2 and 3 once each and in that order, before every
    // other record; kinds above 6 are passed over, but for the long texts
    // and chunks of the formats that have them.
    void dispatch(const RecordBuffer& record, bool lineBefore) {
        const int kind = record.u8(0);
        switch (kind) {
        case kHeader0:
            if (c_.header0) damaged();
            c_.header0 = decodeRecord(*f_.header0, record);
            c_.version = intOf(*c_.header0, *f_.header0, kVersionValue);
            return;
        case kHeader1:
            if (!c_.header0 || c_.header1) damaged();
            c_.header1 = decodeRecord(*f_.header1, record);
            for (int slot = 0; slot < f_.repNameSlots; ++slot)
                c_.repNames[slot + 1] = record.text(f_.repNameOffset + f_.repNameWidth * slot, f_.repNameWidth);
            return;
        case kHeader2:
            if (!c_.header1 || c_.header2) damaged();
            c_.header2 = decodeRecord(*f_.header2, record);
            return;
        default: break;
        }
        const bool chunked = f_.chunks && (kind == kLongText || kind == kChunk);
        if (kind > kMemo && !chunked) return;
        if (!c_.header2) damaged();
        switch (kind) {
        case kLine:
            if (!headerOnly_) readLine(record);
            break;
        case kItems:
            if (!headerOnly_) readItems(record);
            break;
        case kGrid:
            if (readGrid_) readGrid(record);
            break;
        case kMemo:
            c_.memo[f_.memoPageOffset < 0 ? 0 : record.u8(f_.memoPageOffset)].append(
                record.textBytes(f_.memoOffset, f_.memoReadBytes));
            break;
        case kLongText:
            if (!headerOnly_) readLongTexts(record);
            break;
        case kChunk:
            if (!headerOnly_) readChunk(record, lineBefore);
            break;
        default: break;
        }
    }

    // "jpg": the picture of the line just read; "ren": report names; every
    // other tag ("rep" included) is passed over record by record.
    void readChunk(const RecordBuffer& record, bool lineBefore) {
        const QByteArray tag = recordTag(record, 1, f_.chunks->tagWidth);
        if (tag == kChunkTagPicture) {
            if (!lineBefore || c_.lines.empty()) damaged();
            const auto stream = readPicture(*f_.chunks, file_.bytes(), next_ - 1);
            if (!stream) damaged();
            next_ += stream->records - 1;
            if (!stream->bytes.isEmpty()) c_.lines.back().image = stream->bytes;
        } else if (tag == kRepNameTag) {
            readRepNames(record);
        }
    }

    // Lines of a slot number in three digits, the name and CR LF. The first
    // name of a slot counts; slots outside 1 to chunkSlots are passed over.
    // A line that begins with no number makes the file damaged.
    void readRepNames(const RecordBuffer& record) {
        const QString text = record.text(f_.chunks->dataOffset, kChunkPayloadBytes, kChunkPayloadBytes);
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            if (line.isEmpty()) continue;
            bool ok = false;
            const int n = line.left(3).toInt(&ok);
            if (!ok) damaged();
            if (n >= 1 && n <= f_.chunkSlots) c_.repNames.try_emplace(n, line.mid(3));
        }
    }

    // Entry 1, then entry 2, up to the first empty text. Only fURL is
    // carried; an entry naming another column, or a line not read before
    // it, is passed over.
    void readLongTexts(const RecordBuffer& record) {
        const RecordLayout& l = *f_.longText;
        const auto kou = static_cast<size_t>(l.indexOf("fKouNo")), gyo = static_cast<size_t>(l.indexOf("fGyoNo")),
                          column = static_cast<size_t>(l.indexOf(nm8::kColumnNameValue)),
                          textAt = static_cast<size_t>(l.indexOf(nm8::kTextValue));
        for (int slot = 0; slot < l.slotCount; ++slot) {
            const RecordValues v = decodeSlot(l, record, slot);
            const QString text = v[textAt].toString();
            if (text.isEmpty()) break;
            if (v[column].toString() != QLatin1String(kLongTextColumn)) continue;
            const auto it = lineAt_.find({v[kou].toInt(), v[gyo].toInt()});
            if (it != lineAt_.end()) c_.lines[it->second].url = text;
        }
    }

    // The key and the numbers that must fit their text columns are checked
    // here; the rest is decoded when the line is applied.
    void readLine(const RecordBuffer& record) {
        const RecordLayout& l = *f_.line;
        for (const SlotField& field : l.fields)
            if (field.form == ColumnForm::NumberOfText) decodeField(field, record);
        const int k = decodeField(l.field(u"fKouNo"), record).toInt();
        const int g = decodeField(l.field(u"fGyoNo"), record).toInt();
        if (k < 0 || k > kLargestItem) damaged();
        if (!lineAt_.emplace(std::pair{k, g}, c_.lines.size()).second) damaged();
        c_.lines.push_back({record, std::nullopt, {}});
    }

    // Slot 0 always, the further slots while their item number is not 0.
    void readItems(const RecordBuffer& record) {
        const RecordLayout& l = *f_.items;
        for (int slot = 0; slot < l.slotCount; ++slot) {
            RecordValues v = decodeSlot(l, record, slot);
            const int k = intOf(v, l, "fKouNo");
            if (slot > 0 && k == 0) break;
            const int parent = intOf(v, l, "fOKouNo");
            if (!parents_.add(k, parent)) damaged();
            c_.items.push_back(std::move(v));
        }
    }

    // One column list for the file, numbered over all grid records. The
    // product's own columns have no place in this program's grid; its rate
    // name is this program's fKaMei0; fKin is never read-only.
    void readGrid(const RecordBuffer& record) {
        const RecordLayout& l = *f_.grid;
        const auto name = static_cast<size_t>(l.indexOf("fFldName"));
        const auto readOnly = static_cast<size_t>(l.indexOf("fRead"));
        if (!c_.grid) c_.grid.emplace();
        for (int slot = 0; slot < l.slotCount; ++slot) {
            RecordValues v = decodeSlot(l, record, slot);
            QString field = v[name].toString();
            if (field.isEmpty()) break;
            if (field == u"fSiyo" || field == u"fTanKu" || field == u"fTanMei") continue;
            // A column the other product's grid does not know is no column of ours.
            if (!f_.writesGridColumn(field)) damaged();
            if (field == QLatin1String(kRateNameColumn)) v[name] = QString::fromLatin1(kRateNameSource);
            if (field == u"fKin") v[readOnly] = false;
            c_.grid->push_back(std::move(v));
        }
    }

    const ForeignFormat& f_;
    const RecordFileReader& file_;
    const bool headerOnly_;
    const bool readGrid_;
    Content c_;
    int next_ = 0;
    bool lastWasLine_ = false;
    std::map<std::pair<int, int>, size_t> lineAt_;  // index in c_.lines by (fKouNo, fGyoNo)
    ItemParents parents_;
};

void appendHeader(const ForeignFormat& f, const Content& c, const QString& key, const QString& path,
                  db::Table& header) {
    header.Append();
    header.FieldByName(kMisNo).SetAsString(key);
    ColumnBinding(*f.header0, header).write(*c.header0);
    ColumnBinding(*f.header1, header).write(*c.header1);
    ColumnBinding(*f.header2, header).write(*c.header2);
    // A backup copy ("~=...") does not become the estimate's file.
    if (!f.backupCopyKeepsNoPath || !QFileInfo(path).fileName().startsWith(QLatin1String("~=")))
        header.FieldByName(QStringLiteral("fPass")).SetAsString(path);
    header.Post();
}

// The item code also into fSHin; the item kind also in the other
// product's numbering.
void appendLines(const ForeignFormat& f, const Content& c, const QString& key, db::Table& lines) {
    if (c.lines.empty()) return;
    const RecordLayout& l = *f.line;
    const ColumnBinding binding(l, lines);
    const db::Field& misNo = lines.FieldByName(kMisNo);
    const db::Field& sortCode = lines.FieldByName(QStringLiteral("fSHin"));
    const db::Field& otherKind = lines.FieldByName(QStringLiteral("fZHsyCD"));
    const auto code = static_cast<size_t>(l.indexOf("fHinCD"));
    const auto kind = static_cast<size_t>(l.indexOf("fHinsyu"));
    const db::Field& url = lines.FieldByName(QStringLiteral("fURL"));
    const db::Field& image = lines.FieldByName(QStringLiteral("fImage"));
    db::RowAppender rows(lines);
    RecordValues v;
    for (const Line& line : c.lines) {
        decodeSlotInto(l, line.record, 0, v);
        rows.SetAsString(misNo, key);
        rows.SetInteger(sortCode, v[code].toString().toInt());
        rows.SetInteger(otherKind, otherKindOf(v[kind].toInt()));
        binding.write(v, rows);
        if (!line.url.isEmpty()) rows.SetAsString(url, line.url);
        if (line.image) rows.SetValue(image, *line.image);
        rows.Post();
    }
    rows.Finish();
}

void appendItems(const ForeignFormat& f, const Content& c, const QString& key, db::Table& items) {
    if (c.items.empty()) return;
    const ColumnBinding binding(*f.items, items);
    const db::Field& misNo = items.FieldByName(kMisNo);
    db::RowAppender rows(items);
    for (const RecordValues& v : c.items) {
        rows.SetAsString(misNo, key);
        binding.write(v, rows);
        rows.Post();
    }
    rows.Finish();
}

int readGaldan(const ForeignFormat& f, const QString& notFileMessage, const QString& path, const QString& key,
               bool headerOnly, const ImportTargets& t) {
    const RecordFileReader file(path, f.recordSize);
    if (!file.wholeRecords()) {
        refuse(t.refused, notFileMessage, RefusalKind::WarningYes);
        return kReadNotGaldan;
    }
    const Content content = Parser(f, file, headerOnly, key.startsWith(QLatin1String("FrmMis"))).run();
    if (!content.header0) return 0;  // no header record: nothing to read
    // A version of 1 would read as the refusal above, leaving the caller with
    // rows it believes were never written.
    if (content.version == kReadNotGaldan) throw nm8::Nm8DamagedError(path);

    try {
        db::Database::Transaction transaction(t.header.GetDatabase());
        appendHeader(f, content, key, path, t.header);
        // Every slot's row, an empty name too. Names from header record 2
        // replace a row's name; names from "ren" chunks leave a row that
        // exists as it is.
        PutRepNames(t.repNames, key, content.repNames,
                    {.plainFileNamesOnly = true, .keepExisting = f.repNameSlots == 0});
        appendLines(f, content, key, t.lines);
        appendItems(f, content, key, t.items);
        if (content.grid) {
            // The columns take the print kind of the header.
            const int kind = intOf(*content.header0, *f.header0, "fPHyo");
            nm8::applyGridColumns({{kind, *content.grid}}, *f.grid, key, t.grid);
        }
        replaceMemoPages(content.memo, key, t.memo);
        transaction.Commit();
        if (t.window && f.header0->indexOf(kMemoTab1Value) >= 0) {
            t.window->memoTab1 = (*content.header0)[static_cast<size_t>(f.header0->indexOf(kMemoTab1Value))].toString();
            t.window->memoTab2 = (*content.header0)[static_cast<size_t>(f.header0->indexOf(kMemoTab2Value))].toString();
        }
    } catch (...) {
        for (db::Table* table : {&t.header, &t.lines, &t.items, &t.repNames})
            if (table->Active() && table->Editing()) table->Cancel();
        throw;
    }
    return content.version;
}

}  // namespace

int ReadGaldanV3(const QString& path, const QString& estimateNo, bool headerOnly, const ImportTargets& targets) {
    return readGaldan(galdanV3(), kNotGaldanV3Message, path, estimateNo, headerOnly, targets);
}

int ReadGaldanV1(const QString& path, const QString& estimateNo, bool headerOnly, const ImportTargets& targets) {
    return readGaldan(galdanV1(), kNotGaldanV1Message, path, estimateNo, headerOnly, targets);
}

int ReadGaldanV2(const QString& path, const QString& estimateNo, bool headerOnly, const ImportTargets& targets) {
    return readGaldan(galdanV2(), kNotGaldanV2Message, path, estimateNo, headerOnly, targets);
}

}  // namespace nm::foreign
