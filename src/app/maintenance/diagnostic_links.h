// What the hidden diagnostic commands of the Tools menu need of the estimate
// window and of the material guide, which live on higher floors: each
// implements its interface, and the commands find the active estimate window
// among the main window's MDI children and the material guide through the
// pointer it registers while it exists.
#pragma once

#include <QStringList>
#include <vector>

namespace nm {

class EstimateDiagnostics {
public:
    virtual ~EstimateDiagnostics() = default;
    // Sets the widths of the given columns of the material summary grid StrGrd1 to 0.
    virtual void hideSummaryColumns(const std::vector<int>& columns) = 0;
    // Puts the header into edit state and appends the lines to the memo DBMemo1.
    virtual void appendHeaderMemoLines(const QStringList& lines) = 0;
    // The window's flag EditMeiFlg: the estimate was changed.
    virtual bool editMeiFlg() const = 0;
};

class MaterialGuideDiagnostics {
public:
    virtual ~MaterialGuideDiagnostics() = default;
    // DBText1 as wide and high as "99999" on its canvas, DBText2 8 pixels to its right.
    virtual void fitCodeLabels() = 0;
};

// The material guide registers itself while it exists (nullptr when it goes).
void setMaterialGuideDiagnostics(MaterialGuideDiagnostics* guide);
MaterialGuideDiagnostics* materialGuideDiagnostics();

// Columns of the material summary grid that "材料集計グリッド非表示" hides.
const std::vector<int>& hiddenSummaryColumns();

}  // namespace nm
