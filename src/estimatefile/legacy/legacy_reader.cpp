// The reader of versions 7 to 1: every record checked and decoded by
// the version's layouts, then applied to the work tables in one transaction.
#include "estimatefile/legacy/legacy_reader.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/records/column_binding.h"
#include "estimatefile/records/item_parents.h"
#include "estimatefile/records/record_file.h"
#include "estimatefile/records/report_names.h"
#include "platform/cp932.h"
#include "platform/db/row_appender.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace nm::legacy {

namespace {

const QString kMisNo = QStringLiteral("fMisNo");
constexpr int kLargestItem = ItemParents::kLargestItem;

using nm8::LineContent;

struct Content {
    std::optional<RecordValues> header0, header1, header2;
    int version = 0;
    std::array<QString, kReportPatterns> repNames;
    std::vector<LineContent> lines;
    std::vector<RecordValues> items;
    std::map<int, std::vector<RecordValues>> grid;
    std::vector<nm8::GridColumnState> windowGrid;  // versions 1 to 4
    std::map<int, QByteArray> memo;  // pieces of a page joined byte for byte
};

int intAt(const RecordValues& v, const RecordLayout& l, const char* name) {
    return v[static_cast<size_t>(l.indexOf(name))].toInt();
}

class Parser {
public:
    Parser(const LegacyFormat& format, const RecordFileReader& file, bool readGrid)
        : f_(format), file_(file), readGrid_(readGrid) {}

    Content run() {
        const int count = file_.recordCount();
        try {
            for (next_ = 0; next_ < count;) {
                const RecordBuffer record = file_.record(next_++);
                const bool lineBefore = lastWasLine_;
                lastWasLine_ = false;
                dispatch(record, lineBefore);
            }
        } catch (const RecordRangeError&) {
            damaged();  // a number that no column of its kind can hold
        }
        // A header begun but never completed: the file was cut short.
        if (content_.header0 && !content_.header2) damaged();
        if (!parents_.chainsEnd()) damaged();
        return std::move(content_);
    }

private:
    [[noreturn]] void damaged() const { throw nm8::Nm8DamagedError(file_.fileName()); }

    void dispatch(const RecordBuffer& record, bool lineBefore) {
        const int kind = record.u8(0);
        if (kind > (f_.media ? kChunk : kMemo)) return;  // other kinds are passed over
        // Every record belongs to the header that record 0 begins, in the
        // order 0, 1, 2.
        if (kind != kHeader0 && !content_.header0) damaged();
        switch (kind) {
        case kHeader0:
            if (content_.header0) damaged();
            content_.header0 = decodeRecord(f_.header0, record);
            break;
        case kHeader1:
            if (content_.header1 || content_.header2) damaged();
            content_.header1 = decodeRecord(f_.header1, record);
            readRepNames(record, 1, std::min(6, f_.repNamePatterns));
            break;
        case kHeader2:
            if (!content_.header1 || content_.header2) damaged();
            content_.header2 = decodeRecord(f_.header2, record);
            content_.version = intAt(*content_.header2, f_.header2, kVersionValue);
            readRepNames(record, 7, f_.repNamePatterns);
            break;
        case kLine: readLine(record); break;
        case kItems: readItems(record); break;
        case kGrid:
            if (readGrid_ && f_.gridFromWindow)
                readWindowGrid(record);
            else if (readGrid_)
                readGrid(record);
            break;
        case kMemo: readMemo(record); break;
        case kLongText: readLongTexts(record); break;
        case kChunk:
            // "rep" chunks (embedded layouts) are passed over record by record.
            if (recordTag(record, 1, f_.chunks.tagWidth) == kChunkTagPicture) readImage(lineBefore);
            break;
        default: break;
        }
    }

    void readRepNames(const RecordBuffer& record, int first, int last) {
        for (int n = first; n <= last; ++n)
            content_.repNames[static_cast<size_t>(n - 1)] =
                record.text(f_.repNameOffset(n), f_.repNameWidth, f_.repNameWidth);
    }

    // The key, and the numbers that must fit their text columns or the
    // currency range, are checked here; the rest is decoded when the line
    // is applied.
    void readLine(const RecordBuffer& record) {
        for (const SlotField* f : fitted_) decodeField(*f, record);
        const int k = decodeField(kou_, record).toInt();
        const int g = decodeField(gyo_, record).toInt();
        if (k < 0 || k > kLargestItem) damaged();
        if (!lineAt_.emplace(std::pair{k, g}, content_.lines.size()).second) damaged();
        content_.lines.push_back(LineContent{record, {}, {}});
        lastWasLine_ = true;
    }

    // A picture: its first chunk directly after its line's record, the
    // further chunks of the same stream directly after it. An empty one
    // leaves the line without a picture.
    void readImage(bool lineBefore) {
        if (!lineBefore || content_.lines.empty()) damaged();
        const auto stream = readPicture(f_.chunks, file_.bytes(), next_ - 1);
        if (!stream) damaged();
        next_ += stream->records - 1;
        if (!stream->bytes.isEmpty()) content_.lines.back().image = stream->bytes;
    }

    // Entry 1, then entry 2, up to the first empty text. Only fURL is
    // carried; an entry naming another column, or a line not read before
    // it, is passed over.
    void readLongTexts(const RecordBuffer& record) {
        const RecordLayout& l = f_.longText;
        for (int slot = 0; slot < kLongTextsPerRecord; ++slot) {
            const RecordValues v = decodeSlot(l, record, slot);
            const QString text = v[static_cast<size_t>(l.indexOf(kTextValue))].toString();
            if (text.isEmpty()) break;
            if (v[static_cast<size_t>(l.indexOf(kColumnNameValue))].toString() != QLatin1String(kLongTextColumn))
                continue;
            const auto it = lineAt_.find({intAt(v, l, "fKouNo"), intAt(v, l, "fGyoNo")});
            if (it != lineAt_.end()) content_.lines[it->second].url = text;
        }
    }

    // Slot 0 always, slots 1 and 2 while their item number is not 0.
    void readItems(const RecordBuffer& record) {
        const RecordLayout& l = f_.items;
        for (int slot = 0; slot < f_.itemsPerRecord; ++slot) {
            RecordValues v = decodeSlot(l, record, slot);
            const int k = intAt(v, l, "fKouNo");
            if (slot > 0 && k == 0) break;
            const int parent = intAt(v, l, "fOKouNo");
            if (!parents_.add(k, parent)) damaged();
            content_.items.push_back(std::move(v));
        }
    }

    // The columns of a record follow the columns before them; a change of
    // print kind starts the new kind's list at column 1, and the list of the
    // current kind ends after the record's last column.
    void readGrid(const RecordBuffer& record) {
        const RecordLayout& l = f_.grid;
        const auto name = static_cast<size_t>(l.indexOf("fFldName"));
        const auto readOnly = static_cast<size_t>(l.indexOf("fRead"));
        for (int slot = 0; slot < kGridColumnsPerRecord; ++slot) {
            RecordValues v = decodeSlot(l, record, slot);
            const QString field = v[name].toString();
            if (field.isEmpty()) break;
            const int kind = intAt(v, l, "fPHyo");
            if (kind != gridKind_) {
                endGridList();
                gridKind_ = kind;
                gridNext_ = 1;
            }
            if (field == QLatin1String("fKin")) v[readOnly] = false;
            std::vector<RecordValues>& list = content_.grid[gridKind_];
            list.resize(static_cast<size_t>(gridNext_ - 1));
            list.push_back(std::move(v));
            ++gridNext_;
        }
        endGridList();
    }
    void endGridList() { content_.grid[gridKind_].resize(static_cast<size_t>(gridNext_ - 1)); }

    // The window's columns: one list over all grid records, each record's
    // up to its first empty name. "fKin" is never read-only.
    void readWindowGrid(const RecordBuffer& record) {
        const RecordLayout& l = f_.grid;
        const auto at = [&l](const char* name) { return static_cast<size_t>(l.indexOf(name)); };
        for (int slot = 0; slot < kGridColumnsPerRecord; ++slot) {
            const RecordValues v = decodeSlot(l, record, slot);
            const QString field = v[at("fFldName")].toString();
            if (field.isEmpty()) break;
            nm8::GridColumnState c;
            c.fieldName = field;
            c.width = v[at("fWidth")].toInt();
            c.readOnly = v[at("fRead")].toBool() && field != QLatin1String("fKin");
            c.titleAlignment = v[at("fTAlign")].toInt();
            content_.windowGrid.push_back(std::move(c));
        }
    }

    // A piece of a page other than the window's two is passed over; a
    // version without the page byte has page 0 alone.
    void readMemo(const RecordBuffer& record) {
        const RecordValues v = decodeRecord(f_.memo, record);
        const int page = f_.memoPages ? v[0].toInt() : 0;
        if (page < 0 || page > 1) return;
        content_.memo[page].append(v.back().toByteArray());
    }

    const LegacyFormat& f_;
    const SlotField& kou_ = f_.line.field(u"fKouNo");
    const SlotField& gyo_ = f_.line.field(u"fGyoNo");
    // The numbers that must fit their text columns or the currency range.
    const std::vector<const SlotField*> fitted_ = [this] {
        std::vector<const SlotField*> fields;
        for (const SlotField& field : f_.line.fields)
            if (field.form == ColumnForm::NumberOfText || field.currency) fields.push_back(&field);
        return fields;
    }();
    const RecordFileReader& file_;
    const bool readGrid_;
    Content content_;
    int next_ = 0;
    bool lastWasLine_ = false;
    std::map<std::pair<int, int>, size_t> lineAt_;
    ItemParents parents_;
    int gridKind_ = 1;
    int gridNext_ = 1;
};

void appendHeader(const LegacyFormat& f, const Content& c, const QString& key, const QString& fileName,
                  db::Table& header) {
    header.Append();
    header.FieldByName(kMisNo).SetAsString(key);
    ColumnBinding(f.header0, header).write(*c.header0);
    ColumnBinding(f.header1, header).write(*c.header1);
    ColumnBinding(f.header2, header).write(*c.header2);
    header.FieldByName(QStringLiteral("fPass")).SetAsString(fileName);
    for (const QString& name : f.headerZeros) header.FieldByName(name).SetAsFloat(0);
    header.Post();
}

// The line being appended, as a caller's rule sees it. The rule names its
// fields by literals, row after row: each name is looked up in the layout
// once.
class LineOfFile final : public LineBeingRead {
public:
    LineOfFile(const RecordLayout& layout, int version, db::Table& lines, db::RowAppender& rows)
        : layout_(layout), version_(version), lines_(lines), rows_(rows) {}
    void standOn(const RecordValues& values) { values_ = &values; }
    int version() const override { return version_; }
    QVariant value(const char* field) const override {
        const int i = indexOf(field);
        return i < 0 ? QVariant() : (*values_)[static_cast<size_t>(i)];
    }
    void setNumber(const char* field, double value) override { rows_.SetFloat(lines_.FieldByName(field), value); }

private:
    int indexOf(const char* field) const {
        for (const auto& [name, index] : found_)
            if (name == field) return index;
        const int index = layout_.indexOf(field);
        found_.emplace_back(field, index);
        return index;
    }

    const RecordLayout& layout_;
    int version_;
    db::Table& lines_;
    db::RowAppender& rows_;
    const RecordValues* values_ = nullptr;
    mutable std::vector<std::pair<const char*, int>> found_;
};

void appendLines(const LegacyFormat& f, const Content& c, const QString& key, db::Table& lines,
                 const ReadingRules& rules) {
    if (c.lines.empty()) return;
    const RecordLayout& l = f.line;
    const ColumnBinding binding(l, lines);
    const db::Field& misNo = lines.FieldByName(kMisNo);
    const db::Field& sortCode = lines.FieldByName(QStringLiteral("fSHin"));
    const db::Field& url = lines.FieldByName(QStringLiteral("fURL"));
    const db::Field& image = lines.FieldByName(QStringLiteral("fImage"));
    std::vector<const db::Field*> zeros;
    if (f.lineNumbersZero)
        for (const db::Field* n : binding.numbersOutside(lines))
            if (n != &sortCode) zeros.push_back(n);
    std::vector<size_t> costs;
    for (const QString& name : nm8::taxLineCostColumns()) costs.push_back(static_cast<size_t>(l.indexOf(name)));
    const auto kind = static_cast<size_t>(l.indexOf("fGyoKu"));
    const auto code = static_cast<size_t>(l.indexOf("fHinCD"));
    db::RowAppender rows(lines);
    LineOfFile read(l, c.version, lines, rows);
    RecordValues v;
    for (const LineContent& line : c.lines) {
        decodeSlotInto(l, line.record, 0, v);
        if (v[kind].toInt() == 4)  // a tax line carries no costs
            for (size_t i : costs) v[i] = 0.0;
        rows.SetAsString(misNo, key);
        rows.SetInteger(sortCode, v[code].toString().toInt());
        for (const db::Field* n : zeros) rows.SetInteger(*n, 0);
        binding.write(v, rows);
        if (line.url) rows.SetAsString(url, *line.url);
        if (line.image) rows.SetValue(image, *line.image);
        if (rules.completeLine) {
            read.standOn(v);
            rules.completeLine(read);
        }
        rows.Post();
    }
    rows.Finish();
}

// A page of the file replaces the page's text; by the tool's rule a version
// without pages appends its text to the estimate's one memo row.
void applyMemo(const Content& c, const QString& key, db::Table& source, bool oneRow) {
    if (c.memo.empty()) return;
    auto memo = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
    for (const auto& [page, bytes] : c.memo) {
        QString text;
        if (oneRow ? memo->Locate(kMisNo, {key}) : memo->Locate(QStringLiteral("fMisNo;fPage"), {key, page})) {
            memo->Edit();
            if (oneRow) text = memo->FieldByName(QStringLiteral("fMemo")).AsString();
        } else {
            memo->Append();
            memo->FieldByName(kMisNo).SetAsString(key);
            if (!oneRow) memo->FieldByName(QStringLiteral("fPage")).SetAsInteger(page);
        }
        // Joined as bytes: a character cut between two pieces is whole again;
        // one cut at the page's end is dropped.
        memo->FieldByName(QStringLiteral("fMemo")).SetAsString(text + cp932::decode(cp932::wholeCharacters(bytes)));
        memo->Post();
    }
}

// A named layout is stored for its pattern, an empty name removes the
// pattern's entry; a name that would leave the layout folder is not stored.
void applyRepNames(const LegacyFormat& f, const Content& c, const QString& key, db::Table& source) {
    auto rep = nm8::openEstimateCursor(source, key, nm8::CursorOrder::PrimaryKey);
    for (int n = 1; n <= f.repNamePatterns; ++n) {
        const QString& name = c.repNames[static_cast<size_t>(n - 1)];
        if (!name.isEmpty() && !isPlainFileName(name)) continue;
        LoadRepName(*rep, key, static_cast<qint16>(n), name);
    }
}

// What record 0 of the version holds of the window; the rest of `w` stays.
void readWindowState(const RecordLayout& l, const RecordValues& header0, nm8::WindowState& w) {
    const auto at = [&](const char* name) -> std::optional<QVariant> {
        const int i = l.indexOf(name);
        if (i < 0) return std::nullopt;
        return header0[static_cast<size_t>(i)];
    };
    if (const auto v = at(kTreeHiddenValue)) w.treeHidden = v->toInt() == 1;
    if (const auto v = at(kDetailPatternValue)) w.detailPattern = static_cast<quint16>(v->toUInt());
    if (const auto v = at(kMemoTab1Value)) w.memoTab1 = v->toString();
    if (const auto v = at(kMemoTab2Value)) w.memoTab2 = v->toString();
}

}  // namespace

int LoadLegacyFile(const LegacyFormat& f, const QString& fileName, const QString& key, const LoadTargets& t,
                   nm8::WindowState* window, std::vector<nm8::GridColumnState>* gridColumns,
                   const ReadingRules& rules, FileRefusal* refused) {
    const RecordFileReader file(fileName, f.recordSize);
    if (rules.wholeRecordsOnly ? file.recordCount() == 0 : !file.wholeRecords()) {
        refuse(refused, rules.wholeRecordsOnly ? kEmptyFileMessage : f.notThisVersion, RefusalKind::WarningYes);
        return kLoadNotThisVersion;
    }
    const Content content = Parser(f, file, key.startsWith(QLatin1String("FrmMis"))).run();
    if (!content.header0) return content.version;  // no header record: nothing to read
    // A version of 1 would read as the refusal above, leaving the caller with
    // rows it believes were never written.
    if (content.version == kLoadNotThisVersion) throw nm8::Nm8DamagedError(fileName);
    // A grid column must show a column of the detail table.
    const auto name = static_cast<size_t>(f.grid.indexOf("fFldName"));
    for (const auto& [kind, columns] : content.grid)
        for (const RecordValues& v : columns)
            if (!t.lines.FindField(v[name].toString())) throw nm8::Nm8DamagedError(fileName);
    // The window's grid shows each field of the lines at most once.
    if (content.windowGrid.size() > static_cast<size_t>(t.lines.FieldCount())) throw nm8::Nm8DamagedError(fileName);
    for (const nm8::GridColumnState& c : content.windowGrid)
        if (!t.lines.FindField(c.fieldName)) throw nm8::Nm8DamagedError(fileName);

    try {
        db::Database::Transaction transaction(t.header.GetDatabase());
        appendHeader(f, content, key, fileName, t.header);
        appendLines(f, content, key, t.lines, rules);
        appendEstimateRows(f.items, content.items, key, t.items, f.itemNumbersZero);
        nm8::applyGridColumns(content.grid, f.grid, key, t.grid);
        applyMemo(content, key, t.memo, rules.memoOneRow && !f.memoPages);
        applyRepNames(f, content, key, t.repNames);
        transaction.Commit();
    } catch (...) {
        for (db::Table* table : {&t.header, &t.lines, &t.items})
            if (table->Active() && table->Editing()) table->Cancel();
        throw;
    }
    if (window) readWindowState(f.header0, *content.header0, *window);
    if (gridColumns) *gridColumns = content.windowGrid;
    return content.version;
}

}  // namespace nm::legacy
