// The amount setting command of the estimate window (MnKinClick, "金額設定
// (&S)..."): the dialog TFrmKin on the window's estimate, scoped to the
// construction item shown (LKouNo; 0 or empty the whole estimate). OK runs
// as a bulk edit of the window (undo snapshot, one transaction, totals,
// backup copy); "新規見積書" opens the scaled trial copy as a new untitled
// estimate window.
#pragma once

#include "app/amounts/amount_setting.h"

namespace nm {

class TFrmMis;
class ToolHost;

// Runs the amount setting on the window's estimate and shows it again;
// the outcome of the run (nothing is marked changed unless it changed).
AmountOutcome ApplyAmountInWindow(ToolHost& w, const AmountRequest& request, AdjustmentLine& adjustment);

// Opens the trial copy as a new estimate window "無題" + n, without a path
// and marked changed. Answers the window, or nullptr when it did not open.
TFrmMis* OpenTrialAsNewEstimate();

void MnKinClick(ToolHost& w);

// Registers MnKinClick with the estimate windows' command register.
void registerAmountSettingCommand();

}  // namespace nm
