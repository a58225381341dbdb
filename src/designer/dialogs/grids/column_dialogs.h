// The column dialogs of the detail grid dialog: TFrmColK "列項目詳細情報"
// for a column that shows a print item and TFrmColK2 "列項目文字情報" for a
// column of fixed text. Both edit one working column (font, spacing,
// alignments, width); the detail grid dialog applies what they chose, to
// the one column or, by "ﾌｫﾝﾄと縦位置を全ての項目に適用", the font and the
// vertical position to every column.
#pragma once

#include "designer/dialogs/grids/detail_columns.h"
#include "designer/dialogs/grids/text_controls.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace nm::designer {

// How a column dialog was closed.
enum class ColumnChoice { Cancel, One, All };

class ColumnDialog : public QDialog {
public:
    ~ColumnDialog() override;
    ColumnChoice Choice() const { return choice_; }
    // The font chosen: name, size (the column's own when the size list has
    // no choice), style (italic, bold) and colour.
    LayoutFont ChosenFont(const LayoutFont& column) const;
    int16_t Spacing() const;
    TAlignment Align() const;
    TTextLayout Layout() const;
    // The width typed; none, after the message, when it is no number.
    std::optional<double> Width();

    QComboBox* CbFName = nullptr;   // フォント
    QComboBox* CbFSize = nullptr;   // サイズ
    QComboBox* CbFStyle = nullptr;  // スタイル: 標準, 斜体, 太字, 太字 斜体
    QPushButton* btColor = nullptr;  // 色...
    QLabel* SpaceLabel = nullptr;   // 幅（±）
    QSpinBox* UpDown1 = nullptr;    // the spacing, -100 to 100
    QRadioButton* rAlign[3] = {};   // 左寄せ, 右寄せ, 中揃え
    QRadioButton* rLayout[3] = {};  // 上, 中, 下
    QLineEdit* EdHaba = nullptr;    // 幅(mm)
    QPushButton* BtAll = nullptr;   // ﾌｫﾝﾄと縦位置を全ての項目に適用
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QColor Color;

protected:
    ColumnDialog(QWidget* parent, const QString& title, const QString& caption);
    // The column's font, spacing, alignments and width into the controls.
    void Load(const TMeisaiColumn& column);
    // Closes with the choice when the width can be read.
    void Close(ColumnChoice choice);
    // Where a dialog adds its own groups.
    QWidget* Own = nullptr;

private:
    ColumnChoice choice_ = ColumnChoice::Cancel;
    TextControls text_;
};

class TFrmColK : public ColumnDialog {
public:
    TFrmColK(QWidget* parent, const QString& caption, const TMeisaiColumn& column);

    void rLayoutClick();
    void cWrapClick();
    std::optional<int16_t> KindCode();

    QCheckBox* cYen = nullptr;     // ￥ﾏｰｸ
    QCheckBox* cKanma = nullptr;   // ３桁区切り
    QCheckBox* cWrap = nullptr;    // 右端で折返す
    QGroupBox* GbKeihi = nullptr;  // 経費（品種ｺｰﾄﾞ）
    QLineEdit* edHsyCD = nullptr;

private:
    void SpacingEnabled(bool on);
};

class TFrmColK2 : public ColumnDialog {
public:
    TFrmColK2(QWidget* parent, const QString& caption, const TMeisaiColumn& column);

    QLineEdit* edMoji = nullptr;  // 文字入力
};

// A column width typed in millimetres, up to what a layout stores; none,
// after the message and with the focus on the edit, when it is no number
// (or 0 where no width of 0 is allowed).
std::optional<double> ReadColumnWidth(QLineEdit* edit, bool zeroAllowed);

// Whether a column of the print item may wrap at its right edge.
bool WrappingItem(int code);

}  // namespace nm::designer
