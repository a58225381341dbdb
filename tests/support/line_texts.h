// The lines of an estimate's item as a test compares them: each line of the
// detail table M9MEISAI.DB as "number:code:name", in line order.
#pragma once

#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QString>
#include <QStringList>

namespace nm::test {

inline QStringList lineTexts(db::Database& work, const QString& key, int kouNo) {
    db::Table t(work, QStringLiteral("M9MEISAI.DB"));
    t.Open();
    t.SetRange({key, kouNo}, {key, kouNo});
    QStringList out;
    for (; !t.Eof(); t.Next())
        out << QStringLiteral("%1:%2:%3").arg(t.FieldByName("fGyoNo").AsInteger())
                   .arg(t.FieldByName("fHinCD").AsString(), t.FieldByName("fMei").AsString());
    return out;
}

}  // namespace nm::test
