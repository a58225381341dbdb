// The estimate document (見積書): the estimate's construction items one
// after the other, each from a new page, their detail lines in line order
// on the pages of the layout the item selects, with page totals, running
// totals, a carry-forward row at the top of continuation pages and the
// item's last-page texts in the foot. A layout whose first page has no rows
// gives a cover page first. The walk is TItemReport's.
#pragma once

#include "print/documents/item_report.h"

namespace nm {

class TFrmQr1 : public TItemReport {
public:
    TFrmQr1(TFrmDbm& dbm, const QString& misNo, QWidget* parent = nullptr);
    ~TFrmQr1() override;

    // State of the walk.
    bool ZenYoFlg = false;    // the next row slot is the carry-forward row
    bool ReadPrhFlg = false;  // a heading record was found for the item
    double wGoukei = 0, wRuikei = 0, wTGoukei = 0, wTRuikei = 0;

protected:
    // The heading record and the print mode of the first item, for a cover page.
    void BeginWalk() override;
    // Item 0 always, any other item that PrintsItem.
    bool SelectsItem(int kouNo) override;
    int ItemLayout(int kouNo) override;
    void ClearItemState() override;
    void ItemSelected() override { SelectPrhRecord(); }
    // A slot that was not the carry-forward row consumes a line.
    bool NextSlot() override;
    // The next page of the item begins with the carry-forward row; item 0
    // continues on layout 2 unless it is the last item.
    void ItemPageFinished(int kouNo) override;
    // True when an item other than 0 is printed as a section of its own.
    virtual bool PrintsItem(int kouNo);
    // The heading code of an item whose first line calls a construction item.
    virtual int CallingItemHeading() const { return 98; }
    // Whether the current line adds to the totals.
    virtual bool AddsToTotals() { return true; }
    // After a row slot that was not the carry-forward row: on to the next
    // line; the tree print descends into called items here.
    virtual void NextSlotLine();
    void SelectPrhRecord();
    void PrintPageHead(int y) override;
    void PrintDetailBand(int y) override;
    void PrintFootBand(int y) override;
    // Fills the detail items of a row slot (virtual so that a measurement
    // can time the filling apart from the drawing).
    virtual void SetDetailValues();
    void SetFootValues();

    // The current slot showed a detail line (not empty, not carried).
    bool slotHadLine_ = false;

    TFrmDbm& dbm_;
    int zSyori_ = 0;

private:
    QString AmountText(double value, bool plainZero) const;
};

}  // namespace nm
