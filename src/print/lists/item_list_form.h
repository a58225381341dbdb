// The item master list (品名マスターリスト) on a layout of report kind 4:
// the items of the current item master within a range of item codes, one
// detail line per item, every item class on pages of its own, with the
// class, the item master and the number of items in the page head.
#pragma once

#include "print/print_form.h"

#include <QDate>

#include <memory>

namespace nm {

class TFrmDbm;
class TNMLabelEx;
namespace db {
class Table;
}

class TFrmQr4 : public TFrmQr0 {
public:
    // Opens the item tables of the current item master and finds its
    // registry row (the settings' fHikCD).
    explicit TFrmQr4(TFrmDbm& dbm, QWidget* parent = nullptr);
    ~TFrmQr4() override;

    // Unit-price decimals (the settings' fTanSyo) and the day printed as
    // today; read at creation, tests set them.
    int TanSyo = 1;
    QDate Today = QDate::currentDate();

    // The range of item codes; an end of 0 is the end of the codes.
    void HaniSet(int start, int end);
    // Items in the range and in the whole master (item 131).
    int RangeCount() const { return rangeCount_; }
    int MasterCount() const { return masterCount_; }

    // Every page on the program's printer or, with PrevFlg, in the preview;
    // a range without items prints one empty page.
    void PrintMyReport() override;

private:
    void PrintPageHeader();
    void PrintItemLine(int y, bool inGroup);
    void FillItemLine(int layoutDigit);
    void PrintPageFooter(int y);
    void FillHeadItems(int band);
    void SetNumItem(int key, int item, const char* field);
    void FitPicture(int layoutDigit);
    bool ItemInGroup() const;

    TFrmDbm& dbm_;
    std::unique_ptr<db::Table> items_, classes_;
    int rangeCount_ = 0, masterCount_ = 0;
    int group_ = -1;            // the class of the page's items
    bool classFound_ = false;
    QString masterName_, masterNo_;
};

}  // namespace nm
