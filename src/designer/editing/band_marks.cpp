// The band marks of the ruler strip: S, D, F and E dragged to change the
// heights of the bands of the layout shown.
#include "designer/editing/designer_host.h"
#include "designer/editing/edit_overlay.h"
#include "designer/editing/surface_editor.h"
#include "designer/surface/design_surface.h"
#include "layoutobjects/screen_units.h"

#include <algorithm>

namespace nm::designer {

namespace {

// The least distance, in pixels, that the F mark keeps below the D mark, or below the strip's top
// when D is hidden.
constexpr int kMarkGap = 8;

QString MmText(int pixels, int ppi) { return QString::number(double(PixelsToMm(pixels, ppi)), 'f', 1); }

}  // namespace

// Gives the mark widget a drag state moves, or nullptr for any other state, so StartMarkDrag may
// pass only the four drag states.
QWidget* SurfaceEditor::MarkOfState(int state) const {
    const DesignSurface* s = form_.Surface();
    switch (state) {
    case kDraggingS: return s->SMark;
    case kDraggingD: return s->DMark;
    case kDraggingF: return s->FMark;
    case kDraggingE: return s->EMark;
    default: return nullptr;
    }
}

// Gives the highest top a dragged mark may take: D stops at S (or at 0 with S hidden), F at D plus
// kMarkGap, and E at F; S may go up to 0.
int SurfaceEditor::MarkLimit(int state) const {
    const DesignSurface* s = form_.Surface();
    switch (state) {
    case kDraggingD: return s->SMark->isVisibleTo(s->Panel3) ? s->SMark->y() : 0;
    case kDraggingF: return s->DMark->isVisibleTo(s->Panel3) ? s->DMark->y() + kMarkGap : kMarkGap;
    case kDraggingE: return s->FMark->y();
    default: return 0;
    }
}

void SurfaceEditor::StartMarkDrag() {
    ResetObj();
    // The selection goes first. Marks are tried in the order S, D, F, E, and the first visible one
    // under the press wins; with none hit, EditState stays idle as MousePress left it.
    for (int state : {kDraggingS, kDraggingD, kDraggingF, kDraggingE}) {
        QWidget* mark = MarkOfState(state);
        if (!mark->isVisibleTo(form_.Surface()->Panel3) || !mark->geometry().contains(DownPos)) continue;
        markRect_ = FocusRect = mark->geometry();
        focusShown_ = true;
        form_.EditState = state;
        break;
    }
    Repaint();
}

void SurfaceEditor::TrackMark() {
    // Only the vertical pointer travel moves the mark, and only its upward travel is limited.
    QRect r = markRect_.translated(0, CurPos.y() - DownPos.y());
    const int limit = MarkLimit(form_.EditState);
    if (r.y() < limit) r.moveTop(limit);
    FocusRect = r;
    focusShown_ = true;
}

void SurfaceEditor::EndMarkDrag() {
    const int state = form_.EditState;
    form_.Tag = 1;
    focusShown_ = false;
    form_.EditState = kIdle;
    // A click without movement changes no height.
    if (CurPos == DownPos) return;
    const int dy = CurPos.y() - DownPos.y();
    DesignSurface* s = form_.Surface();
    const int ppi = s->PixelsPerInch();
    // The settings row of the page shown; its cells take millimetres with one decimal, as MmText
    // writes them.
    KouRow& row = form_.Page.KouGrd1[form_.CurPage - 1];
    const bool columnShown = s->SMark->isVisibleTo(s->Panel3);
    const bool detailShown = s->DMark->isVisibleTo(s->Panel3);
    const bool rowsPerPage = form_.RepKind == kEstimate || form_.RepKind == kPurchaseOrder;
    // No height goes below 0: the stored heights have no sign.
    auto grown = [](int height, int by) { return std::max(0, height + by); };
    auto setHeader = [&](int px) { row[kKouHead] = MmText(px, ppi); };
    switch (state) {
    case kDraggingD:
        if (columnShown)
            row[kKouColumnHead] = MmText(grown(s->Band(4)->height(), dy), ppi);
        else
            setHeader(grown(s->Band(1)->height(), dy));
        break;
    case kDraggingF:
        if (!detailShown) {
            setHeader(grown(s->Band(1)->height(), dy));
        } else if (rowsPerPage) {
            const int rows = row[kKouRows].toInt();
            // Per-row height: with Band(2) 200 px high, dragged down 40 px with 10 rows, each row
            // gets 24 px. A rows cell of 0 or not a number leaves the Detail cell as it was.
            if (rows > 0) row[kKouDetail] = MmText(std::max(0, (dy + s->Band(2)->height()) / rows), ppi);
        } else {
            row[kKouDetail] = MmText(grown(s->Band(2)->height(), dy), ppi);
        }
        break;
    case kDraggingE:
        // The footer is the distance from the F mark down to the clamped top of the dragged E
        // mark, which TrackMark keeps at or below F.
        row[kKouFoot] = MmText(std::max(0, FocusRect.y() - s->FMark->y()), ppi);
        break;
    case kDraggingS:
        setHeader(grown(s->Band(1)->height(), dy));
        break;
    default:
        return;
    }
    // The 0.1 mm fields follow the cells; the bands and marks are stacked
    // again and the grids of the Column Header and the Detail band refitted.
    form_.LayOutBands();
    form_.SavePageData();
    Repaint();
}

}  // namespace nm::designer
