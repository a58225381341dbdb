// The purchase order document (発注書): for one order destination, the
// material rows of the material summary as the summary page shows them
// for that destination, numbered across the pages, with the destination
// in the head and the running totals of the order in every foot; the last
// page is filled with empty rows down to its foot.
//
// Kind heading rows of the summary (no quantity and no price) set the kind
// printed beside the following rows; they and rows without a code (the
// totals) take no row. Rows print no picture: a summary row stands for
// many detail lines. The foot texts of the estimate document (032 to 034,
// 141) have no meaning on an order and stay blank.
#pragma once

#include "print/documents/material_summary_report.h"

namespace nm {

class TFrmDbm;

class TFrmQr6 : public TFrmQr2 {
public:
    explicit TFrmQr6(TFrmDbm& dbm, QWidget* parent = nullptr);

    // Set before the run: the destination as the summary page's box shows
    // it, its code, a blank and its name.
    QString HatText;

    int GyoNo = 1;      // number of the next printed row
    int PrtHinsyu = 0;  // kind of the last kind heading row
    // Running sums of the printed rows (fixed point, x 10000): amount, cost
    // amount and man-hours.
    int64_t wRuiKin = 0, wRuiGen = 0, wRuiKou = 0;

    void PrintMyReport() override;

    void PrintPageHead(int posY) override;
    void SetDetailValues() override;
    void SetFootValues() override;

private:
    // A row of the grid that is printed: neither a kind heading nor without code.
    bool IsMaterialRow(int row) const;
    // A material row from the row `StrCnt` stands on to the grid's end.
    bool MaterialRowsFollow() const;
    // Passes over a row that takes no slot; a kind heading sets PrtHinsyu.
    void PassRow(int row);

    TFrmDbm& dbm_;
    // The destination found in M6HAT.db: its code and name.
    bool hatFound_ = false;
    QString hatCode_, hatName_;
};

}  // namespace nm
