// The text settings of a grid column as the column dialogs and the take-off
// grid dialog show them: "フォント設定" (font, size, style, colour and the
// character spacing "幅（±）"), "位置合せ（横）" and "位置合せ（縦）".
#pragma once

#include "layoutobjects/layout_font.h"
#include "layoutobjects/grids/mei_column.h"

#include <QColor>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace nm::designer {

class TextControls {
public:
    // The controls on `parent`; "色..." chooses into `color`. `spacingName`
    // is the object name of the spacing up-down.
    TextControls(QWidget* parent, QColor& color, const char* spacingName);

    // A column's font, spacing and alignments into the controls.
    void Load(const LayoutFont& font, int16_t spacing, TAlignment align, TTextLayout layout);
    // The font chosen: name, size (the column's own when the size list has
    // no choice), style (italic, bold) and the chosen colour.
    LayoutFont ChosenFont(const LayoutFont& column) const;
    int16_t Spacing() const;
    TAlignment Align() const;
    TTextLayout Layout() const;

    QGroupBox* FontBox = nullptr;    // フォント設定
    QGroupBox* AlignBox = nullptr;   // 位置合せ（横）
    QGroupBox* LayoutBox = nullptr;  // 位置合せ（縦）
    QComboBox* CbFName = nullptr;    // フォント
    QComboBox* CbFSize = nullptr;    // サイズ
    QComboBox* CbFStyle = nullptr;   // スタイル: 標準, 斜体, 太字, 太字 斜体
    QPushButton* btColor = nullptr;  // 色...
    QLabel* SpaceLabel = nullptr;    // 幅（±）
    QSpinBox* Space = nullptr;       // the spacing, -100 to 100
    QRadioButton* rAlign[3] = {};    // 左寄せ, 右寄せ, 中揃え
    QRadioButton* rLayout[3] = {};   // 上, 中, 下

private:
    QColor& color_;
};

}  // namespace nm::designer
