// The construction items of one estimate as a backup copy writes them, kept
// between copies.
//
// A post rewrites the totals of a few items, yet every copy wrote all of an
// estimate's items, each read whole from its table; the window keeps the
// items' values (as the items layout reads them) and a copy reads again
// only the rows its table file reports written since the previous copy.
#pragma once

#include "estimatefile/record_layout.h"
#include "platform/db/table.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace nm::nm8 {

class ItemRecordCache {
public:
    // The values of the items of estimate `key` in `items`, in the order of
    // its primary key; valid until the next call. Anything the file cannot
    // report row by row (another estimate, a query, a rollback) reads every
    // row.
    const std::vector<const RecordValues*>& read(db::Table& items, const QString& key);

private:
    void readMissing(db::Table& cursor);

    std::unordered_map<qint64, RecordValues> rows_;  // by rowid
    std::vector<const RecordValues*> order_;
    db::ChangeMark mark_;
    QString key_;
};

}  // namespace nm::nm8
