// GridLayoutHost: the estimate window's detail-grid layouts as its parts see
// them: the display pattern, the stored layouts of each pattern, the columns
// of a version 1 to 4 file and the titles that follow the settings. The
// estimate window implements it.
#pragma once

#include "editor/window/faces/estimate_host.h"
#include "editor/window/grid_layout.h"
#include "estimatefile/nm8/nm8_window.h"

#include <QStringList>
#include <vector>

namespace nm {

class GridLayoutHost : public virtual EstimateHost {
public:
    // The display pattern the grid shows (1 the normal columns, 2 the fixed
    // price columns).
    virtual int GetMeisaiPattern() const = 0;
    // Builds the grid's columns from the layout of `pattern`; false when the
    // grid stays as it was.
    virtual bool CreateMeiGrid(int pattern) = 0;
    virtual void LoadGridIniData(const QString& file, int pattern) = 0;
    virtual void SaveGridData(int pattern) = 0;
    virtual void GridDataToFileMod() = 0;
    virtual void SetTeikaGridHeader() = 0;
    // The price and cost column titles end in "（複合）" while MnFuk is ticked.
    virtual void SetFukuGridTitle() = 0;
    virtual bool CheckJyogaiHin(const QString& field) const = 0;
    // The grid's columns as layout rows (widths unscaled).
    virtual std::vector<GridLayoutRow> currentGridColumns() const = 0;
    // Removes the grid's columns of the given fields (names without case).
    virtual void removeGridColumns(const QStringList& fields) = 0;
    // The grid shows exactly the columns a file of versions 1 to 4 names, in
    // order (TFrmMis::setFileColumns).
    virtual void setFileColumns(const std::vector<nm8::GridColumnState>& columns, int screenDpi) = 0;
};

}  // namespace nm
