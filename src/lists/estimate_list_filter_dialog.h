// TFrmSibo "絞り込み設定": the filter of the estimate file list (order and
// estimate kinds, submission date range, customer, person in charge, own
// company, file versions). It reads the list's filter when created and
// writes it back on OK; Cancel changes nothing.
#pragma once

#include "estimatefile/filelist/list_filter.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace nm {

class TDataSource;
class TFrmDbm;
class TFrmHyo4;
class TNMGrid;

namespace db {
class Table;
}

// The date boxes in screen order: start year, month, day, end year, month,
// day.
enum DateBox { kStrYY, kStrMM, kStrDD, kEndYY, kEndMM, kEndDD };

// The OK button's date checks. On success `start` and `end` hold the range
// (both 0 without dates); otherwise `message` and the box to focus.
struct DateRangeCheck {
    bool ok = false;
    QString message;
    DateBox focus = kStrYY;
    qint32 start = 0, end = 0;
};
DateRangeCheck checkDateRange(const std::array<QString, 6>& boxes);

class TFrmSibo : public QDialog {
    Q_OBJECT
public:
    // `today` stands for the clock of "前月" and "当月".
    TFrmSibo(filelist::FileListFilter& filter, TFrmDbm& dbm, QWidget* owner = nullptr,
             std::function<QDate()> today = {});
    ~TFrmSibo() override;

    void Button1Click();  // OK
    void BtZenClick(int monthsBack);  // "前月" (1) and "当月" (0)
    void BtCleClick();

    QLineEdit* dateBox(DateBox box) const { return dates_[box]; }
    QLineEdit* eTeiCD = nullptr;
    QLineEdit* eTanCD = nullptr;
    QLineEdit* eSyaCD = nullptr;
    QLabel* lTisMei = nullptr;
    QLabel* lTMei = nullptr;
    QLabel* lSyaMei = nullptr;
    QButtonGroup* rJyuKu = nullptr;
    QButtonGroup* rMisKu = nullptr;
    QCheckBox* CbV4 = nullptr;
    QCheckBox* CbV3 = nullptr;
    TNMGrid* dbTis = nullptr;
    TNMGrid* dbTnt = nullptr;
    TNMGrid* DBGrid1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Master {
        QLineEdit* box;
        QLabel* label;
        db::Table* table;
        TDataSource* source;
        const char* codeField;
        const char* nameField;
        const char* notFound;
    };
    void buildForm();
    // The checks on leaving a box; false after refusing.
    bool exitCheck(QLineEdit* box);
    bool boxValid(QLineEdit* box);
    bool codeExit(Master& m);
    void refuse(QLineEdit* box, const QString& message);
    void follow(Master& m);

    filelist::FileListFilter& filter_;
    TFrmDbm& dbm_;
    std::function<QDate()> today_;
    std::array<QLineEdit*, 6> dates_{};
    std::array<Master, 3> masters_{};
    QLineEdit* refused_ = nullptr;  // the box whose leaving was refused last
    QString refusedText_;
    bool following_ = false;
};

// The dialog over the program's data module, run for the list; true on OK.
bool runFilterDialog(TFrmHyo4& list);

}  // namespace nm
