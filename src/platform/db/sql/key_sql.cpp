// Key conditions in index order (see key_sql.h).
#include "platform/db/sql/key_sql.h"

namespace nm::db::detail {

void keyCondition(SqlText& out, const KeyColumn& c, KeyOp op, const QVariant& v) {
    const bool null = v.isNull();
    // In index order "after" means a greater value in an ascending column
    // and a smaller one in a descending column; NULL is the first value of an
    // ascending column and the last of a descending one.
    KeyOp o = op;
    if (c.descending) {
        if (o == KeyOp::After) o = KeyOp::Before;
        else if (o == KeyOp::Before) o = KeyOp::After;
        else if (o == KeyOp::AtOrAfter) o = KeyOp::AtOrBefore;
        else if (o == KeyOp::AtOrBefore) o = KeyOp::AtOrAfter;
    }
    // Now in ascending terms, NULL smallest.
    switch (o) {
    case KeyOp::Equal:
        if (null) out.add(c.expr + " IS NULL");
        else out.add(c.expr + "=").bind(v);
        return;
    case KeyOp::After:  // greater
        if (null) out.add(c.expr + " IS NOT NULL");
        else out.add(c.expr + ">").bind(v);
        return;
    case KeyOp::AtOrAfter:
        if (null) out.add("1");
        else out.add(c.expr + ">=").bind(v);
        return;
    case KeyOp::Before:  // smaller
        if (null) out.add("0");
        else out.add("(" + c.expr + "<").bind(v).add(" OR " + c.expr + " IS NULL)");
        return;
    case KeyOp::AtOrBefore:
        if (null) out.add(c.expr + " IS NULL");
        else out.add("(" + c.expr + "<=").bind(v).add(" OR " + c.expr + " IS NULL)");
        return;
    }
}

namespace {

// Tuple bound on columns [from, from + values.size()).
void tupleBound(SqlText& out, const std::vector<KeyColumn>& columns, int from,
                const QVariantList& values, bool after) {
    const int n = static_cast<int>(values.size());
    if (n == 0) {
        out.add("1");
        return;
    }
    if (n == 1) {
        keyCondition(out, columns[static_cast<size_t>(from)], after ? KeyOp::AtOrAfter : KeyOp::AtOrBefore,
                     values[0]);
        return;
    }
    // (c1 after v1) OR (c1 = v1 AND (c2 after v2)) ... OR (all equal but the
    // last AND last at-or-after).
    out.add("(");
    for (int i = 0; i < n; ++i) {
        if (i) out.add(" OR ");
        out.add("(");
        for (int j = 0; j < i; ++j) {
            keyCondition(out, columns[static_cast<size_t>(from + j)], KeyOp::Equal, values[j]);
            out.add(" AND ");
        }
        KeyOp op = i == n - 1 ? (after ? KeyOp::AtOrAfter : KeyOp::AtOrBefore)
                              : (after ? KeyOp::After : KeyOp::Before);
        keyCondition(out, columns[static_cast<size_t>(from + i)], op, values[i]);
        out.add(")");
    }
    out.add(")");
}

}  // namespace

bool sameStoredValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

int commonPrefix(const QVariantList& start, const QVariantList& end) {
    int common = 0;
    while (common < start.size() && common < end.size() && sameStoredValue(start[common], end[common]))
        ++common;
    return common;
}

void prefixBound(SqlText& out, const std::vector<KeyColumn>& columns, const QVariantList& values,
                 bool after) {
    tupleBound(out, columns, 0, values, after);
}

void rangeCondition(SqlText& out, const std::vector<KeyColumn>& columns, const QVariantList& start,
                    const QVariantList& end) {
    const int common = commonPrefix(start, end);
    out.add("(");
    for (int i = 0; i < common; ++i) {
        if (i) out.add(" AND ");
        keyCondition(out, columns[static_cast<size_t>(i)], KeyOp::Equal, start[i]);
    }
    if (common == 0) out.add("1");
    if (start.size() > common) {
        out.add(" AND ");
        tupleBound(out, columns, common, start.mid(common), true);
    }
    if (end.size() > common) {
        out.add(" AND ");
        tupleBound(out, columns, common, end.mid(common), false);
    }
    out.add(")");
}

QByteArray orderBy(const std::vector<KeyColumn>& columns, bool backwards) {
    QByteArray out;
    for (const KeyColumn& c : columns) {
        bool desc = c.descending != backwards;
        out += c.expr + (desc ? " DESC," : ",");
    }
    out += backwards ? "rowid DESC" : "rowid";
    return out;
}

}  // namespace nm::db::detail
