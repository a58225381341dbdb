// TFrmILb: the property dialog of a label: its text, whether it sizes
// itself to the text, and its font.
#pragma once

#include "designer/dialogs/objects/object_dialog.h"
#include "layoutobjects/layout_font.h"

class QCheckBox;

namespace nm::designer {

class TFrmILb : public TForm5 {
public:
    explicit TFrmILb(DesignerHost& form);

    void Button1Click() override;
    void cAutoClick();
    void BtFontClick();

    QLineEdit* edMoji = nullptr;     // 文字
    QCheckBox* cAuto = nullptr;      // オートサイズ
    QPushButton* BtFont = nullptr;   // フォント
    // The font the font dialog holds: the label's, or the one chosen.
    LayoutFont Font;

protected:
    void LoadObject() override;

private:
    void ShowTextColor();
};

}  // namespace nm::designer
