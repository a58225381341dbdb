// What the estimate window gives the purchase-order and material-summary
// export dialogs: its estimate, the material summary grid as it shows it,
// the construction item on show and the texts its cover shows.
#pragma once

#include "app/exchange/summary/summary_export.h"

namespace nm {

class SummaryGrid;
class TFrmDbm;

struct SummaryExportSource {
    TFrmDbm* dbm = nullptr;
    QString misNo;         // fMisNo, the window's name
    QString misNo2;        // fMisNo2 as the window's header holds it: the mail subject
    QString settingsPath;  // ExpHat30.dat in the program folder, ExpZai50.dat in the work folder
    const SummaryGrid* grid = nullptr;  // the page's grid, alive while the dialog is
    SummaryPageTexts page;               // LKouNo, LKouName, the grid's column widths
    ShownHeaderTexts shown;
};

}  // namespace nm
