// The active estimate window as the guides' choices see it; see guide_target.h.
#pragma once

#include "shell/guides/guide_target.h"

namespace nm {

class TFrmMis;

// The target over an estimate window (owned by the window: made once and
// found again by name).
GuideTarget* guideTargetOf(TFrmMis& window);
// The active estimate window FrmMis as a target; nullptr when none is open.
GuideTarget* activeGuideTarget();

}  // namespace nm
