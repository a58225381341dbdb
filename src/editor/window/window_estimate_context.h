// The calculation context of an estimate window's estimate: the header values
// of the estimate it shows and the program settings. Every editor command
// that runs a line or item calculation takes its context from here.
#pragma once

#include "app/calc/estimate_context.h"

namespace nm {

class EstimateHost;

// The header values of the window's estimate (none when its header table is
// empty) and the program settings of the main window.
EstimateContext estimateContextOf(EstimateHost& w);

}  // namespace nm
