// Encoding the line section of an .nm8 file, with or without a cache.
#include "estimatefile/line_records.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "platform/db/field.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace nm::nm8 {

namespace {

bool isIntegerEncoding(SlotEncoding e) {
    return e == SlotEncoding::U8 || e == SlotEncoding::I16 || e == SlotEncoding::U16 ||
           e == SlotEncoding::I32;
}

}  // namespace

LineEncoder::LineEncoder(db::Table& cursor, int version)
    : binding_(lineLayout(), cursor),
      // Versions up to 2 have no order destination.
      hatCD_(version <= 2 ? lineLayout().indexOf("fHatCD") : -1),
      hinCD_(cursor.FieldByName("fHinCD")),
      url_(cursor.FieldByName("fURL")),
      image_(cursor.FieldByName("fImage")),
      kouNo_(cursor.FieldByName("fKouNo")),
      gyoNo_(cursor.FieldByName("fGyoNo")),
      rec_(kRecordSize) {
    const RecordLayout& l = lineLayout();
    routes_.resize(l.fields.size(), Route::Null);
    for (size_t i = 0; i < l.fields.size(); ++i) {
        const db::Field* field = binding_.field(static_cast<int>(i));
        if (!field || static_cast<int>(i) == hatCD_) continue;
        const SlotField& f = l.fields[i];
        const db::FieldType type = field->DataType();
        const bool same = f.form == ColumnForm::Same && !f.fixedValue;
        if (same && isIntegerEncoding(f.encoding) &&
            (type == db::FieldType::Short || type == db::FieldType::Long))
            routes_[i] = Route::Integer;
        else if (same && f.encoding == SlotEncoding::F64 &&
                 (type == db::FieldType::Number || type == db::FieldType::Money))
            routes_[i] = Route::Float;
        else if (same && f.encoding == SlotEncoding::Text &&
                 (type == db::FieldType::Alpha || type == db::FieldType::Memo))
            routes_[i] = Route::Text;
        else
            routes_[i] = Route::Value;
        if (field == &gyoNo_) gyoNoSlot_ = gyoNoSlot_ == -1 && routes_[i] == Route::Integer ? int(i) : -2;
    }
    if (gyoNoSlot_ < 0) gyoNoSlot_ = -1;
}

bool LineEncoder::renumber(EncodedLine& line, qint64 by) const {
    if (line.gyoNo.typeId() != QMetaType::Int) return false;
    const qint64 gyoNo = *static_cast<const int*>(line.gyoNo.constData()) + by;
    if (gyoNo < std::numeric_limits<int>::min() || gyoNo > std::numeric_limits<int>::max()) return false;
    if (line.recordCount > 0) {
        // A line whose records were encoded has its number in one slot of
        // the first record, put as encodeLine puts it.
        if (gyoNoSlot_ < 0 || line.records.size() < kRecordSize) return false;
        RecordBuffer record = RecordBuffer::fromBytes(line.records.left(kRecordSize));
        encodeField(lineLayout().fields[size_t(gyoNoSlot_)], record, 0, static_cast<int>(gyoNo));
        line.records.replace(0, kRecordSize, record.bytes());
    }
    line.gyoNo = static_cast<int>(gyoNo);
    return true;
}

// encodeRecord(lineLayout(), rec_, values read through the binding), with
// the values that need no conversion taken from the stored cells.
void LineEncoder::encodeLine() {
    const RecordLayout& l = lineLayout();
    beginRecord(l, rec_);
    for (size_t i = 0; i < l.fields.size(); ++i) {
        const SlotField& f = l.fields[i];
        const Route route = routes_[i];
        if (route == Route::Null) {
            encodeField(f, rec_, 0, QVariant());
            continue;
        }
        const db::Field& field = *binding_.field(static_cast<int>(i));
        db::Cell c;
        const char* bytes = nullptr;
        const bool stored = route != Route::Value && field.StoredCell(c, bytes);
        if (stored && c.kind == db::Cell::Null) {
            // A NULL column: the slot's empty value, as encodeField stores it.
            if (route == Route::Float) rec_.putF64(f.offset, static_cast<double>(f.emptyValue));
            else if (route == Route::Text) rec_.putBytes(f.offset, f.width, QByteArray());
            else encodeField(f, rec_, 0, QVariant());
        } else if (stored && route == Route::Integer && c.kind == db::Cell::Int) {
            encodeField(f, rec_, 0, static_cast<int>(c.i));
        } else if (stored && route == Route::Float &&
                   (c.kind == db::Cell::Real || c.kind == db::Cell::Int)) {
            rec_.putF64(f.offset, c.kind == db::Cell::Real ? c.d : static_cast<double>(c.i));
        } else if (stored && route == Route::Text && c.kind == db::Cell::Text) {
            // An ASCII text is the same bytes in UTF-8 and in CP932: its
            // first bytes up to the slot's room.
            const char* p = bytes + c.bytes.offset;
            bool ascii = true;
            for (qint32 k = 0; k < c.bytes.length && ascii; ++k) ascii = static_cast<unsigned char>(p[k]) < 0x80;
            if (ascii) {
                const int room = (f.textLimit < 0 || f.textLimit > f.width - 1) ? f.width - 1 : f.textLimit;
                rec_.putBytes(f.offset, f.width, QByteArray::fromRawData(p, std::min(c.bytes.length, room)));
            } else {
                encodeField(f, rec_, 0, field.Value());
            }
        } else {
            encodeField(f, rec_, 0, field.Value());
        }
    }
}

void LineEncoder::encode(EncodedLine& line) {
    line.records.resize(0);
    line.recordCount = 0;
    line.url.clear();
    if (hinCD_.AsString().isEmpty()) return;
    encodeLine();
    line.records.append(rec_.bytes());
    ++line.recordCount;
    if (!image_.IsNull()) {
        const QByteArray image = image_.AsBytes();
        const RecordLayout& il = imageLayout();
        for (qsizetype at = 0; at < image.size(); at += kTaggedDataBytes) {
            encodeRecord(il, rec_, {static_cast<qint32>(image.size()), image.mid(at, kTaggedDataBytes)});
            line.records.append(rec_.bytes());
            ++line.recordCount;
        }
    }
    line.url = url_.AsString();
    line.kouNo = kouNo_.Value();
    line.gyoNo = gyoNo_.Value();
}

LineSectionWriter::LineSectionWriter(RecordFileWriter& out, bool linesKept)
    : out_(out), linesKept_(linesKept), longText_(kRecordSize) {}

void LineSectionWriter::add(const EncodedLine& line) {
    if (line.recordCount > 0) {
        if (linesKept_) out_.appendShared(line.records, line.recordCount);
        else out_.append(line.records, line.recordCount);
    }
    if (line.url.isEmpty()) return;
    const RecordLayout& lt = longTextLayout();
    const RecordValues slot = {line.kouNo, line.gyoNo, QString::fromLatin1(kLongTextColumn), line.url};
    if (!pending_) {
        beginRecord(lt, longText_);
        encodeSlot(lt, longText_, 0, slot);
        pending_ = true;
    } else {
        encodeSlot(lt, longText_, 1, slot);
        out_.append(longText_);
        pending_ = false;
    }
}

void LineSectionWriter::addJoined(const QByteArray& records, int recordCount) {
    if (recordCount > 0) out_.appendShared(records, recordCount);
}

void LineSectionWriter::finish() {
    if (pending_) out_.append(longText_);
    pending_ = false;
}

void writeLineSection(RecordFileWriter& out, db::Table& lines, const QString& key, int version) {
    auto cursor = openEstimateCursor(lines, key, CursorOrder::SameIndex);
    LineEncoder encoder(*cursor, version);
    LineSectionWriter section(out);
    EncodedLine line;
    for (; !cursor->Eof(); cursor->Next()) {
        encoder.encode(line);
        section.add(line);
    }
    section.finish();
}

namespace {

// Lines joined into one run at most, and at least before a new run stops
// where one of the last copy begins (so that runs do not dwindle to single
// lines where the estimate is edited).
constexpr size_t kRunLines = 256;
constexpr size_t kMinRunLines = 64;

}  // namespace

void LineRecordCache::write(RecordFileWriter& out, db::Table& lines, const QString& key, int version) {
    const Ordered order = refresh(lines, key, version);
    LineSectionWriter section(out, true);
    try {
        runs_ = writeRuns(order, section);
        section.finish();
    } catch (...) {
        // The kept runs were moved out as they were handed on: none is left
        // to the next copy.
        runs_.clear();
        throw;
    }
}

std::vector<LineRecordCache::Run> LineRecordCache::writeRuns(const Ordered& order, LineSectionWriter& section) {
    std::unordered_map<const EncodedLine*, Run*> starts;
    starts.reserve(runs_.size());
    for (Run& r : runs_) starts.emplace(r.lines.front().line, &r);
    // The last copy's run that begins at order[i], when its lines still
    // stand there unchanged.
    const auto keptRun = [&](size_t i) -> Run* {
        const auto at = starts.find(order[i].line);
        if (at == starts.end()) return nullptr;
        Run& r = *at->second;
        if (r.lines.size() > order.size() - i || !std::equal(r.lines.begin(), r.lines.end(), order.begin() + i))
            return nullptr;
        return &r;
    };
    const auto keptRunWithin = [&](size_t from) {
        for (size_t j = from; j < std::min(order.size(), from + kMinRunLines); ++j)
            if (keptRun(j)) return true;
        return false;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < order.size();) {
        if (Run* kept = keptRun(i)) {
            section.addJoined(kept->records, kept->recordCount);
            i += kept->lines.size();
            starts.erase(kept->lines.front().line);
            runs.push_back(std::move(*kept));
            continue;
        }
        if (!order[i].line->url.isEmpty()) {
            section.add(*order[i].line);
            ++i;
            continue;
        }
        // A new run ends where a kept one begins, so that the runs after a
        // change are found again; past kRunLines lines it ends at once when
        // no kept run begins within the next kMinRunLines.
        Run run;
        for (; i < order.size() && order[i].line->url.isEmpty(); ++i) {
            if (run.lines.size() >= kMinRunLines && keptRun(i)) break;
            if (run.lines.size() >= kRunLines && !keptRunWithin(i)) break;
            run.records += order[i].line->records;
            run.recordCount += order[i].line->recordCount;
            run.lines.push_back(order[i]);
        }
        section.addJoined(run.records, run.recordCount);
        runs.push_back(std::move(run));
    }
    return runs;
}

void LineRecordCache::update(db::Table& lines, const QString& key, int version) { refresh(lines, key, version); }

LineRecordCache::Ordered LineRecordCache::refresh(db::Table& lines, const QString& key, int version) {
    auto cursor = openEstimateCursor(lines, key, CursorOrder::SameIndex);
    // The mark is taken before any row is read: a row written later is
    // reported to the next call.
    const db::RowChanges changes = cursor->RowChangesSince(mark_);
    const QString index = cursor->IndexName();
    Renumbered renumbered;
    if (changes.all || key != key_ || version != version_ || index.compare(index_, Qt::CaseInsensitive) != 0) {
        forget();
    } else {
        // A line inserted or deleted renumbers the lines after it: those
        // keep their encoding, renumbered, where nothing else of them was
        // written.
        const int gyoNo = cursor->FieldByName("fGyoNo").Index();
        for (const db::RowShift& shift : changes.shifts)
            if (shift.field == gyoNo && rows_.count(shift.rowid)) renumbered.emplace(shift.rowid, shift.by);
        for (qint64 rowid : changes.rowids)
            if (!renumbered.count(rowid)) rows_.erase(rowid);
    }
    mark_ = changes.now;
    key_ = key;
    index_ = index;
    version_ = version;
    try {
        return encodeMissing(*cursor, version, changes.rowids, std::move(renumbered));
    } catch (...) {
        // An entry may be half-encoded: start afresh next time.
        forget();
        mark_ = {};
        throw;
    }
}

void LineRecordCache::forget() {
    rows_.clear();
    places_.clear();
    runs_.clear();
}

LineRecordCache::Entry LineRecordCache::encode(LineEncoder& encoder, Kept& kept) {
    encoder.encode(kept.line);
    kept.stamp = ++stamp_;
    return {&kept.line, kept.stamp};
}

namespace {

// True when the cursor's order within one estimate is by fKouNo, then
// fGyoNo, both whole numbers: the primary key of the line table.
bool orderedByNumbers(db::Table& cursor) {
    if (!cursor.IndexName().isEmpty() ||
        cursor.IndexFieldNames().compare(QLatin1String("fMisNo;fKouNo;fGyoNo"), Qt::CaseInsensitive) != 0)
        return false;
    for (const char* name : {"fKouNo", "fGyoNo"}) {
        const db::FieldType type = cursor.FieldByName(QLatin1String(name)).DataType();
        if (type != db::FieldType::Short && type != db::FieldType::Long) return false;
    }
    return true;
}

}  // namespace

LineRecordCache::Ordered LineRecordCache::encodeMissing(db::Table& cursor, int version,
                                                       const std::vector<qint64>& written,
                                                       Renumbered renumbered) {
    LineEncoder encoder(cursor, version);
    for (auto it = renumbered.begin(); it != renumbered.end();) {
        Kept& kept = rows_.at(it->first);
        if (encoder.renumber(kept.line, it->second)) {
            kept.stamp = ++stamp_;
            ++it;
        } else {
            // Read and encoded again below, as any written row.
            rows_.erase(it->first);
            it = renumbered.erase(it);
        }
    }
    Ordered order;
    if (rows_.empty()) {
        // Nothing kept: one walk encodes every row.
        places_.clear();
        const bool placed = orderedByNumbers(cursor);
        const db::Field& kouNo = cursor.FieldByName("fKouNo");
        const db::Field& gyoNo = cursor.FieldByName("fGyoNo");
        for (; !cursor.Eof(); cursor.Next()) {
            const qint64 rowid = cursor.GetBookmark().rowid;
            const Entry entry = encode(encoder, rows_[rowid]);
            order.push_back(entry);
            if (placed) places_.push_back({kouNo.AsInteger(), gyoNo.AsInteger(), rowid, entry});
        }
        return order;
    }
    if (!places_.empty() && placeWritten(cursor, encoder, written, renumbered)) return inPlaces();
    places_.clear();
    const std::vector<qint64> rowids = cursor.RowidsInOrder();
    order.reserve(rowids.size());
    // The rows written since the last copy mostly stand together (a line
    // inserted and the lines after it renumbered): the cursor goes to the
    // first row of each run and walks on through it, one read per page
    // instead of one per row.
    bool onPrevious = false;  // the cursor stands on the row before this one
    for (qint64 rowid : rowids) {
        const auto [at, missing] = rows_.try_emplace(rowid);
        if (!missing) {
            order.push_back({&at->second.line, at->second.stamp});
            onPrevious = false;
            continue;
        }
        if (onPrevious) {
            cursor.Next();
            onPrevious = !cursor.Eof() && cursor.GetBookmark().rowid == rowid;
        }
        if (!onPrevious) cursor.GotoBookmark({rowid});
        order.push_back(encode(encoder, at->second));
        onPrevious = true;
    }
    return order;
}

bool LineRecordCache::placeWritten(db::Table& cursor, LineEncoder& encoder, const std::vector<qint64>& written,
                                   const Renumbered& renumbered) {
    std::vector<qint64> rowids = written;
    std::sort(rowids.begin(), rowids.end());
    rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
    if (rowids.empty()) return true;
    // The index of a written row in rowids, -1 for a row not written; asked
    // twice for every kept row. Where the written rows' span is not much
    // larger than the estimate (a line inserted near the top renumbers rows
    // of low rowids, and the new row has the highest), a table over the span
    // answers; otherwise a search in rowids.
    const qint64 span = rowids.back() - rowids.front() + 1;
    std::vector<qint32> byRowid;
    if (span <= 4 * static_cast<qint64>(places_.size()) + 4096) {
        byRowid.assign(static_cast<size_t>(span), -1);
        for (size_t k = 0; k < rowids.size(); ++k)
            byRowid[static_cast<size_t>(rowids[k] - rowids.front())] = static_cast<qint32>(k);
    }
    const auto writtenIndex = [&rowids, &byRowid](qint64 rowid) -> ptrdiff_t {
        if (rowid < rowids.front() || rowid > rowids.back()) return -1;
        if (!byRowid.empty()) return byRowid[static_cast<size_t>(rowid - rowids.front())];
        const auto at = std::lower_bound(rowids.begin(), rowids.end(), rowid);
        return *at == rowid ? at - rowids.begin() : -1;
    };
    const db::Field& kouNo = cursor.FieldByName("fKouNo");
    const db::Field& gyoNo = cursor.FieldByName("fGyoNo");
    // The written rows in their former order (new rows last): renumbered
    // lines keep their order among themselves, so the cursor goes to the
    // first row of each run and walks on through it, one read per page
    // instead of one per row.
    std::vector<char> done(rowids.size(), 0);  // read (or found gone)
    std::vector<qint64> pending;
    // The renumbered rows take their new numbers without being read.
    std::vector<Place> moved;
    for (const Place& p : places_)
        if (const ptrdiff_t k = writtenIndex(p.rowid); k >= 0) {
            if (renumbered.count(p.rowid)) {
                const Kept& kept = rows_.at(p.rowid);
                moved.push_back({p.kouNo, kept.line.gyoNo.toInt(), p.rowid, {&kept.line, kept.stamp}});
            } else {
                pending.push_back(p.rowid);
            }
            done[k] = 1;  // marks the former rows for the moment
        }
    // A renumbered row not among the places: the order is read again.
    if (moved.size() != renumbered.size()) return false;
    for (size_t k = 0; k < rowids.size(); ++k) {
        if (!done[k]) pending.push_back(rowids[k]);
        done[k] = renumbered.count(rowids[k]) ? 1 : 0;
    }
    // The other written rows still in the estimate (a deleted row or one
    // moved to another estimate is out of the cursor's range), encoded
    // where they stand.
    for (const qint64 first : pending) {
        char& firstDone = done[writtenIndex(first)];
        if (firstDone) continue;
        firstDone = 1;
        if (!cursor.BookmarkValid({first})) continue;
        cursor.GotoBookmark({first});
        for (;;) {
            const qint64 rowid = cursor.GetBookmark().rowid;
            const Entry entry = encode(encoder, rows_[rowid]);
            moved.push_back({kouNo.AsInteger(), gyoNo.AsInteger(), rowid, entry});
            cursor.Next();
            if (cursor.Eof()) break;
            const ptrdiff_t next = writtenIndex(cursor.GetBookmark().rowid);
            if (next < 0 || done[next]) break;
            done[next] = 1;
        }
    }
    const auto before = [](const Place& a, const Place& b) {
        return a.kouNo != b.kouNo ? a.kouNo < b.kouNo : a.gyoNo < b.gyoNo;
    };
    std::sort(moved.begin(), moved.end(), before);
    // The rows not written keep their numbers and so their order; the
    // written ones go in between. Two rows of one place (or out of order)
    // make no strict order.
    std::vector<Place> merged;
    merged.reserve(places_.size() + moved.size());
    const auto append = [&](const Place& p) {
        if (!merged.empty() && !before(merged.back(), p)) return false;
        merged.push_back(p);
        return true;
    };
    auto m = moved.cbegin();
    for (const Place& p : places_) {
        if (writtenIndex(p.rowid) >= 0) continue;
        for (; m != moved.cend() && before(*m, p); ++m)
            if (!append(*m)) return false;
        if (!append(p)) return false;
    }
    for (; m != moved.cend(); ++m)
        if (!append(*m)) return false;
    places_ = std::move(merged);
    return true;
}

LineRecordCache::Ordered LineRecordCache::inPlaces() {
    Ordered order;
    order.reserve(places_.size());
    for (const Place& p : places_) order.push_back(p.entry);
    return order;
}

}  // namespace nm::nm8
