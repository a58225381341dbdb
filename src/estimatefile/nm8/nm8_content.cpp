// Checking and decoding every record of a .nm8 file or undo snapshot.
#include "estimatefile/nm8/nm8_content.h"

#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/records/delphi_values.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <utility>

namespace nm::nm8 {

Nm8DamagedError::Nm8DamagedError(const QString& fileName)
    : Error(QStringLiteral("\n見積ファイルが壊れているため読み込めません。\n%1").arg(fileName)) {}

namespace {

constexpr int kLargestItem = 999;

int valueIndex(const RecordLayout& layout, const char* name) {
    return layout.indexOf(name);
}

int intAt(const RecordValues& values, int index) { return values[static_cast<size_t>(index)].toInt(); }

bool isItemNumber(int n) { return n >= 0 && n <= kLargestItem; }

class Parser {
public:
    Parser(const RecordFileReader& file, const ParseOptions& options)
        : file_(file), options_(options) {}

    Nm8Content run() {
        if (!file_.wholeRecords()) damaged();
        const int count = file_.recordCount();
        for (next_ = 0; next_ < count;) {
            const int at = next_++;
            const RecordBuffer record = file_.record(at);
            const bool lineBefore = lastWasLine_;
            lastWasLine_ = false;
            dispatch(record, lineBefore);
        }
        return std::move(content_);
    }

private:
    bool snapshot() const { return options_.mode == ParseMode::UndoSnapshot; }
    [[noreturn]] void damaged() const { throw Nm8DamagedError(file_.fileName()); }

    void dispatch(const RecordBuffer& record, bool lineBefore) {
        const int type = record.u8(0);
        if (snapshot()) {
            switch (type) {
            case kHeader1: content_.header1 = decodeRecord(header1Layout(), record); break;
            case kHeader2: readHeader2(record); break;
            case kLine: readLine(record); break;
            case kItems: readItems(record); break;
            case kLongText: readLongTexts(record); break;
            case kTagged: readImage(record, lineBefore); break;
            default: break;
            }
            return;
        }
        // Every record but record 0 belongs to the header row that record 0
        // begins.
        if (type <= kSaveLog && type != kHeader0 && !content_.header0) damaged();
        switch (type) {
        case kHeader0:
            if (content_.header0) damaged();
            content_.header0 = decodeRecord(header0Layout(), record);
            break;
        case kHeader1:
            if (content_.header1 || content_.header2) damaged();
            content_.header1 = decodeRecord(header1Layout(), record);
            break;
        case kHeader2:
            if (content_.header2) damaged();
            readHeader2(record);
            break;
        case kLine: readLine(record); break;
        case kItems: readItems(record); break;
        case kGrid:
            if (options_.readGrid) readGrid(record);
            break;
        case kMemo: readMemo(record); break;
        case kLongText: readLongTexts(record); break;
        case kTagged: {
            const QByteArray tag = recordTag(record);
            if (tag == kTagImage) readImage(record, lineBefore);
            else if (tag == kTagRepNames) readRepNames(record);
            break;
        }
        case kSaveLog: readSaveLog(record); break;
        default: break;  // other types are passed over
        }
    }

    void readHeader2(const RecordBuffer& record) {
        // The records that follow must be as many as the writer counted.
        if (record.bytes().mid(kRecordCountMarkOffset, 4) == QByteArray(kRecordCountMark) &&
            record.i32(kRecordCountOffset) != file_.recordCount() - next_)
            damaged();
        content_.header2 = decodeRecord(header2Layout(), record);
        content_.version = intAt(*content_.header2, valueIndex(header2Layout(), kVersionValue));
    }

    void readLine(const RecordBuffer& record) {
        static const SlotField& kou = lineLayout().field(u"fKouNo");
        static const SlotField& gyo = lineLayout().field(u"fGyoNo");
        const int k = decodeField(kou, record).toInt();
        const int g = decodeField(gyo, record).toInt();
        if (!isItemNumber(k)) damaged();
        const auto [it, added] = lineAt_.emplace(std::pair{k, g}, content_.lines.size());
        if (!added) damaged();
        content_.lines.push_back(LineContent{record, {}, {}});
        lastWasLine_ = true;
    }

    // An image: its first piece directly after its line's record 3, the
    // further pieces directly after it.
    void readImage(const RecordBuffer& first, bool lineBefore) {
        if (!lineBefore || content_.lines.empty()) damaged();
        static const int sizeAt = valueIndex(imageLayout(), kTotalSizeValue);
        const qint64 size = decodeRecord(imageLayout(), first)[static_cast<size_t>(sizeAt)].toLongLong();
        const qint64 pieces = (size + kTaggedDataBytes - 1) / kTaggedDataBytes;
        if (size < 0 || pieces - 1 > file_.recordCount() - next_) damaged();
        QByteArray image;
        image.reserve(size);
        qint64 left = size;
        RecordBuffer piece = first;
        for (;;) {
            const auto n = static_cast<int>(std::min<qint64>(left, kTaggedDataBytes));
            image.append(piece.bytesAt(kTaggedDataOffset, n));
            left -= kTaggedDataBytes;
            if (left <= 0) break;
            piece = file_.record(next_++);
            if (piece.u8(0) != kTagged || recordTag(piece) != kTagImage) damaged();
        }
        content_.lines.back().image = std::move(image);
    }

    // Slot A, then B, up to the first empty text. Only fURL is carried; a
    // slot naming another column, or a line the file has not given, is
    // passed over.
    void readLongTexts(const RecordBuffer& record) {
        const RecordLayout& l = longTextLayout();
        static const int kou = valueIndex(l, "fKouNo"), gyo = valueIndex(l, "fGyoNo");
        static const int column = valueIndex(l, kColumnNameValue), text = valueIndex(l, kTextValue);
        for (int slot = 0; slot < kLongTextsPerRecord; ++slot) {
            const RecordValues v = decodeSlot(l, record, slot);
            const QString t = v[static_cast<size_t>(text)].toString();
            if (t.isEmpty()) break;
            if (v[static_cast<size_t>(column)].toString() != QLatin1String(kLongTextColumn)) continue;
            const auto it = lineAt_.find({intAt(v, kou), intAt(v, gyo)});
            if (it != lineAt_.end()) content_.lines[it->second].url = t;
        }
    }

    // Slot 0 always (the root item 0 lies there), slots 1 and 2 while their
    // item number is not 0.
    void readItems(const RecordBuffer& record) {
        const RecordLayout& l = itemsLayout();
        static const int kou = valueIndex(l, "fKouNo"), parent = valueIndex(l, "fOKouNo");
        for (int slot = 0; slot < kItemsPerRecord; ++slot) {
            RecordValues v = decodeSlot(l, record, slot);
            const int k = intAt(v, kou);
            if (slot > 0 && k == 0) break;
            if (!isItemNumber(k) || !isItemNumber(intAt(v, parent))) damaged();
            if (!itemNumbers_.insert(k).second) damaged();
            content_.items.push_back(std::move(v));
        }
    }

    // Replays the grid algorithm on lists: a change of print kind ends the
    // list of the kind before, and every record ends the current kind's list
    // after its last column.
    void readGrid(const RecordBuffer& record) {
        const RecordLayout& l = gridLayout();
        static const int kind = valueIndex(l, "fPHyo"), name = valueIndex(l, "fFldName");
        static const int readOnly = valueIndex(l, "fRead");
        for (int slot = 0; slot < kGridColumnsPerRecord; ++slot) {
            RecordValues v = decodeSlot(l, record, slot);
            const QString field = v[static_cast<size_t>(name)].toString();
            if (field.isEmpty()) break;
            if (intAt(v, kind) != gridKind_) {
                endGridList();
                gridKind_ = intAt(v, kind);
                gridNext_ = 1;
            }
            if (field == QLatin1String("fKin")) v[static_cast<size_t>(readOnly)] = false;
            std::vector<RecordValues>& list = content_.grid[gridKind_];
            list.resize(static_cast<size_t>(gridNext_ - 1));
            list.push_back(std::move(v));
            ++gridNext_;
        }
        endGridList();
    }

    void endGridList() {
        content_.grid[gridKind_].resize(static_cast<size_t>(gridNext_ - 1));
    }

    // A piece of a page other than the window's two is passed over: no tab
    // shows it and no save would keep it.
    void readMemo(const RecordBuffer& record) {
        const RecordValues v = decodeRecord(memoLayout(), record);
        const int page = v[0].toInt();
        if (page < 0 || page >= kMemoPages) return;
        content_.memo[page].append(v[1].toByteArray());
    }

    // Lines "nnn" + name; a slot outside 1 to 10 and a name that would leave
    // the layout folder are passed over. A slot without a name has no
    // layout and gets no row, as the writer writes none for it.
    void readRepNames(const RecordBuffer& record) {
        static const int text = valueIndex(repNamesLayout(), kTextValue);
        const QString all = decodeRecord(repNamesLayout(), record)[static_cast<size_t>(text)].toString();
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        for (const QString& line : all.split(breaks, Qt::SkipEmptyParts)) {
            const QString prefix = line.left(3);
            const auto slot = parseIntegerText(prefix);
            if (!slot) throw Error(notAnIntegerMessage(prefix));
            const QString name = line.mid(3);
            if (*slot < 1 || *slot > 10) continue;
            if (!name.isEmpty() && !isPlainFileName(name)) continue;
            if (name.isEmpty()) content_.repNames.erase(*slot);
            else content_.repNames[*slot] = name;
        }
    }

    void readSaveLog(const RecordBuffer& record) {
        static const int date = valueIndex(saveLogLayout(), "fSaveDate");
        RecordValues v = decodeRecord(saveLogLayout(), record);
        const QVariant& when = v[static_cast<size_t>(date)];
        if (when.isNull() || !saveDates_.insert(when.toDateTime().toMSecsSinceEpoch()).second) damaged();
        content_.saveLog.push_back(std::move(v));
    }

    const RecordFileReader& file_;
    const ParseOptions options_;
    Nm8Content content_;
    int next_ = 0;
    bool lastWasLine_ = false;
    std::map<std::pair<int, int>, size_t> lineAt_;
    std::set<int> itemNumbers_;
    std::set<qint64> saveDates_;
    int gridKind_ = 1;
    int gridNext_ = 1;
};

}  // namespace

Nm8Content parseNm8(const RecordFileReader& file, const ParseOptions& options) {
    return Parser(file, options).run();
}

}  // namespace nm::nm8
