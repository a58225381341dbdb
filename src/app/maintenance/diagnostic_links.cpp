// The material guide's registration for the diagnostic commands.
#include "app/maintenance/diagnostic_links.h"

namespace nm {

namespace {
MaterialGuideDiagnostics* gMaterialGuide = nullptr;
}

void setMaterialGuideDiagnostics(MaterialGuideDiagnostics* guide) { gMaterialGuide = guide; }

MaterialGuideDiagnostics* materialGuideDiagnostics() { return gMaterialGuide; }

const std::vector<int>& hiddenSummaryColumns() {
    static const std::vector<int> columns = {4, 9, 10, 11, 14, 15, 16, 17};
    return columns;
}

}  // namespace nm
