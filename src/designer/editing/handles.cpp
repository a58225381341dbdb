/*
 * Places the eight resize handles of a selected object, decides which of them show, react to a
 * press or change the pointer, and picks the resize mode a grid has in its band. EditOverlay uses
 * HandleShown to paint. SurfaceEditor uses HandlePressable to start a resize, HandleCursor while
 * hovering, and ResizeModeOf when a single object is selected.
 */
#include "designer/editing/handles.h"

#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

namespace nm::designer {

QRect GetHandleRect(int handle, const QRect& b) {
    const int l = b.x(), t = b.y(), w = b.width(), h = b.height();
    // Each 5-pixel handle is centred on an edge pixel: for bounds at x 0 and width 100 the columns
    // start at -2, 48 and 97, centring on 0, 50 and 99.
    const int xs[3] = {l - 2, l + w / 2 - 2, l + w - 3};
    const int ys[3] = {t - 2, t + h / 2 - 2, t + h - 3};
    // Handles 0-2 along the top, 3 and 4 in the middle, 5-7 along the bottom.
    static const int column[8] = {0, 1, 2, 0, 2, 0, 1, 2};
    static const int row[8] = {0, 0, 0, 1, 1, 2, 2, 2};
    return {xs[column[handle]], ys[row[handle]], kHandleSize, kHandleSize};
}

bool HandleShown(int handle, int mode) {
    switch (mode) {
    case kResizeSpansBand: return handle == 3 || handle == 4;
    case kResizeOnBottom: return handle <= 4;
    case kResizeOnTop: return handle >= 3;
    default: return true;
    }
}

// Unlike HandleShown, kResizeOnTop leaves every handle pressable here.
bool HandlePressable(int handle, int mode) {
    if (mode == kResizeSpansBand) return handle == 3 || handle == 4;
    if (mode == kResizeOnBottom) return handle <= 4;
    return true;
}

bool HandleCursor(int handle, int mode, Qt::CursorShape* shape) {
    // False leaves *shape untouched: the top handles in kResizeSpansBand, and the bottom handles
    // in kResizeSpansBand and kResizeOnBottom.
    if (handle <= 2 && mode == kResizeSpansBand) return false;
    if (handle >= 5 && mode != kResizeFree && mode != kResizeOnTop) return false;
    static const Qt::CursorShape shapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeHorCursor,   Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeVerCursor,   Qt::SizeFDiagCursor};
    *shape = shapes[handle];
    return true;
}

int ResizeModeOf(const QWidget* object, int band) {
    constexpr int kPageHeader = 1, kDetail = 2, kPageFooter = 3;
    // Line grids span only the Detail band; a detail or take-off grid with a link number sits on
    // the Page Header's bottom.
    if (dynamic_cast<const TNMLineGridEx*>(object)) return band == kDetail ? kResizeSpansBand : kResizeFree;
    if (auto* grid = dynamic_cast<const TNMMeisaiGridEx*>(object)) {
        if (band == kPageHeader) return grid->LinkNo != 0 ? kResizeOnBottom : kResizeFree;
        return band == kPageFooter ? kResizeOnTop : kResizeSpansBand;
    }
    if (auto* grid = dynamic_cast<const TNMHiroiGrid*>(object)) {
        if (band == kPageHeader) return grid->LinkNo != 0 ? kResizeOnBottom : kResizeFree;
        return kResizeSpansBand;
    }
    return kResizeFree;
}

}  // namespace nm::designer
