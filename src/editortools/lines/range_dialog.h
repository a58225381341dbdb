// TFrmHani1 "範囲入力": asks for a range of line numbers of the construction
// item the estimate window shows, checks it against the number of lines and
// leaves it in its two edit boxes for the caller, which reads them after OK.
//
// An end line above 998 means "up to the last line": it passes the checks as
// the largest line number and stays in the box as typed.
#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmHani1 : public QDialog {
    Q_OBJECT
public:
    // curGyoNo: the number of the line being edited in the estimate window
    // (the line being inserted takes the number it will get); maxGyo: the
    // number of lines of the item shown.
    TFrmHani1(QWidget* owner, int curGyoNo, int maxGyo);

    // Stores the largest line number allowed, hides the radio group and
    // shortens the dialog, for callers that only need a range.
    void SetMaxGyo(int GyoNo);
    int MaxGyo() const { return maxGyo_; }

    // Rg1.ItemIndex: 0 "範囲を入力", 1 "入力行より上の全行を選択", 2 "全行を選択".
    int Rg1ItemIndex() const;
    void SetRg1ItemIndex(int index);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QGroupBox* Rg1 = nullptr;
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // ｷｬﾝｾﾙ

    // The OK button's checks; closes with OK when the range is accepted.
    void Button1Click();

private:
    void Rg1Click();

    QButtonGroup* choices_ = nullptr;
    int maxGyo_ = 0;
    int myCurGyoNo_ = 0;
};

}  // namespace nm
