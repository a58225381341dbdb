// The cost breakdown document (原価明細書): the estimate's construction
// items one after the other, each from a new page, every detail line with
// its quantities, prices, cost, profit, labour rate, master prices and cost
// classes, and in the foot of every page the running totals of the
// construction item printed so far. Page numbers run on across the items.
// The walk is TItemReport's; only items with a line 1 are printed.
//
// Beside the walk's cursors the document reads a second cursor on the detail
// lines for the ranges of subtotal lines, and on demand the item classes
// (M9HIMST) and item kinds (M7HINCD).
#pragma once

#include "print/documents/item_report.h"

namespace nm {

class TFrmQr3 : public TItemReport {
public:
    TFrmQr3(TFrmDbm& dbm, const QString& misNo, QWidget* parent = nullptr);
    ~TFrmQr3() override;

    // Set before the run: the labour totals of construction-item lines: 0
    // without the composite-priced lines (fMasTan, fMasGen), 1 with them
    // (fMKake4, fMKake5).
    int BukakeSW = 0;

    // Running sums of the construction item, cleared with every item.
    double wgKin = 0, wgGen = 0, wgKin2 = 0, wgKake1 = 0, wgKake2 = 0, wgZat1 = 0, wgZat2 = 0;
    double wgZai1 = 0, wgZai2 = 0, wgRou1 = 0, wgRou2 = 0, wgKei1 = 0, wgKei2 = 0;
    double wgTa11 = 0, wgTa12 = 0, wgTa21 = 0, wgTa22 = 0, wgTa31 = 0, wgTa32 = 0, wgTa41 = 0, wgTa42 = 0;
    double wgTa1 = 0, wgTa2 = 0, wgMas1 = 0, wgMas2 = 0, wgMas3 = 0, wgMas4 = 0, wgTeiKin = 0;
    // Sums over the range of the current subtotal line.
    double wkKake1 = 0, wkKake2 = 0, wkZat1 = 0, wkZat2 = 0, wkMas1 = 0, wkMas2 = 0, wkMas3 = 0, wkMas4 = 0;

protected:
    int ItemLayout(int kouNo) override;
    void ClearItemState() override { ClearSums(); }
    bool NextSlot() override;
    // Item 0 continues on layout 2.
    void ItemPageFinished(int kouNo) override;
    // The cover page gets its ruled grids only.
    void FinishCoverPage() override;
    void PrintPageHead(int y) override;
    void PrintDetailBand(int y) override;
    void PrintFootBand(int y) override;
    // Fill the items of a row slot and of the foot (virtual so that a check
    // can read what a slot was given before it is drawn).
    virtual void SetDetailValues();
    virtual void SetFootValues();
    void SumSubtotalRange();

private:
    void ClearSums();
    QString AmountText(double value) const;
    // A field of the current line as a number (texts read as currency).
    double Num(const char* field);
    // HasuCalc of a product with the estimate's amount rounding, whole yen.
    double RoundedAmount(double value) const;
    QString KindText(int code);
    QString CompositeCode(int hinsyu);

    db::Table TblMei9, Hme, Hsy;
    int mKinha = 0;
    QString hikCD_;      // the current item master, fHikCD of the settings
};

}  // namespace nm
