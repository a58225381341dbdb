// The construction items kept between backup copies (see item_records.h).
#include "estimatefile/item_records.h"

#include "estimatefile/column_binding.h"
#include "estimatefile/estimate_cursor.h"
#include "estimatefile/nm8/nm8_layouts.h"

namespace nm::nm8 {

const std::vector<const RecordValues*>& ItemRecordCache::read(db::Table& items, const QString& key) {
    auto cursor = openEstimateCursor(items, key, CursorOrder::PrimaryKey);
    // The mark is taken before any row is read: a row written later is
    // reported to the next call.
    const db::RowChanges changes = cursor->RowChangesSince(mark_);
    if (changes.all || key != key_) {
        rows_.clear();
    } else {
        for (qint64 rowid : changes.rowids) rows_.erase(rowid);
    }
    mark_ = changes.now;
    key_ = key;
    try {
        readMissing(*cursor);
    } catch (...) {
        rows_.clear();
        order_.clear();
        mark_ = {};
        throw;
    }
    return order_;
}

void ItemRecordCache::readMissing(db::Table& cursor) {
    const ColumnBinding binding(itemsLayout(), cursor);
    order_.clear();
    if (rows_.empty()) {
        // Nothing kept: one walk reads every row.
        for (; !cursor.Eof(); cursor.Next()) {
            RecordValues& values = rows_[cursor.GetBookmark().rowid];
            binding.readInto(values);
            order_.push_back(&values);
        }
        return;
    }
    const std::vector<qint64> rowids = cursor.RowidsInOrder();
    order_.reserve(rowids.size());
    for (qint64 rowid : rowids) {
        const auto [at, missing] = rows_.try_emplace(rowid);
        if (missing) {
            cursor.GotoBookmark({rowid});
            binding.readInto(at->second);
        }
        order_.push_back(&at->second);
    }
}

}  // namespace nm::nm8
