// TFrmGrd "ｸﾞﾘｯﾄﾞの設定": the size of the snap grid in whole millimetres,
// 1 to 10.
#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace nm::designer {

class TFrmGrd : public QDialog {
public:
    TFrmGrd(QWidget* parent, int gridSize);

    int GridSize() const;

    QLineEdit* eGrd1 = nullptr;
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // ｷｬﾝｾﾙ

private:
    void Button1Click();
};

// Shows the dialog: the new grid size, none on Cancel.
std::optional<int> AskGridSize(QWidget* parent, int gridSize);

}  // namespace nm::designer
