// The detail grid dialog's part in the link between a detail grid and its
// detail header grid: the header made or brought up to date from the
// detail grid's columns (header items by report kind, a column left empty
// where its item already stands on the layout), and a linked detail grid
// put in the order of its edited header.
#include "designer/dialogs/grids/detail_grid_dialog.h"

#include "designer/editing/designer_host.h"
#include "designer/files/surface_page.h"
#include "designer/page/page_model.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

namespace nm::designer {

bool TFrmIMGrd::HeaderItemShownElsewhere(const TNMMeisaiGridEx& header, int code) const {
    const QString digit = QString::number(form_.CurPage);
    QWidget* band = form_.Surface()->Band(kBandColumnHeader);
    for (QWidget* object : form_.Surface()->Objects().Objects()) {
        auto* other = dynamic_cast<TNMMeisaiGridEx*>(object);
        if (!other || other == &header || other->parentWidget() != band || other->objectName().mid(4, 1) != digit)
            continue;
        for (int i = 0; i < other->ColCount(); ++i)
            if (other->ColPrintNo(i) == code) return true;
    }
    return false;
}

void TFrmIMGrd::SetHeaderGrid(TNMMeisaiGridEx& grid) {
    DesignSurface& surface = *form_.Surface();
    auto* header = dynamic_cast<TNMMeisaiGridEx*>(surface.Objects().Find(grid.LinkObject));
    const bool created = !header;
    if (created) {
        // A link name that names no grid counts as no link.
        header = NewHeaderGrid(form_, grid, LinkOf(grid));
        if (!header) return;
    }
    header->SetColCount(int(order_.size()));
    const QString digit = grid.objectName().mid(4, 1);
    for (int r = 0; r < int(order_.size()); ++r) {
        const int b = order_[r];
        const TMeisaiColumn& link = cols_.LinkCols[b];
        if (link.MPrintNo != kDeletedSlot) {
            header->SetColFont(r, link.MFont);
            header->SetColAlign(r, link.MAlign);
            header->SetColLayout(r, link.MLayout);
            header->SetColKanma(r, link.MKanma);
            header->SetColYen(r, link.MYen);
            header->SetColWrap(r, link.MWrap);
            header->SetColSpace(r, link.MFontSpace);
            if (link.MPrintNo == kFixedText) header->SetColStrings(r, link.MCaption);
        }
        const TMeisaiColumn& detail = cols_.MeiCols[b];
        if (detail.MPrintNo < 0) {
            if (header->ColPrintNo(r) >= 0) {
                header->SetPrintNo(r, -1);
                header->SetColStrings(r, QString());
            }
            continue;
        }
        const int item = HeaderItemFor(form_.RepKind, detail.MPrintNo);
        if (item >= 0) header->SetPrintNo(r, int16_t(item));
        if (form_.RepKind == kCostBreakdown) header->SetColCode1(r, detail.MHsyCD);
        const int shown = header->ColPrintNo(r);
        if (shown < 0) continue;
        if (surface.Objects().Contains(QStringLiteral("KPrt") + digit + QString::number(shown)) ||
            HeaderItemShownElsewhere(*header, shown)) {
            header->SetPrintNo(r, -1);
            header->SetColStrings(r, QString());
            continue;
        }
        header->SetColStrings(r, SampleText(shown));
        if (created) header->SetColAlign(r, taCenter);
    }
}

void TFrmIMGrd::SortLinkGrid(TNMMeisaiGridEx& grid) {
    auto* linked = dynamic_cast<TNMMeisaiGridEx*>(form_.Surface()->Objects().Find(grid.LinkObject));
    if (!linked) return;
    bool same = true;
    for (int r = 0; r < int(order_.size()); ++r) same = same && order_[r] == r;
    if (same) return;
    std::vector<std::pair<TMeisaiColumn, QString>> columns;
    for (int slot : order_) columns.emplace_back(ColumnOf(*linked, slot), linked->ColString(slot));
    for (int r = 0; r < int(columns.size()) && r < linked->ColCount(); ++r)
        PutColumn(*linked, r, columns[r].first, columns[r].second);
}

}  // namespace nm::designer
