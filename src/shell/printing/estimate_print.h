// The estimate window's print command "印刷(&P)..." (PrintSetup1Click): after
// the totals check it shows the print dialog on the window's estimate and,
// when the dialog asked for it, the print-overflow editor once it closed.
#pragma once

#include <QChar>

namespace nm {

class TFrmMis;

// Shows the print dialog on the window's estimate (the material summary
// when its page is shown, or the report kind `kind` asks for: '3' the cost
// breakdown, '5' the purchase order of the summary page's destination),
// after the totals check when `checkTotals`; false when that check refused it.
bool OpenPrintDialog(TFrmMis& window, bool checkTotals = true, QChar kind = QChar());

// Registers "PrintSetup1Click" and "Print1Click" ("プリンタ設定(&U)...", the
// print dialog's printer set-up) with the estimate windows' commands.
void registerEstimatePrintCommand();

}  // namespace nm
