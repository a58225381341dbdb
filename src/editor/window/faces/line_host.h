// LineHost: what the detail-line entry, the line commands and the tools on
// lines see of the estimate window: its detail page, and its cover sheet
// for the memo and the edits that the edit menu's commands also act on.
// The estimate window implements it.
#pragma once

#include "editor/window/faces/cover_host.h"
#include "editor/window/faces/detail_host.h"

namespace nm {

class LineHost : public virtual DetailHost, public virtual CoverHost {};

}  // namespace nm
