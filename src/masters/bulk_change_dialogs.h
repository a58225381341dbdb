// The bulk change dialogs of the item editor, each on the chosen items:
// TFrmTan5 "単価一括変更" (also as "原価一括変更" and "定価一括変更"),
// TFrmKake1 "歩掛１一括変更" and TFrmRpl "置換".
#pragma once

#include <QDialog>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmDbm;

class TFrmTan5 : public QDialog {
    Q_OBJECT
public:
    // The price the dialog sets: 0 単価, 1 原価, 2 定価.
    TFrmTan5(TFrmDbm& dbm, std::vector<int> codes, int target, QWidget* owner);

    QLabel* Label2 = nullptr;   // "単価＝" / "原価＝" / "定価＝"
    QComboBox* cTan = nullptr;  // source
    QLineEdit* Edit1 = nullptr; // percentage
    QComboBox* cKeta = nullptr; // significant place
    QButtonGroup* rGrp1 = nullptr;  // "端数処理"
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    void BtnOkClick();

protected:
    TFrmTan5(TFrmDbm& dbm, std::vector<int> codes, QWidget* owner, bool rates);
    // The field set and the field read.
    virtual QString targetField() const;
    virtual QString sourceField() const;

    TFrmDbm& dbm_;
    std::vector<int> codes_;
    bool rates_ = false;
    int target_ = 0;
    QHBoxLayout* changeRow_ = nullptr;
};

class TFrmKake1 : public TFrmTan5 {
    Q_OBJECT
public:
    TFrmKake1(TFrmDbm& dbm, std::vector<int> codes, QWidget* owner);
    QComboBox* CKake0 = nullptr;  // target labour rate

protected:
    QString targetField() const override;
    QString sourceField() const override;
};

class TFrmRpl : public QDialog {
    Q_OBJECT
public:
    TFrmRpl(TFrmDbm& dbm, std::vector<int> codes, QWidget* owner);

    QLineEdit* eOldMoji = nullptr;
    QLineEdit* eNewMoji = nullptr;
    QCheckBox* cMoji = nullptr;
    QCheckBox* cHinmei = nullptr;
    QCheckBox* cHinban = nullptr;
    QCheckBox* cTani = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    void BtnOkClick();

private:
    TFrmDbm& dbm_;
    std::vector<int> codes_;
};

}  // namespace nm
