// TFrmHpt "複写設定": where and which fields the rows of the row clipboard
// are pasted. OK checks the destination, asks before rows would fall beyond
// the class and pastes; every refusal keeps the dialog open.
#pragma once

#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmDbm;

class TFrmHpt : public QDialog {
    Q_OBJECT
public:
    TFrmHpt(TFrmDbm& dbm, QWidget* owner);

    QLineEdit* eStrHin = nullptr;   // "複写先品ｺｰﾄﾞ"
    QGroupBox* GroupBox1 = nullptr;  // "複写項目"
    std::vector<QCheckBox*> Boxes;   // in the order of PasteFieldBoxes()
    QCheckBox* CGyoSave = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    void BtnOkClick();
    int Dest() const { return dest_; }
    int LastCode() const { return lastCode_; }

private:
    TFrmDbm& dbm_;
    int dest_ = 0;
    int lastCode_ = 0;
};

}  // namespace nm
