// The open estimate windows: the active one and all of them in creation
// order. A part that works on windows it did not get as an argument (the
// file commands that open one beside another) reaches them here and sees
// each through hostOf (estimate_host.h).
#pragma once

#include <QString>
#include <vector>

namespace nm {

class TFrmMis;

// The active estimate window; nullptr when none is open.
extern TFrmMis* FrmMis;

// The estimate windows that exist, in creation order.
const std::vector<TFrmMis*>& estimateWindows();

// The name of a new window: "FrmMis" when free, else "FrmMis_" and the
// lowest free number from 1.
QString nextEstimateWindowName();

}  // namespace nm
