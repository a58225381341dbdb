// The grid links of the main window: a detail grid or a take-off grid in
// the Detail band and its header grid follow each other when either is
// moved, resized or has a column line dragged, and a deletion settles the
// partner of a linked grid.
#include "designer/editing/object_creation.h"
#include "designer/editing/surface_editor.h"
#include "designer/files/surface_page.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "designer/window/main_window.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/screen_units.h"
#include "platform/messages.h"

#include <algorithm>
#include <cmath>

namespace nm::designer {

// Each object added to the surface passes through here, so a column-line drag on a detail grid
// reaches LineMove and one on a take-off grid reaches HiroiLineMove.
void TForm1::WireGrid(QWidget* object) {
    if (auto* grid = dynamic_cast<TNMMeisaiGridEx*>(object))
        grid->OnLineMove = [this](QObject* sender, int y) { LineMove(sender, y); };
    else if (auto* takeOff = dynamic_cast<TNMHiroiGrid*>(object))
        takeOff->OnLineMove = [this](QObject* sender, int y) { HiroiLineMove(sender, y); };
}

// Creates the header grid for the detail grid named OyaName and returns its link number. The
// header goes to the column header band when that band is visible to QR1, and to the page header
// otherwise; CurBand is switched for the creation and left at the Detail band.
uint16_t TForm1::CrtNewLink(const QString& OyaName, const QString& /*ObjStr*/) {
    uint16_t number = 1;
    // The number is 1 unless another detail grid already holds link 1. For example, one other grid
    // at LinkNo 1 makes this one 2.
    for (QWidget* object : surface_->Objects().Objects())
        if (auto* grid = dynamic_cast<TNMMeisaiGridEx*>(object); grid && grid->objectName() != OyaName && grid->LinkNo == 1)
            number = 2;
    const int band = surface_->Band(kBandColumnHeader)->isVisibleTo(surface_->QR1) ? kBandColumnHeader : kBandPageHeader;
    editor_->CurBand = band;
    auto* header = static_cast<TNMMeisaiGridEx*>(CreateDetailGrid(*this, *editor_, band));
    header->LinkObject = OyaName;
    header->LinkNo = number;
    editor_->CurBand = kBandDetail;
    return number;
}

void TForm1::ObjectToPrintTable(QWidget* tObj, bool BoolLeft, bool BoolTop, bool BoolWidth, bool BoolHeight) {
    // The size is recorded for Undo only when nothing is selected or tObj is the first selected
    // object, then the chosen edges are written to the printed units.
    if (SelObjs.empty() || SelObjs.front() == tObj) SetUndoSize(0, tObj);
    PutDSizeToLSize(tObj, surface_->PixelsPerInch(), {BoolLeft, BoolTop, BoolWidth, BoolHeight});
}

// A take-off partner goes through DrawHParentGrid. A detail partner takes the grid's left and
// width and its column widths, keeping its own top and height.
void TForm1::DrawChildGrid(QWidget* myGrid) {
    auto* grid = dynamic_cast<TNMMeisaiGridEx*>(myGrid);
    if (!grid) return;
    QWidget* partner = surface_->Objects().Find(grid->LinkObject);
    if (dynamic_cast<TNMHiroiGrid*>(partner)) {
        DrawHParentGrid(grid);
        return;
    }
    auto* child = dynamic_cast<TNMMeisaiGridEx*>(partner);
    if (!child) return;
    child->setGeometry(grid->x(), child->y(), grid->width(), child->height());
    const int band = BandOf(*surface_, child);
    // A header in either header band has a single row, and in the page header it sits on the
    // bottom of its band.
    if (band == kBandPageHeader || band == kBandColumnHeader) child->SetRowCount(1);
    if (band == kBandPageHeader) child->move(child->x(), child->parentWidget()->height() - child->height());
    for (int i = 0; i < grid->ColCount() && i < child->ColCount(); ++i) child->SetColWidth(i, grid->ColWidth(i));
    ObjectToPrintTable(child);
}

// A take-off grid drives its header only from the Detail band.
void TForm1::LinkedGridFollows(QWidget* object) {
    if (auto* grid = dynamic_cast<TNMMeisaiGridEx*>(object); grid && grid->LinkNo != 0)
        DrawChildGrid(grid);
    else if (auto* takeOff = dynamic_cast<TNMHiroiGrid*>(object);
             takeOff && takeOff->LinkNo != 0 && BandOf(*surface_, takeOff) == kBandDetail)
        DrawHChildGrid(takeOff);
}

// The take-off grid takes the header's left and width and recomputes its columns from that width.
// It then pushes its column pairs back into the header, so both grids end with the same columns.
void TForm1::DrawHParentGrid(QWidget* myGrid) {
    auto* header = dynamic_cast<TNMMeisaiGridEx*>(myGrid);
    auto* takeOff = header ? dynamic_cast<TNMHiroiGrid*>(surface_->Objects().Find(header->LinkObject)) : nullptr;
    if (!takeOff) return;
    takeOff->setGeometry(header->x(), takeOff->y(), header->width(), takeOff->height());
    takeOff->SetColWidthFromWidth();
    ObjectToPrintTable(takeOff);
    DrawHChildGrid(takeOff);
}

void TForm1::DrawHChildGrid(QWidget* myGrid) {
    auto* takeOff = dynamic_cast<TNMHiroiGrid*>(myGrid);
    auto* header = takeOff ? dynamic_cast<TNMMeisaiGridEx*>(surface_->Objects().Find(takeOff->LinkObject)) : nullptr;
    if (!header) return;
    header->setGeometry(takeOff->x(), header->y(), takeOff->width(), header->height());
    // Each header column spans two take-off columns. For example, take-off widths 10, 15, 20 and 5
    // give header widths 25 and 25.
    for (int i = 0; i < takeOff->HColCount() && i < header->ColCount(); ++i)
        header->SetColWidth(i, double(takeOff->ColWidth(2 * i) + takeOff->ColWidth(2 * i + 1)));
    ObjectToPrintTable(header);
}

// Undo holds one fresh record here. A detail partner copies the widths of column Y and, unless Y
// is its last column, of Y + 1. A take-off partner gets column 1 as the grid's column Y less its
// own column 0.
void TForm1::LineMove(QObject* Sender, int Y) {
    auto* grid = dynamic_cast<TNMMeisaiGridEx*>(Sender);
    if (!grid) return;
    UndoObjs.assign(1, TUndoObj{});
    ObjectToPrintTable(grid);
    QWidget* partner = surface_->Objects().Find(grid->LinkObject);
    if (auto* child = dynamic_cast<TNMMeisaiGridEx*>(partner)) {
        child->SetColWidth(Y, grid->ColWidth(Y));
        ObjectToPrintTable(child);
        if (Y != child->ColCount() - 1) child->SetColWidth(Y + 1, grid->ColWidth(Y + 1));
        child->update();
    } else if (auto* takeOff = dynamic_cast<TNMHiroiGrid*>(partner)) {
        // Four decimals, and never narrower than 8 pixels.
        const long double width = std::round((grid->ColWidth(Y) - double(takeOff->ColWidth(0))) * 10000.0) / 10000.0;
        // For example, a grid column of 25 and a take-off column 0 of 10 give 15, unless 15 is
        // below 8 pixels in millimetres.
        takeOff->SetColWidth(1, std::max<long double>(width, PixelsToMm(8)));
        ObjectToPrintTable(takeOff);
        takeOff->update();
        DrawHChildGrid(takeOff);
    }
}

void TForm1::HiroiLineMove(QObject* Sender, int /*Y*/) {
    auto* takeOff = dynamic_cast<TNMHiroiGrid*>(Sender);
    if (!takeOff) return;
    ObjectToPrintTable(takeOff);
    QWidget* header = surface_->Objects().Find(takeOff->LinkObject);
    // The header follows only when it sits outside the Detail band.
    if (header && BandOf(*surface_, header) != kBandDetail) DrawHChildGrid(takeOff);
}

// Runs for each deleted detail grid that has a link. When the user answers No, the partner keeps
// existing but loses its link; the question's wording depends on whether the grid is in the Detail
// band and whether the partner's name starts with 'M'.
void TForm1::ReleaseGridLink(QWidget* object, const std::vector<QWidget*>& deleting) {
    auto* grid = dynamic_cast<TNMMeisaiGridEx*>(object);
    if (!grid || grid->LinkNo == 0) return;
    QWidget* partner = surface_->Objects().Find(grid->LinkObject);
    if (!partner) return;
    // Both of the pair are being deleted: each is freed once, in its turn.
    if (std::find(deleting.begin(), deleting.end(), partner) != deleting.end()) return;
    const QString word =
        partner->objectName().startsWith(QLatin1Char('M')) ? QStringLiteral("明細") : QStringLiteral("拾い出し");
    messages().beep();
    const QString question =
        BandOf(*surface_, grid) == kBandDetail
            ? QStringLiteral("この明細グリッドは明細ヘッダーグリッドをもっています。明細ヘッダーグリッドも削除しますか？")
            : QStringLiteral("この") + word + QStringLiteral("ヘッダーグリッドを削除します。リンク元の") + word +
                  QStringLiteral("グリッドも削除しますか？");
    if (showMessage(question, MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes) {
        // The partner is not in the selection, so deleting it here cannot touch the deletion
        // loop's own objects.
        delete partner;
    } else if (auto* detail = dynamic_cast<TNMMeisaiGridEx*>(partner)) {
        detail->LinkNo = 0;
        detail->LinkObject.clear();
    } else if (auto* takeOff = dynamic_cast<TNMHiroiGrid*>(partner)) {
        takeOff->LinkNo = 0;
        takeOff->LinkObject.clear();
    }
}

void TForm1::ReleaseHiroiLink(QWidget* object) {
    auto* takeOff = dynamic_cast<TNMHiroiGrid*>(object);
    if (!takeOff) return;
    // When Find gives null, the delete does nothing.
    delete surface_->Objects().Find(takeOff->LinkObject);
}

}  // namespace nm::designer
