// TFrSai1 "再計算": the options of the estimate's full recalculation, which
// the command 再計算 shows before it recalculates: whether composite unit
// prices are recomputed too, and from which values.
#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace nm {

class TFrSai1 : public QDialog {
    Q_OBJECT
public:
    explicit TFrSai1(QWidget* owner = nullptr);

    // The composite choice, set when OK closes the dialog: 0 do not
    // recompute composite prices; 1 master values; 2 the master value or
    // the entered one where that is 0; 3 the entered values.
    int myFukuSW = 0;

    QCheckBox* CbFuku1 = nullptr;
    QRadioButton* RbFuk1 = nullptr;
    QRadioButton* RbFuk2 = nullptr;
    QRadioButton* RbFuk3 = nullptr;
    QPushButton* BtOK = nullptr;
    QPushButton* BtCancel = nullptr;

private:
    void CbFuku1Click();
    void BtOKClick();
    int chosenRadio() const;

    QLabel* radioLabel_ = nullptr;
};

// Beeps and shows the dialog modally; the composite choice on OK, nothing
// on Cancel.
std::optional<int> AskRecalcOptions(QWidget* owner);

}  // namespace nm
