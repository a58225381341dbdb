// The rows of the designer's print item pickers: the codes a report kind
// offers in a band, from the picker lists in their fixed order, each with
// its caption and a mark when the layout shown already uses it. A widget of
// the designer fills its grid from the rows (row number, caption, code,
// used mark in columns 0 to 3).
#pragma once

#include "layoutfile/printitems/print_item_table.h"

#include <QString>

#include <optional>
#include <vector>

namespace nm::printitems {

// Bands as the pickers number them.
enum PickerBand : int {
    AllBands = 0,
    PageHeaderBand = 1,
    DetailBand = 2,
    PageFooterBand = 3,
    ColumnHeaderBand = 4,
};

// The codes of a picker list in order; the header and cumulative lists
// depend on the report kind (1 to 7).
std::vector<int> PickerListCodes(PickerList list, int repKind);

// The lists a report kind offers in a band, in order; none for a kind
// outside 1 to 7 or a band outside 0 to 4.
std::vector<PickerList> PickerListsFor(int repKind, int band);

struct PickerRow {
    int number = 0;           // 1, 2, 3 ...
    QString caption;
    std::optional<int> code;  // none in the one empty row of a picker without codes
    bool used = false;
};

// A grid on one of the designer's band panels.
struct BandGrid {
    QString name;
    bool takeOff = false;          // a take-off grid rather than a detail grid
    std::vector<int> columnCodes;  // the print item code of each column, -1 for a caption column
};

// What the used marks read of the designer. The designer answers from its
// index of object names, so a long picker costs one look-up per row.
class DesignerObjects {
public:
    virtual ~DesignerObjects() = default;
    // The layout shown (1 to 7).
    virtual int CurPage() const = 0;
    // The main window holds a component of this name.
    virtual bool HasComponent(const QString& name) const = 0;
    // The grids on the band panels, the panels in order QRBand1 to QRBand4.
    virtual std::vector<BandGrid> BandGrids() const = 0;
};

// The rows of the picker of a report kind and band, marked by
// MarkUsedPrintItems; one empty row when the kind offers nothing there.
std::vector<PickerRow> FillPrintItemList(int repKind, int band, const DesignerObjects& designer);

// Marks the rows whose code the shown layout uses: every row of a code
// placed as print item "KPrt" + layout digit + code, and the first row of
// each code a column of one of the layout's detail grids prints.
void MarkUsedPrintItems(std::vector<PickerRow>& rows, const DesignerObjects& designer);

}  // namespace nm::printitems
