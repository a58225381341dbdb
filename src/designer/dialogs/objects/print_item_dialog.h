// TFrmInfK "印刷項目設定": the property dialog of print items, a tool window
// on top. It lists every print item of the report kind; the items placed
// on the layout shown can be chosen and edited (position, size, alignment,
// font and the number options), the others are grey.
#pragma once

#include "layoutfile/printitems/print_item_picker.h"
#include "layoutobjects/layout_font.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace nm::designer {

class DesignerHost;

class TFrmInfK : public QDialog {
public:
    // Opens on the row of print item `code`, scrolled to the top.
    TFrmInfK(DesignerHost& form, int code);
    ~TFrmInfK() override;

    // Choosing the row: the item's settings, or OK disabled and the
    // position fields emptied for an item not on the layout.
    void StrGrd2Click(int row);
    void BtnOkClick();
    void cAutoClick();
    void BtnFontClick();

    // The print item number of the row chosen, 0 for none.
    int ChosenCode() const;

    QTableWidget* StrGrd2 = nullptr;
    QLineEdit* edTop = nullptr;
    QLineEdit* edLeft = nullptr;
    QLineEdit* edWidth = nullptr;
    QLineEdit* edHeight = nullptr;
    QRadioButton* rAlign[3] = {};  // 左寄せ, 右寄せ, 中揃え
    QCheckBox* cAuto = nullptr;    // オートサイズ
    QCheckBox* cYen = nullptr;     // ￥マーク
    QCheckBox* cKanma = nullptr;   // ３桁区切り
    QCheckBox* cWrap = nullptr;    // 右端で折返す
    QLabel* SpaceLabel = nullptr;  // 幅（±）
    QSpinBox* UpDown1 = nullptr;   // the spacing, -100 to 100 (eSpace)
    QLineEdit* edHsyCD = nullptr;  // 経費（品種コード）
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnFont = nullptr;  // フォント...
    // The font the font dialog holds.
    LayoutFont Font;

private:
    QWidget* ItemObject(int code) const;
    QString ItemName(int code) const;

    DesignerHost& form_;
    std::vector<printitems::PickerRow> rows_;
};

}  // namespace nm::designer
