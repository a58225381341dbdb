// The construction items kept between backup copies (see item_records.h).
#include "estimatefile/item_records.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/records/column_binding.h"

namespace nm::nm8 {

void ItemRecordCache::write(RecordFileWriter& out, db::Table& items, const QString& key) {
    auto cursor = openEstimateCursor(items, key, CursorOrder::PrimaryKey);
    // The mark is taken before any row is read: a row written later is
    // reported to the next call.
    const db::RowChanges changes = cursor->RowChangesSince(mark_);
    if (changes.all || key != key_) {
        rows_.clear();
        records_.clear();
    } else {
        for (qint64 rowid : changes.rowids) rows_.erase(rowid);
    }
    mark_ = changes.now;
    key_ = key;
    try {
        readMissing(*cursor);
        writeRecords(out);
    } catch (...) {
        rows_.clear();
        records_.clear();
        mark_ = {};
        throw;
    }
}

void ItemRecordCache::readMissing(db::Table& cursor) {
    const ColumnBinding binding(itemsLayout(), cursor);
    for (auto& [rowid, item] : rows_) item.fresh = false;
    order_.clear();
    if (rows_.empty()) {
        // Nothing kept: one walk reads every row.
        for (; !cursor.Eof(); cursor.Next()) {
            const qint64 rowid = cursor.GetBookmark().rowid;
            binding.readInto(rows_[rowid].values);
            order_.push_back(rowid);
        }
        return;
    }
    order_ = cursor.RowidsInOrder();
    for (qint64 rowid : order_) {
        const auto [at, missing] = rows_.try_emplace(rowid);
        if (!missing) continue;
        cursor.GotoBookmark({rowid});
        binding.readInto(at->second.values);
    }
}

// Three items to a record, the last one filled as far as the items go. A
// record whose slots hold the same items as last time, none of them read
// again, is written as it was.
void ItemRecordCache::writeRecords(RecordFileWriter& out) {
    const RecordLayout& l = itemsLayout();
    std::vector<Record> records;
    records.reserve((order_.size() + kItemsPerRecord - 1) / kItemsPerRecord);
    RecordBuffer rec(kRecordSize);
    for (size_t first = 0; first < order_.size(); first += kItemsPerRecord) {
        Record r;
        bool fresh = false;
        for (; r.count < kItemsPerRecord && first + r.count < order_.size(); ++r.count) {
            r.rowids[r.count] = order_[first + r.count];
            fresh = fresh || rows_.at(r.rowids[r.count]).fresh;
        }
        const size_t n = records.size();
        if (!fresh && n < records_.size() && records_[n].count == r.count && records_[n].rowids == r.rowids) {
            r.bytes = records_[n].bytes;
        } else {
            beginRecord(l, rec);
            for (size_t slot = 0; slot < r.count; ++slot)
                encodeSlot(l, rec, static_cast<int>(slot), rows_.at(r.rowids[slot]).values);
            r.bytes = rec.bytes();
        }
        out.append(r.bytes, 1);
        records.push_back(std::move(r));
    }
    records_ = std::move(records);
}

}  // namespace nm::nm8
