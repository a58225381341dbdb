// The walk of the documents over the estimate's construction items (the
// estimate and the cost breakdown): the items one after the other in the
// order and with the filter the caller sets, a cover page first when the
// layout asks for one, each item from a new page on the layout the item
// selects, its detail lines in the row slots of its pages and the foot under
// the last slot of every page. A document says which items it prints, what
// a row slot consumes and how head, rows and foot are filled and drawn.
//
// The document reads the estimate through cursors of its own on the data
// module's tables: the header, the construction items, the detail lines, a
// second cursor on them for the items' first lines and callers, the detail
// print headings (M8PRH) and the order destinations.
#pragma once

#include "platform/db/table.h"
#include "print/print_form.h"

namespace nm {

class TFrmDbm;

class TItemReport : public TFrmQr0 {
public:
    ~TItemReport() override;

    // Set before the run: decimals of quantities and prices, the order of the
    // construction items (an index of M10KBN; "" item number order) and
    // their filter (the items to print).
    int gSuSyo = 0, gTanSyo = 0;
    QString KbnIndex;
    QString KbnFilter = QStringLiteral("fFLG = 1");

    bool HyosiSW = false;  // a cover page is still to come

    void PrintMyReport() override;

protected:
    TItemReport(TFrmDbm& dbm, const QString& misNo, QWidget* parent);

    // Before the walk, with the items in their order and filter.
    virtual void PrepareItems() {}
    // With the items on the first, before the first page.
    virtual void BeginWalk() {}
    // The walk picks item kouNo: by default an item with a line 1.
    virtual bool SelectsItem(int kouNo) { return Calls.FindKey({misNo_, kouNo, 1}); }
    // The page layout of item kouNo (1 to 7 after clamping).
    virtual int ItemLayout(int kouNo) = 0;
    // Before the next item is looked for: the item's sums start again.
    virtual void ClearItemState() = 0;
    // The item is selected and its lines are ranged.
    virtual void ItemSelected() {}
    // Whether the item's pages are complete before the next page: kouNo the
    // item, n its line count, i the line the next slot would consume. Item 0
    // gets a page also without lines.
    virtual bool ItemPagesDone(int kouNo, int n, int i) { return (kouNo != 0 || i != 1) && n < i; }
    // After a row slot: on to the next slot; true when the slot consumed a line.
    virtual bool NextSlot() = 0;
    // After each page of item kouNo, its grids drawn and page numbers up.
    virtual void ItemPageFinished(int kouNo) = 0;
    // The cover page's end: by default the end of any page.
    virtual void FinishCoverPage() { FinishPage(); }
    virtual void PrintPageHead(int y) = 0;
    virtual void PrintDetailBand(int y) = 0;
    virtual void PrintFootBand(int y) = 0;

    // The page head and column head bands of the page at `y`, clipped to
    // their heights (a column head of a layout without its own under the
    // page head of the page), with the grid backgrounds of the page head when
    // `headGridBacks`, and the grid backgrounds of the detail band.
    void DrawHeadBands(int y, bool headGridBacks);
    // The lines of item kouNo in line order, on the first.
    void RangeLines(int kouNo);
    int CurrentKouNo() { return Kbn.FieldByName("fKouNo").AsInteger(); }

    QString misNo_;
    db::Table Ken, Kbn, Mei, Calls, Prh, Hat;
    // The fKouNo whose lines Mei holds.
    int walkedKouNo_ = 0;
    bool ended_ = false;  // the walk ends (cancel, last page, a layout without rows)

private:
    // On to the next construction item the walk picks, its lines ranged;
    // false past the last. True at once while the cover page is to come.
    bool SelectNextKouji();
    void PrintItemPages(int y0);
};

}  // namespace nm
