// TFrmISp: the property dialog of a shape: its kind, pen width and style,
// and its fill.
#pragma once

#include "designer/dialogs/objects/object_dialog.h"

#include <QColor>

class QRadioButton;

namespace nm::designer {

class PenList;

class TFrmISp : public TForm5 {
public:
    explicit TFrmISp(DesignerHost& form);

    void Button1Click() override;
    void ListBox1Click();
    void RGrp1Click();
    void rNuriClick();
    void btnColorClick();

    // 図形の種類: 長方形, 円, 縦線, 横線, 上下の線, 左右の線.
    QRadioButton* RGrp1[6] = {};
    PenList* ListBox1 = nullptr;  // 線の太さ: 細線, 1, 2, 3
    PenList* ListBox2 = nullptr;  // 線の種類
    QRadioButton* rNuri1 = nullptr;  // 無し
    QRadioButton* rNuri2 = nullptr;  // 有り
    QPushButton* btnColor = nullptr;  // 色設定...
    // The colour dialog's colour.
    QColor Color;

protected:
    void LoadObject() override;

private:
    int Kind() const;
};

}  // namespace nm::designer
