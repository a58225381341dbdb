// The range dialog TFrmHani0 "範囲入力" that keeps the accepted range in
// StrGyo and EndGyo, and its descendant TFrmHani5 "数量範囲合計", which sums
// the estimate quantities of the item lines of the range into the line
// being edited in the estimate window.
//
// The boxes take digits only (other keys beep) and an empty box reads as
// "0"; an end line above 998 means up to the last line.
#pragma once

#include "app/calc/totals/range_totals.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmHani0 : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHani0(QWidget* owner);

    // The largest line number accepted, shared by every dialog of the kind
    // and kept until it is set again.
    static void SetMaxGyo(int GyoNo);
    static int MaxGyo();

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CbAll1 = nullptr;
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // ｷｬﾝｾﾙ

    int StrGyo = 0;
    int EndGyo = 0;

    // OK: the checks; a refusal beeps, tells, focuses Edit1 and keeps the
    // dialog open. A descendant continues after accepted checks.
    void Button1Click();

protected:
    // The range passed the checks; the plain dialog closes with OK.
    virtual void rangeAccepted() { accept(); }
    QLayout* body() const { return body_; }

private:
    bool checkRange();

    QLayout* body_ = nullptr;
};

class TFrmHani5 : public TFrmHani0 {
    Q_OBJECT
public:
    // item: the construction item shown; currentGyoNo: the number of the line
    // being edited (left out of the total); storeTotal writes the total into
    // that line's estimate quantity fMSu.
    TFrmHani5(QWidget* owner, const ItemLines& item, int currentGyoNo, std::function<void(double)> storeTotal);

    QCheckBox* CbTani = nullptr;
    QLineEdit* EdTani = nullptr;

protected:
    void rangeAccepted() override;

private:
    std::unique_ptr<ItemLines> item_;
    int currentGyoNo_;
    std::function<void(double)> storeTotal_;
};

}  // namespace nm
