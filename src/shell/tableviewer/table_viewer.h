// TFrDbMei: the table viewer of the hidden diagnostic commands. Two data
// grids, one above the other, over two tables of the settings database, so
// that the rows of the first two estimate windows can be compared: the upper
// grid edits (deletions are confirmed), the lower one shows.
#pragma once

#include "platform/db/table.h"

#include <QDialog>

class QPushButton;
class QWidget;

namespace nm {

class TDataSource;
class TNMGrid;

class TFrDbMei : public QDialog {
    Q_OBJECT
public:
    // The tables are on `database` (NMRAINI8) and name M9MEISAI.DB until
    // their names are set.
    explicit TFrDbMei(db::Database& database, QWidget* owner = nullptr);
    ~TFrDbMei() override;

    // Names and opens Table1 and, when `table2` is not empty, Table2. Raises
    // the table layer's error for a table that does not exist.
    void OpenTables(const QString& table1, const QString& table2 = {});

    // Restricts Table1 to the rows of "FrmMis" and Table2 to those of
    // "FrmMis_1" (a range on the first key field of each open table).
    void Button1Click();

    db::Table Table1;
    db::Table Table2;
    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    TNMGrid* DBGrid1 = nullptr;
    TNMGrid* DBGrid2 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TDataSource* DataSource2 = nullptr;

protected:
    // FormClose: closes Table1; Table2 closes when the viewer is freed.
    void done(int result) override;

private:
    void confirmDelete(int& key, Qt::KeyboardModifiers shift);
};

}  // namespace nm
