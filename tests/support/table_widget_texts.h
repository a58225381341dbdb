// The texts of one column of a table widget, top to bottom; an empty cell
// reads as "".
#pragma once

#include <QStringList>
#include <QTableWidget>

namespace nm::test {

inline QStringList ColumnTexts(const QTableWidget* grid, int c) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return out;
}

}  // namespace nm::test
