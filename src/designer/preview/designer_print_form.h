// The designer's print form: the layout being edited as printed pages,
// before any estimate exists. It reads the layout with the print engine's
// reader in its designer mode (every print item shows its sample text) and
// draws with the print engine's band drawing, one page for each page layout
// in use, layouts 1 to 7 in order:
//
// - layout 1 always, a cover page (page head, column head and the grids of
//   the detail area, no rows, no foot) when it has no detail rows;
// - layouts 2 to 7 when they have objects of their own in some band; a
//   band without objects of its own is taken from layout 2 (layout 2's
//   from layout 1), with the page's own rows per page.
//
// The page number shown is the layout's number. Pages go to the page file
// and the preview, or to the printer (the built-in PDF printer where none
// is installed), on the layout's own paper.
#pragma once

#include "print/print_form.h"

namespace nm::designer {

class TFrmQr2 : public TFrmQr0 {
public:
    explicit TFrmQr2(QWidget* parent = nullptr);

    // Renders every page, then shows the preview or ends the print job.
    // Afterwards Tag is kRunPrintAgain when the preview's print button was
    // pressed.
    void PrintMyReport() override;

    // The layouts that get a page, in order.
    std::vector<int> PageLayouts() const;

private:
    void SetPageNumbers();
    void PrintPageHead(int posY);
    void PrintDetailBand(int posY);
    void PrintFootBand(int posY);
    // The clip rectangle of a band part: from `leftShift` (0.1 mm) left of
    // the left margin to the page's right edge, from `top` to `bottom`
    // (0.1 mm on the paper) and `extra` device pixels.
    void ClipPart(int leftShift, long double top, long double bottom, int extra = 0);
};

}  // namespace nm::designer
