// The estimate document (見積書): the estimate's construction items one
// after the other, each from a new page, their detail lines in line order
// on the pages of the layout the item selects, with page totals, running
// totals, a carry-forward row at the top of continuation pages and the
// item's last-page texts in the foot. A layout whose first page has no rows
// gives a cover page first.
//
// The document reads the estimate through cursors of its own on the data
// module's tables: the header, the construction items in the order and with
// the filter the caller sets, the detail lines, the detail print headings
// (M8PRH) and the order destinations.
#pragma once

#include "platform/db/table.h"
#include "print/print_form.h"

namespace nm {

class TFrmDbm;

class TFrmQr1 : public TFrmQr0 {
public:
    TFrmQr1(TFrmDbm& dbm, const QString& misNo, QWidget* parent = nullptr);
    ~TFrmQr1() override;

    // Set before the run: decimals of quantities and prices, the order of the
    // construction items (an index of M10KBN; "" item number order) and
    // their filter (the items to print).
    int gSuSyo = 0, gTanSyo = 0;
    QString KbnIndex;
    QString KbnFilter = QStringLiteral("fFLG = 1");

    // State of the walk.
    bool ZenYoFlg = false;    // the next row slot is the carry-forward row
    bool HyosiSW = false;     // a cover page is still to come
    bool ReadPrhFlg = false;  // a heading record was found for the item
    double wGoukei = 0, wRuikei = 0, wTGoukei = 0, wTRuikei = 0;

    void PrintMyReport();

protected:
    // Before the walk, with the items in their order and filter.
    virtual void PrepareItems() {}
    // The walk's steps; the tree print changes some of them.
    virtual bool SelectNextKouji();
    // True when an item other than 0 is printed as a section of its own.
    virtual bool PrintsItem(int kouNo);
    // The heading code of an item whose first line calls a construction item.
    virtual int CallingItemHeading() const { return 98; }
    // Whether the current line adds to the totals.
    virtual bool AddsToTotals() { return true; }
    // The walk of an item's pages.
    void PrintItemPages(int y0);
    // Whether the item's pages are complete before the next page: kouNo the
    // item, n its line count, i the line the next slot would consume.
    virtual bool ItemPagesDone(int kouNo, int n, int i);
    // After a row slot that was not the carry-forward row: on to the next
    // line; the tree print descends into called items here.
    virtual void NextSlotLine();
    void SelectPrhRecord();
    void PrintPageHead(int y);
    void PrintDetailBand(int y);
    void PrintFootBand(int y);
    // Fills the detail items of a row slot (virtual so that a measurement
    // can time the filling apart from the drawing).
    virtual void SetDetailValues();
    void SetFootValues();
    // The lines of item kouNo in line order, on the first.
    void RangeLines(int kouNo);
    int CurrentKouNo() { return Kbn.FieldByName("fKouNo").AsInteger(); }
    // Printer output with a last page: past it.
    bool PastLastPage() const;

    // The current slot showed a detail line (not empty, not carried).
    bool slotHadLine_ = false;
    // The fKouNo whose lines Mei holds.
    int walkedKouNo_ = 0;

    TFrmDbm& dbm_;
    QString misNo_;
    db::Table Ken, Kbn, Mei, Calls, Prh, Hat;
    int zSyori_ = 0;
    bool ended_ = false;  // the walk ends (cancel, last page)

private:
    QString AmountText(double value, bool plainZero) const;
};

}  // namespace nm
