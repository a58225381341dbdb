// The construction items of one estimate as a backup copy writes them, kept
// between copies.
//
// A post rewrites the totals of a few items, yet every copy wrote all of an
// estimate's items, each read whole from its table and encoded; the window
// keeps the items' values (as the items layout reads them) and their
// encoded records, and a copy reads again only the rows its table file
// reports written since the previous copy, and encodes again only the
// records that hold one of them or whose items moved.
#pragma once

#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/records/record_file.h"
#include "estimatefile/records/record_layout.h"
#include "platform/db/table.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <unordered_map>
#include <vector>

namespace nm::nm8 {

class ItemRecordCache {
public:
    // Writes the records 4 of the items of estimate `key` in `items`, in the
    // order of its primary key, as Nm8Writer::WriteKbnRec does. Anything the
    // file cannot report row by row (another estimate, a query, a rollback)
    // reads every row.
    void write(RecordFileWriter& out, db::Table& items, const QString& key);

private:
    struct Item {
        RecordValues values;
        bool fresh = true;  // read by this copy
    };
    // An encoded record and the items in its first `count` slots.
    struct Record {
        std::array<qint64, kItemsPerRecord> rowids{};
        size_t count = 0;
        QByteArray bytes;
    };
    void readMissing(db::Table& cursor);
    void writeRecords(RecordFileWriter& out);

    std::unordered_map<qint64, Item> rows_;  // by rowid
    std::vector<qint64> order_;              // the items' rowids in order
    std::vector<Record> records_;            // as the last copy wrote them
    db::ChangeMark mark_;
    QString key_;
};

}  // namespace nm::nm8
