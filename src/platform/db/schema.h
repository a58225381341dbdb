// What the layer derives from a TableDef: the SQL that creates a table file,
// the statements that read and write its rows, field lookup by name (case
// ignored), the key columns of each index, and the definition's stored form.
//
// A table file holds the rows in the table "data" (one column per field, in
// order; the implicit rowid keeps insertion order) and the definition as JSON
// in "nm_meta". Alpha columns sort by CP932 bytes; the primary key is a UNIQUE
// index; every secondary index is an SQLite index with the same columns,
// collation (CP932 or CP932NOCASE) and direction.
#pragma once

#include "platform/db/cursor/name_index.h"
#include "platform/db/table_def.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace nm::db::detail {

// One key column of an index as SQL sees it.
struct KeyColumn {
    int field = 0;
    QByteArray expr;     // "\"fMisNo\" COLLATE CP932"
    bool descending = false;
};

// The order of an index: its own columns, then (for a secondary index) the
// primary key's columns that it lacks, as Paradox orders equal secondary keys
// by the primary key; rowid comes last, so rows with equal keys keep their
// insertion order.
struct IndexKey {
    QString name;                   // "" for the primary key
    std::vector<KeyColumn> columns;
    int ownColumns = 0;             // the index's own fields, the rest is the tie-break
    bool unique = false;
};

class Schema {
public:
    explicit Schema(TableDef def);

    const TableDef& def() const { return def_; }
    int fieldCount() const { return static_cast<int>(def_.fields.size()); }
    const FieldDef& field(int i) const { return def_.fields[static_cast<size_t>(i)]; }
    // -1 when absent.
    int fieldIndex(QStringView name) const { return byName_.find(name); }
    int fieldIndex(const char* name) const { return byName_.find(name); }
    const QByteArray& column(int i) const { return columns_[static_cast<size_t>(i)]; }

    const QByteArray& selectList() const { return selectList_; }  // "rowid,\"a\",\"b\""
    const QByteArray& readSql() const { return readSql_; }        // one row by rowid
    const QByteArray& insertSql() const { return insertSql_; }    // every field, in order

    // The primary key and the secondary indexes.
    const IndexKey& primary() const { return primary_; }
    const std::vector<IndexKey>& secondaries() const { return secondaries_; }
    // The index of that name ("" = primary), nullptr when absent.
    const IndexKey* findIndex(const QString& name) const;
    // The key column of a field in an order of its own (ascending, CP932).
    KeyColumn plainColumn(int field, bool noCase) const;
    // An order on the given fields (ascending, CP932), ties by the primary key.
    IndexKey adHocIndex(const std::vector<int>& fields) const;

private:
    IndexKey makeIndex(const QString& name, const QStringList& fields, bool noCase,
                       bool descending, bool unique) const;
    void appendPrimaryTieBreak(IndexKey& key) const;

    TableDef def_;
    NameIndex byName_;
    std::vector<QByteArray> columns_;
    QByteArray selectList_, readSql_, insertSql_;
    IndexKey primary_;
    std::vector<IndexKey> secondaries_;
};

// Checks a definition before a table is created from it; raises nm::Error
// naming the table and the fault.
void validateDefinition(const TableDef& def);

// The statements that create a table file for the definition.
std::vector<QByteArray> createStatements(const TableDef& def);

// Stored form of a definition; fromJson returns false on a malformed text.
QByteArray definitionToJson(const TableDef& def);
bool definitionFromJson(const QByteArray& json, TableDef& def);

// "fMisNo;fKouNo" as a list of names (blanks trimmed, empties dropped).
QStringList splitFieldList(const QString& fields);

}  // namespace nm::db::detail
