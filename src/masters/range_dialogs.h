// The range dialogs of the item editor: TFrmHani2 "範囲指定" reads and
// checks a start and end code; TFrmHani3 "品名ｺｰﾄﾞ変更" moves the range to
// new codes; TFrmHani4 "ﾃﾞｰﾀ削除" clears chosen fields in the range. A
// refusal beeps, shows its message, focuses its edit and keeps the dialog
// open.
#pragma once

#include "app/masters/bulk/range_check.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace nm {

class TFrmDbm;

class TFrmHani2 : public QDialog {
    Q_OBJECT
public:
    TFrmHani2(TFrmDbm& dbm, QWidget* owner);

    int BunCD = 0;  // the editor's class; 0 all classes
    QLineEdit* eStrHin = nullptr;
    QLineEdit* eEndHin = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    // The range after OK.
    CodeRange Range() const { return range_; }
    void BtnOkClick();

protected:
    // The derived dialog's work after the range check; false keeps it open.
    virtual bool afterRangeCheck() { return true; }
    // Shows a refusal and focuses its edit; false.
    bool refuse(const RangeRefusal& refusal);
    QLineEdit* editOf(RangeEdit edit);
    QString workFolder() const;

    TFrmDbm& dbm_;
    QVBoxLayout* body_ = nullptr;  // the range row and what derived dialogs add
    CodeRange range_;
    QLineEdit* newCode_ = nullptr;
};

class TFrmHani3 : public TFrmHani2 {
    Q_OBJECT
public:
    TFrmHani3(TFrmDbm& dbm, QWidget* owner);
    QLineEdit* eNewHin = nullptr;
    QCheckBox* cReNum = nullptr;
    int LastCode() const { return lastCode_; }

protected:
    bool afterRangeCheck() override;

private:
    int lastCode_ = 0;
};

class TFrmHani4 : public TFrmHani2 {
    Q_OBJECT
public:
    TFrmHani4(TFrmDbm& dbm, QWidget* owner);
    QGroupBox* GroupBox1 = nullptr;  // "削除項目"
    std::vector<QCheckBox*> Boxes;   // in the order of FieldClearingBoxes()

protected:
    bool afterRangeCheck() override;
};

}  // namespace nm
