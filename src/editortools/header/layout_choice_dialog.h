// TFrmLay "印刷レイアウト選択": the page layout (3 to 7, or none) that the
// current construction item's details print with.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace nm {

namespace db {
class Table;
}

class TFrmLay : public QDialog {
    Q_OBJECT
public:
    // `item` stands on the construction item; its fLayout preselects the
    // list and OK writes the choice into it and posts the row.
    TFrmLay(db::Table& item, const QString& itemName, QWidget* owner = nullptr);

    QLabel* LbKouName = nullptr;
    QComboBox* CbLayout = nullptr;  // "使用しない", "3" .. "7"
    QPushButton* BtOK = nullptr;
    QPushButton* BtCancel = nullptr;

private:
    void store();

    db::Table& item_;
};

}  // namespace nm
