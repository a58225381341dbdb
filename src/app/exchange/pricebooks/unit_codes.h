// The unit codes of the 建設物価 price files: numeric codes 1 to 99 looked up
// in the user's table TaniTbl.db, two-character codes in a built-in table.
#pragma once

#include <QHash>
#include <QString>

namespace nm {

namespace db {
class Database;
}

// The rows of TaniTbl.db (in the work database) by code.
QHash<int, QString> ReadUnitCodes(db::Database& iniDatabase);

// The unit name of a price-book unit code: a code of digits (blanks around
// it ignored, "07" is 7) gives its row's unit or "" when there is none; any
// other code gives the unit of the built-in table, compared exactly, or the
// code itself when the table lacks it.
QString GetTaniName(const QString& code, const QHash<int, QString>& units);

}  // namespace nm
