// Placing a new estimate window in the main window: what creating a new
// estimate and opening an estimate file both do before they fill it.
#pragma once

namespace nm {

class MainWindowPort;
class TFrmMis;

// A maximised window gives way (the windows are cascaded), the memo tab
// titles of the main window are cleared, and a new estimate window is added
// to the main window's MDI area, deleted when it closes and running
// FormActivate when it is activated. The window becomes FrmMis.
TFrmMis* placeNewEstimateWindow(MainWindowPort& main);

}  // namespace nm
