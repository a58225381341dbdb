// TFrmSel1: the pick list of the item grid's unit column ("単位選択", the
// unit master M6TANI.DB) and kind column ("品種選択", the kinds
// M7HINCD.DB). A choice goes into the item's field at once; "ｷｬﾝｾﾙ" puts
// back the value the field had before.
#pragma once

#include <QDialog>

class QListWidget;

namespace nm {

namespace db {
class Database;
class Table;
}
class TDataSource;

class TFrmSel1 : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Unit, ItemKind };

    // `masters` is the database of the unit and kind masters; `items` the
    // item table and `source` its data source.
    TFrmSel1(db::Database& masters, db::Table& items, TDataSource& source, Kind kind, QWidget* owner = nullptr);

    QListWidget* DBLook1 = nullptr;
    QString OldTani;
    int OldHinsyu = 0;

    // An entry chosen: its key into the field (the row goes into edit).
    void Choose(int row);
    void CancelClick();

private:
    db::Table& items_;
    TDataSource& source_;
    Kind kind_;
};

}  // namespace nm
