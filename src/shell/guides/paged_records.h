// Rows of one master table read a page at a time, for the guide lists.
//
// A guide may list 90,000 items; reading them all before the list shows
// would make every switch slow. PagedRecords runs a SELECT of a few fields
// with a condition (every value bound) and a fixed order, counts the rows,
// and reads a page of rows only when a row of it is asked for. The position
// of a record (by its key) is found by counting the rows before it, so the
// list can jump to a code without reading what lies between.
#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nm {

// What to list. `where` is condition text written by our own code, with
// ":name" placeholders for every value that comes from outside; `order`
// names fields of `fields` (the key field, fields[0], always comes last as
// the tie-break).
struct RecordQuery {
    QString table;                                    // "M8TIS.DB"
    QStringList fields;                               // fields[0] is the unique key
    QString where;                                    // "" for every row
    std::vector<std::pair<QString, QVariant>> params; // values of the placeholders
    QStringList order;                                // sort fields besides the key
    bool foldCase = false;                            // ASCII letters sort without regard to case
    bool operator==(const RecordQuery&) const = default;
};

class PagedRecords {
public:
    explicit PagedRecords(db::Database& database, int pageSize = 128);
    ~PagedRecords();
    PagedRecords(const PagedRecords&) = delete;
    PagedRecords& operator=(const PagedRecords&) = delete;

    // Opens on the query (raises nm::Error when the table cannot be read or a
    // field or order name is not a field of the selection).
    void open(const RecordQuery& query);
    void close();
    bool active() const { return active_; }
    const RecordQuery& query() const { return query_; }
    db::Database& database() { return db_; }

    // Rows of the selection.
    int count() const { return count_; }
    // The value of field `field` (index into fields) of row `row`; an invalid
    // value for a row out of range.
    QVariant value(int row, int field);
    QVariant value(int row, const QString& field);
    int fieldIndex(const QString& field) const;
    // The row of the record with this key, or -1 when it is not selected.
    int rowOfKey(const QVariant& key);
    // Reads the rows again (after the master was edited).
    void refresh();

private:
    const std::vector<QVariantList>& page(int number);
    QString fromWhere(const QString& extra) const;
    QString orderKey() const;
    void bind(db::Query& q) const;

    db::Database& db_;
    int pageSize_;
    RecordQuery query_;
    bool active_ = false;
    int count_ = 0;
    std::unique_ptr<db::Query> query1_;
    std::map<int, std::vector<QVariantList>> pages_;
};

}  // namespace nm
