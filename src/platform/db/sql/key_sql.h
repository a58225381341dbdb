// SQL conditions on the key columns of an index, in the index's own order.
//
// A cursor walks an index as pages of rows after (or before) a known row, so
// it needs "the rows after key K and rowid r" as conditions SQLite can answer
// from the index. These helpers build them with bound values only. NULL sorts
// first in an ascending column and last in a descending one, as in SQLite's
// own ORDER BY, and every condition treats NULL that way.
#pragma once

#include "platform/db/schema.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace nm::db::detail {

struct SqlText {
    QByteArray sql;
    QVariantList binds;

    SqlText& add(const QByteArray& text) {
        sql += text;
        return *this;
    }
    // Appends "?" and its value.
    SqlText& bind(const QVariant& value) {
        sql += '?';
        binds.append(value);
        return *this;
    }
    void append(const SqlText& other) {
        sql += other.sql;
        binds += other.binds;
    }
};

// One comparison of a key column with a stored value. `after`/`before` are
// strict and follow the column's direction.
enum class KeyOp { Equal, After, Before, AtOrAfter, AtOrBefore };
void keyCondition(SqlText& out, const KeyColumn& column, KeyOp op, const QVariant& value);

// Rows whose leading key columns (as many as `values`) come at or after
// (`after` true) or at or before the values, comparing the tuple in index order.
void prefixBound(SqlText& out, const std::vector<KeyColumn>& columns, const QVariantList& values,
                 bool after);

// The range of SetRange: rows from `start` to `end`, each a leading part of
// the key. Equal leading values become plain equalities.
void rangeCondition(SqlText& out, const std::vector<KeyColumn>& columns, const QVariantList& start,
                    const QVariantList& end);

// True when two stored values are the same value of the same type (NULL
// equals NULL only).
bool sameStoredValue(const QVariant& a, const QVariant& b);
// The number of leading values that `start` and `end` share.
int commonPrefix(const QVariantList& start, const QVariantList& end);

// ORDER BY text of the index followed by rowid, forwards or backwards.
QByteArray orderBy(const std::vector<KeyColumn>& columns, bool backwards);

}  // namespace nm::db::detail
