// TFrmKei3: one of the current line's own values (amount typed in, unit
// price, cost, list price, or one of its five labour factors) times a
// percent, or times a multiplier for a labour factor. The mode follows the
// menu item that opened it; the result stays in RetKin for the estimate
// window to write into the line.
#pragma once

#include "editortools/calc/range_calculators.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmKei3 : public QDialog {
    Q_OBJECT
public:
    TFrmKei3(QWidget* owner, ResultRounding rounding);

    // Chooses the mode by the menu item's component name (MnKinP, MnTanP,
    // MnGenP, MnTeiP, MnKakeP) and takes the base value from the current
    // record of `line`.
    void SetCaption(const QString& menuItem, db::Table& line);

    // OK: both boxes must hold numbers, else "\r\n数値入力の誤り" and the
    // dialog stays open.
    void Button1Click();

    QLabel* LTitle = nullptr;
    QComboBox* Combo1 = nullptr;  // 歩掛１ .. 歩掛５
    QLineEdit* Edit1 = nullptr;   // base value
    QLineEdit* Edit2 = nullptr;   // percent or multiplier
    QLabel* Label1 = nullptr;     // "％＝" or "＝"
    QLineEdit* Edit3 = nullptr;   // result
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    double RetKin = 0;

private:
    void recompute();
    void Combo1Change();

    ResultRounding rounding_;
    db::Table* line_ = nullptr;
};

}  // namespace nm
