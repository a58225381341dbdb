// The material summary document (材料集計表): the rows of the summary grid
// of the estimate window's material summary page, page by page; every page
// is filled with empty rows to its row count and ends with the foot.
#pragma once

#include "app/summary/summary_grid.h"
#include "print/print_form.h"

namespace nm {

class TFrmQr2 : public TFrmQr0 {
public:
    explicit TFrmQr2(QWidget* parent = nullptr);

    // Set before the run: the summary as the page shows it (row 0 the
    // column titles) and the decimals of quantities and unit prices.
    const SummaryGrid* Grid = nullptr;
    int gSuSyo = 0, gTanSyo = 0;

    // The grid row of the next detail row.
    int StrCnt = 1;

    void PrintMyReport() override;

    virtual void PrintPageHead(int posY);
    void PrintDetailBand(int posY);
    void PrintFootBand(int posY);
    // The values of the row StrCnt (the purchase order adds its own).
    virtual void SetDetailValues();
    // The foot shows what the layout loading filled in.
    virtual void SetFootValues() {}

protected:
    // The head of a page of rows: layout 1 on the first page, 2 after it,
    // and the row height of its detail band.
    void PrintRowPageHead();
    // Where the rows of the page begin.
    int RowsTop() const;
    // Layout digit of the detail and foot bands on this page.
    int BandDigit(bool layout2HasBand) const { return MisPageNumber > 1 && layout2HasBand ? 2 : 1; }

private:
    void ClipFrom(int posY, int bottomPixels);
};

}  // namespace nm
