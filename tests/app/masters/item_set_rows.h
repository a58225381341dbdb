// The set rows of the item master as tests compare them.
#pragma once

#include "platform/db/table.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace nm::test {

// "set/line:component" of every row of M9HINSET.DB in key order, checking on
// the way that each row's copies of its keys (foCD, foHinCD) agree with them.
inline QStringList ItemSetRows(db::Database& items) {
    QStringList out;
    db::Table t(items, "M9HINSET.DB");
    t.Open();
    for (; !t.Eof(); t.Next()) {
        out << QStringLiteral("%1/%2:%3")
                   .arg(t.FieldByName("fCD").AsInteger())
                   .arg(t.FieldByName("fGyo").AsInteger())
                   .arg(t.FieldByName("fHinCD").AsInteger());
        EXPECT_EQ(t.FieldByName("foCD").AsInteger(), t.FieldByName("fCD").AsInteger());
        EXPECT_EQ(t.FieldByName("foHinCD").AsInteger(), t.FieldByName("fHinCD").AsInteger());
    }
    return out;
}

}  // namespace nm::test
