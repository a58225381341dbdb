// TFrmILGrd: the property dialog of a line grid: its six rules, chosen on a
// sample grid, its rows and columns and its fill. The position fields a
// grid's band fixes are disabled. The detail and take-off grid dialogs
// build on its rule, count and fill controls and its loading.
#pragma once

#include "designer/dialogs/objects/object_dialog.h"

#include <QColor>

class QPushButton;
class QRadioButton;
class QSpinBox;

namespace nm {
class TNMLineGridEx;
}

namespace nm::designer {

class PenList;

class TFrmILGrd : public TForm5 {
public:
    explicit TFrmILGrd(DesignerHost& form);

    void Button1Click() override;
    // The six side buttons: the clicked side of the sample takes the chosen
    // width and style, no rule for "なし" or no width chosen.
    void SpTopClick(QPushButton* side);
    void ListBox1Click();
    void ListBox2Click();
    void rNuri2Click();
    void btnColorClick();

    QPushButton* SpTop = nullptr;     // 上
    QPushButton* SpHor = nullptr;     // 横
    QPushButton* SpBottom = nullptr;  // 下
    QPushButton* SpLeft = nullptr;    // 左
    QPushButton* SpVer = nullptr;     // 縦
    QPushButton* SpRight = nullptr;   // 右
    // The sample grid of two rows and two columns showing the chosen rules.
    TNMLineGridEx* Line1 = nullptr;
    PenList* ListBox1 = nullptr;  // 線の太さ: なし, 細線, 1, 2, 3
    PenList* ListBox2 = nullptr;  // 線の種類
    QSpinBox* UpDown2 = nullptr;  // 行
    QSpinBox* UpDown1 = nullptr;  // 列
    QRadioButton* rNuri1 = nullptr;  // 無し
    QRadioButton* rNuri2 = nullptr;  // 有り
    QPushButton* btnColor = nullptr;  // 色設定...
    // The colour dialog's colour.
    QColor Color;

protected:
    // For the dialogs built on this one: the controls without the loading,
    // which the derived dialog runs (FormCreate) once its own controls exist.
    TFrmILGrd(DesignerHost& form, const QString& kind, bool load);

    // SetGridData: the editable position fields by prefix and band, then
    // the grid's rules, counts and fill.
    void LoadObject() override;
    // The rules, counts and fill of the dialog onto a grid.
    void ApplyGridData(QWidget* grid) const;

    // The group of the rules and counts, where derived dialogs may add.
    QWidget* RuleBox = nullptr;
};

}  // namespace nm::designer
