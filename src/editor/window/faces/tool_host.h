// ToolHost: what the editing tools and the price, range, summary and amount
// commands see of the estimate window: the detail lines with their page and
// tree, and the material summary page. The estimate window implements it.
#pragma once

#include "editor/window/faces/line_host.h"

namespace nm {

class MaterialSummaryPage;

class ToolHost : public virtual LineHost {
public:
    MaterialSummaryPage* SummaryPage = nullptr;  // the page Tbs4
};

}  // namespace nm
