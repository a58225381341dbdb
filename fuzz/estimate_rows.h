// What the estimate-file targets share: the rows of the work tables by
// estimate key, and their comparison after a file is written and read again.
#pragma once

#include "estimatefile/work_tables_fixture.h"

#include <QString>
#include <QVariant>

#include <map>
#include <vector>

namespace nm::fuzz {

using test::WorkTables;

using Rows = std::vector<QVariantList>;

// The rows of every table by estimate key, each table's in primary-key
// order, without the key and the file name the header remembers; texts that
// a read replaced (holding U+FFFD) count as columns without value. The
// tables hold a few rows, so one walk over each is cheaper than a cursor
// per estimate.
using Snapshot = std::map<QString, std::vector<Rows>>;

inline Snapshot snapshot(const std::vector<db::Table*>& tables) {
    Snapshot all;
    for (size_t i = 0; i < tables.size(); ++i) {
        db::Table& t = *tables[i];
        db::Field& misNo = t.FieldByName("fMisNo");
        for (t.First(); !t.Eof(); t.Next()) {
            QVariantList row;
            for (db::Field* f : t.Fields()) {
                if (f == &misNo || f->FieldName() == QLatin1String("fPass")) continue;
                QVariant v = f->Value();
                if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0xFFFD))) v = QVariant();
                row.push_back(v);
            }
            std::vector<Rows>& rows = all[misNo.AsString()];
            rows.resize(tables.size());
            rows[i].push_back(std::move(row));
        }
    }
    return all;
}

inline Snapshot snapshot(WorkTables& w) { return snapshot(w.all()); }

// Deletes every row but the open estimate's.
inline void removeRead(const std::vector<db::Table*>& tables, const QString& keep) {
    for (db::Table* t : tables) {
        db::Field& misNo = t->FieldByName("fMisNo");
        t->First();
        while (!t->Eof()) {
            if (misNo.AsString() != keep) t->Delete();
            else t->Next();
        }
    }
}
inline void removeRead(WorkTables& w, const QString& keep) { removeRead(w.all(), keep); }

// A column the first read left unset has no value to keep: the format
// stores none, so the second read gives what the format's empty value
// reads as (an empty text, 0, "1" for fJyuKu).
inline bool sameValue(const QVariant& first, const QVariant& again) { return first.isNull() || first == again; }

// Empty when the second reading gives the first one's rows.
inline QString describe(const std::vector<Rows>& a, const std::vector<Rows>& b) {
    if (a.size() != b.size()) return QStringLiteral("no rows when read again");
    for (size_t t = 0; t < a.size(); ++t) {
        if (a[t].size() != b[t].size())
            return QStringLiteral("table %1: %2 rows, then %3").arg(t).arg(a[t].size()).arg(b[t].size());
        for (size_t r = 0; r < a[t].size(); ++r)
            for (qsizetype i = 0; i < a[t][r].size(); ++i)
                if (!sameValue(a[t][r][i], b[t][r][i]))
                    return QStringLiteral("table %1 row %2 field %3: '%4' (%5) then '%6' (%7)")
                        .arg(t).arg(r).arg(i)
                        .arg(a[t][r][i].toString(), a[t][r][i].typeName(), b[t][r][i].toString(),
                             b[t][r][i].typeName());
    }
    return {};
}

}  // namespace nm::fuzz
