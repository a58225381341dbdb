// The state machine of the surface editor: presses, moves and releases of
// the left button, the arrow keys, selection, moving and resizing.
#include "designer/editing/surface_editor.h"

#include "common/format_float.h"
#include "designer/editing/designer_host.h"
#include "designer/editing/edit_overlay.h"
#include "designer/editing/handles.h"
#include "designer/editing/object_creation.h"
#include "designer/editing/snap_grid.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "designer/surface/object_index.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace nm::designer {

namespace {

// Also the least width and height a resize leaves, and the least part of an object an arrow key
// keeps in its band.
constexpr int kMinimum = 8;  // pixels of an object that stay inside its band

QString Millimetres(int pixels, int ppi) { return FormatFloat(QStringLiteral("####0.#"), PixelsToMm(pixels, ppi)); }

// SpBtn7 is the select tool; with it up, a press on a band starts a creation.
bool IsSelectTool(const DesignerHost& form) { return form.Action(QStringLiteral("SpBtn7"))->isChecked(); }

// A grid offering its column line shows the split pointer.
bool ShowsColumnLine(const QWidget* control) {
    return control->testAttribute(Qt::WA_SetCursor) && control->cursor().shape() != Qt::ArrowCursor;
}

}  // namespace

// The overlays are children of the ruler strip and the four bands, so Qt deletes them with those
// widgets; the editor itself is a child of the host window.
SurfaceEditor::SurfaceEditor(DesignerHost& form) : QObject(form.HostWidget()), form_(form) {
    DesignSurface* surface = form_.Surface();
    overlays_[0] = new EditOverlay(surface->Panel3, *this, 0);
    for (int band = 1; band <= 4; ++band) overlays_[band] = new EditOverlay(surface->Band(band), *this, band);
}

SurfaceEditor::~SurfaceEditor() { Remove(); }

// Installs an application-wide filter, so every widget's event is seen before the widget handles
// it; a second Install does nothing.
void SurfaceEditor::Install() {
    if (installed_) return;
    qApp->installEventFilter(this);
    installed_ = true;
}

void SurfaceEditor::Remove() {
    if (!installed_) return;
    qApp->removeEventFilter(this);
    installed_ = false;
}

// Gives 0 for any widget that is not one of the four bands, such as the ruler strip or nullptr.
int SurfaceEditor::BandNumber(const QWidget* widget) const {
    for (int band = 1; band <= 4; ++band)
        if (form_.Surface()->Band(band) == widget) return band;
    return 0;
}

QWidget* SurfaceEditor::BandWidget(int band) const {
    return band >= 1 && band <= 4 ? form_.Surface()->Band(band) : nullptr;
}

QPoint SurfaceEditor::ToBand(const QPoint& global) const {
    QWidget* band = BandWidget(CurBand);
    return band ? band->mapFromGlobal(global) : global;
}

QPoint SurfaceEditor::ToStrip(const QPoint& global) const { return form_.Surface()->Panel3->mapFromGlobal(global); }

int SurfaceEditor::SelectedCount() const {
    return int(std::count_if(form_.SelObjs.begin(), form_.SelObjs.end(), [](const auto& o) { return !o.isNull(); }));
}

QWidget* SurfaceEditor::First() const { return form_.SelObjs.empty() ? nullptr : form_.SelObjs.front().data(); }

// True while the drop-down list of Combo1 or Combo2 is shown; presses and releases then belong to
// that list.
bool SurfaceEditor::FontListOpen() const {
    for (const char* name : {"Combo1", "Combo2"}) {
        auto* box = form_.HostWidget()->findChild<QComboBox*>(QLatin1String(name));
        if (box && box->view() && box->view()->isVisible()) return true;
    }
    return false;
}

void SurfaceEditor::Repaint() {
    for (EditOverlay* overlay : overlays_) overlay->Refresh();
}

bool SurfaceEditor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Before a shortcut is matched, the Edit menu's states are brought up
    // to date, so Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z act on what is there.
    if (type == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == form_.HostWidget()) {
        // Returning false lets the shortcut go on to its action.
        form_.Edit1Click();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress)
        return false;
    // The first delivery of an event from the window system is the one
    // that counts; its copies for the parent widgets are not.
    if (!watched->isWidgetType() || !event->spontaneous()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only events of the host window count, and only while it is active, so dialogs and other
    // windows are left alone.
    if (widget->window() != form_.HostWidget() || !form_.HostWidget()->isActiveWindow()) return false;

    // KeyDown's result decides whether the key is eaten or goes on to the focused widget.
    if (type == QEvent::KeyPress) return KeyDown(static_cast<QKeyEvent*>(event)->key());
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    // Mouse events are watched, not eaten, so the grids still get them to drag their column lines.
    switch (type) {
    case QEvent::MouseMove:
        MouseMove(global, mouse->buttons(), mouse->modifiers());
        break;
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) MousePress(global, mouse->buttons(), mouse->modifiers());
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton) MouseRelease(global);
        break;
    case QEvent::MouseButtonDblClick: {
        // A double click on the page opens the selected object's dialog.
        if (mouse->button() != Qt::LeftButton || FontListOpen()) break;
        QWidget* viewport = form_.Surface()->viewport();
        if (!viewport->rect().contains(viewport->mapFromGlobal(global))) break;
        form_.ShowObjectInfo();
        // The double click is eaten, so the widget under it does nothing of its own.
        return true;
    }
    default:
        break;
    }
    return false;
}

void SurfaceEditor::MousePress(const QPoint& global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    form_.EditState = kIdle;
    // A Shift click counts only with Shift alone (the keypad flag aside) and the left button
    // alone.
    ShiftSel = (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier && buttons == Qt::LeftButton;
    if (FontListOpen()) return;
    QWidget* viewport = form_.Surface()->viewport();
    // Presses outside the viewport change nothing.
    if (!viewport->rect().contains(viewport->mapFromGlobal(global))) return;
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    CurBand = 0;
    DesignSurface* surface = form_.Surface();
    // The ruler strip is tested before the bands; there DownPos is in strip coordinates.
    if (surface->Panel3->rect().contains(ToStrip(global))) {
        DownPos = ToStrip(global);
        StartMarkDrag();
        return;
    }
    int found = 0;
    // Every visible band that contains the point is tried, and the last one found wins.
    for (int band : {1, 2, 3, 4}) {
        QWidget* panel = surface->Band(band);
        const QPoint p = panel->mapFromGlobal(global);
        if (!panel->isVisible() || !panel->rect().contains(p)) continue;
        // With a creation tool other than the line and detail grid tools, the Detail band only
        // takes presses above its first row: a Detail cell of "12.5" at 96 pixels per inch allows
        // about the top 47 pixels.
        if (band == 2 && !IsSelectTool(form_) && !CreatesSpanningGrid(form_) &&
            p.y() > MmToPixels(surface->PixelsPerInch(),
                               TenthsTruncated(form_.Page.KouGrd1[form_.CurPage - 1][kKouDetail]) / 10.0L))
            continue;
        found = band;
    }
    if (!found) return;
    form_.UndoKind = 0;
    CurBand = found;
    DownPos = ToBand(global);
    CurPos = DownPos;
    form_.EditState = kPressedOnBand;
    if (IsSelectTool(form_)) {
        SelectAtPoint();
    } else {
        // A creation tool: no rectangle is drawn yet.
        StartRect = QRect();
        focusShown_ = false;
    }
    Repaint();
}

void SurfaceEditor::MouseMove(const QPoint& global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // During a mark drag, positions are taken in the strip; otherwise they are taken in the band
    // pressed.
    CurPos = form_.EditState >= kDraggingD && form_.EditState <= kDraggingS ? ToStrip(global) : ToBand(global);
    ShowMousePos(global);
    UpdateSizeCursor();
    // Drags need the left button alone and no modifier; the status bar and the pointer are updated
    // on every move before this check.
    if (buttons != Qt::LeftButton || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return;
    const int state = form_.EditState;
    if (state == kIdle) return;
    if (state >= kDraggingD && state <= kDraggingS)
        TrackMark();
    else if (state == kPressedOnBand)
        TrackRubberBand();
    else if (state >= 1 && state <= 8)
        TrackResize();
    else
        TrackMove();
    Repaint();
}

void SurfaceEditor::MouseRelease(const QPoint& global) {
    if (FontListOpen()) return;
    CurPos = form_.EditState >= kDraggingD && form_.EditState <= kDraggingS ? ToStrip(global) : ToBand(global);
    const int state = form_.EditState;
    if (state == kIdle) {
        if (SelectedCount() > 0) form_.EditState = kSelected;
    } else if (state >= kDraggingD && state <= kDraggingS) {
        EndMarkDrag();
    } else if (state == kPressedOnBand) {
        if (IsSelectTool(form_)) {
            SelectInRect();
        } else {
            // The drawn rectangle goes; the new object shows its handles.
            focusShown_ = false;
            CreateToolObject(form_, *this);
        }
    } else if (state >= 1 && state <= kSelected) {
        // After a Shift click among several objects the focus rectangle stays, showing the bounds
        // of the group.
        if (SelectedCount() == 1 || !ShiftSel) focusShown_ = false;
        DisplayObj();
    } else if (state == kMoving) {
        focusShown_ = false;
        DisplayObj();
    }
    Repaint();
}

QWidget* SurfaceEditor::ObjectAt(int band, const QPoint& point) const {
    // Children are walked from the last back, so the topmost wins; overlays are skipped by their
    // mouse transparency.
    const QObjectList& children = BandWidget(band)->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->isWidgetType()) continue;
        auto* child = static_cast<QWidget*>(*it);
        if (child->isHidden() || !child->isEnabled() || child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        if (!child->geometry().contains(point)) continue;
        // The topmost widget under the point decides: if it is not a layout object, nothing is
        // found, even when a layout object lies below it.
        return IsLayoutObjectName(child->objectName()) ? child : nullptr;
    }
    return nullptr;
}

void SurfaceEditor::AppendToSelection(QWidget* object) {
    auto& sel = form_.SelObjs;
    // Duplicates are ignored, and a place freed by a deleted object is filled before the list
    // grows.
    if (std::find(sel.begin(), sel.end(), object) != sel.end()) return;
    auto empty = std::find_if(sel.begin(), sel.end(), [](const auto& o) { return o.isNull(); });
    if (empty != sel.end())
        *empty = object;
    else
        sel.emplace_back(object);
}

void SurfaceEditor::SelectObject(QWidget* object) {
    handlesShown_ = false;
    form_.SelObjs = {object};
    CurBand = BandNumber(object->parentWidget());
    ResizeMode = ResizeModeOf(object, CurBand);
    StartRect = FocusRect = object->geometry();
}

void SurfaceEditor::SelectAtPoint() {
    if (SelectedCount() == 1) {
        QWidget* object = First();
        // A press on a pressable handle of the single selected object starts a resize: EditState
        // becomes handle plus 1, and pressBounds_ keeps the bounds that TrackResize limits
        // against.
        for (int handle = 0; handle < 8; ++handle) {
            if (!HandlePressable(handle, ResizeMode) || !GetHandleRect(handle, object->geometry()).contains(DownPos))
                continue;
            handlesShown_ = false;
            form_.EditState = handle + 1;
            FocusRect = pressBounds_ = object->geometry();
            focusShown_ = true;
            return;
        }
    }
    QWidget* control = ObjectAt(CurBand, DownPos);
    if (!control) {
        // A press on empty band clears the selection.
        if (SelectedCount() > 0) ResetObj();
        return;
    }
    const auto& sel = form_.SelObjs;
    // A plain press on a member of a multi-selection keeps the group and readies it to move as
    // one.
    if (SelectedCount() >= 2 && !ShiftSel && std::find(sel.begin(), sel.end(), control) != sel.end()) {
        handlesShown_ = false;
        focusShown_ = true;
        StartRect = FocusRect;
        form_.EditState = kSelected;
        return;
    }
    // A new or grown selection starts free; the single-object branch below sets the object's own
    // mode.
    ResizeMode = kResizeFree;
    if (ShowsColumnLine(control)) ShiftSel = false;
    if (ShiftSel) {
        AppendToSelection(control);
    } else {
        handlesShown_ = false;
        form_.SelObjs = {control};
    }
    if (SelectedCount() > 1) {
        handlesShown_ = true;
        StartRect = StartRect.isNull() ? control->geometry() : StartRect.united(control->geometry());
        FocusRect = StartRect;
        form_.EditState = kSelected;
    } else if (ShowsColumnLine(control)) {
        // The grid drags its column line itself.
        form_.EditState = kIdle;
        // The selection is cleared and the editor left idle, so the following moves and the
        // release leave the grid alone.
        ResetObj();
    } else {
        ResizeMode = ResizeModeOf(control, CurBand);
        form_.ShowObjFont();
        focusShown_ = true;
        StartRect = FocusRect = control->geometry();
        form_.EditState = kSelected;
    }
}

void SurfaceEditor::TrackRubberBand() {
    // The pointer and the press point are ordered and clamped to the band: pressed at (50, 40) and
    // dragged to (20, 60) on a 100 by 50 band, the result is left 20, top 40, right 50, bottom 50,
    // a 30 by 10 rectangle.
    const QPoint p = CurPos;
    if (p == DownPos) return;
    QWidget* band = BandWidget(CurBand);
    const int left = std::clamp(std::min(p.x(), DownPos.x()), 0, band->width());
    const int top = std::clamp(std::min(p.y(), DownPos.y()), 0, band->height());
    const int right = std::clamp(std::max(p.x(), DownPos.x()), 0, band->width());
    const int bottom = std::clamp(std::max(p.y(), DownPos.y()), 0, band->height());
    StartRect = QRect(left, top, right - left, bottom - top);
    FocusRect = StartRect;
    focusShown_ = true;
    form_.EditState = kPressedOnBand;
}

void SurfaceEditor::SelectInRect() {
    focusShown_ = false;
    const QRect rubber = StartRect;
    StartRect = QRect();
    // A click without a drag leaves StartRect null and adds nothing.
    if (!rubber.isNull()) {
        // Touching is enough: the edges count as inside.
        auto touches = [&](const QRect& r) {
            // With a rubber band at x 10 and width 20, an object starting at x 30 still counts.
            return r.x() <= rubber.x() + rubber.width() && rubber.x() <= r.x() + r.width() &&
                   r.y() <= rubber.y() + rubber.height() && rubber.y() <= r.y() + r.height();
        };
        for (QObject* child : BandWidget(CurBand)->children()) {
            if (!child->isWidgetType() || !IsLayoutObjectName(child->objectName())) continue;
            auto* object = static_cast<QWidget*>(child);
            if (object->isHidden() || !touches(object->geometry())) continue;
            AppendToSelection(object);
            StartRect = StartRect.isNull() ? object->geometry() : StartRect.united(object->geometry());
            // The last caught object that needs a mode sets it: grids in the Detail band span it,
            // and a linked detail grid elsewhere sits on the bottom.
            const bool lineOrDetail = dynamic_cast<TNMLineGridEx*>(object) || dynamic_cast<TNMMeisaiGridEx*>(object);
            if (CurBand == 2 && lineOrDetail) ResizeMode = kResizeSpansBand;
            auto* detail = dynamic_cast<TNMMeisaiGridEx*>(object);
            if (CurBand != 2 && detail && detail->LinkNo != 0) ResizeMode = kResizeOnBottom;
        }
    }
    FocusRect = StartRect;
    const bool caught = SelectedCount() > 0;
    handlesShown_ = caught;
    form_.EditState = caught ? kSelected : kIdle;
}

void SurfaceEditor::TrackMove() {
    // A Shift press in a multi-selection only adds an object; it does not move the group.
    if (ShiftSel && SelectedCount() >= 2) return;
    QWidget* band = BandWidget(CurBand);
    if (!band) return;
    QRect r = StartRect.translated(CurPos - DownPos);
    // The right edge is clamped before the left, so a group wider than the band sits at 0.
    if (r.x() + r.width() > band->width()) r.moveLeft(band->width() - r.width());
    if (r.x() < 0) r.moveLeft(0);
    switch (ResizeMode) {
    case kResizeFree: {
        // A free object's bottom stays at least kMinimum pixels down the band. Its top stays at
        // least kMinimum above the band's bottom, or above markL1 in the Detail band of an
        // estimate or purchase order.
        if (r.y() + r.height() < kMinimum) r.moveTop(kMinimum - r.height());
        const QWidget* markL1 = form_.Surface()->markL1;
        const bool rows = CurBand == 2 && (form_.RepKind == kEstimate || form_.RepKind == kPurchaseOrder);
        const int limit = rows ? markL1->y() - kMinimum : band->height() - kMinimum;
        if (r.y() > limit) r.moveTop(limit);
        break;
    }
    case kResizeSpansBand:
    case kResizeOnBottom:
        // Spanning and bottom-bound objects stay on the band's bottom; only their x follows the
        // pointer.
        r.moveTop(band->height() - r.height());
        break;
    case kResizeOnTop:
        r.moveTop(0);
        break;
    }
    if (form_.Action(QStringLiteral("MnGrd1"))->isChecked())
        r.moveTopLeft(SnapToGrid(r.topLeft(), form_.GridSize, form_.Surface()->PixelsPerInch()));
    // Only the focus rectangle moves here; FinishMove moves the objects on release.
    FocusRect = r;
    focusShown_ = true;
    form_.EditState = kMoving;
    ShowRectPos();
}

void SurfaceEditor::TrackResize() {
    QWidget* band = BandWidget(CurBand);
    if (!band) return;
    const int handle = form_.EditState - 1;
    int left = FocusRect.x(), top = FocusRect.y();
    int right = left + FocusRect.width(), bottom = top + FocusRect.height();
    const QPoint p = CurPos;
    if (handle == 0 || handle == 3 || handle == 5) left = p.x();
    if (handle == 2 || handle == 4 || handle == 7) right = p.x();
    if (handle <= 2) top = p.y();
    if (handle >= 5) bottom = p.y();
    const QRect& b = pressBounds_;
    const int bRight = b.x() + b.width(), bBottom = b.y() + b.height();
    top = std::max(top, 0);
    left = std::max(left, 0);
    // Each dragged edge stays kMinimum from the opposite edge as it was at the press: with bounds
    // at y 20 and height 30, dragging the top to 48 stops it at 42, an 8-pixel height.
    top = std::min(top, bBottom - kMinimum);
    left = std::min(left, bRight - kMinimum);
    right = std::max(right, b.x() + kMinimum);
    bottom = std::max(bottom, b.y() + kMinimum);
    top = std::min(top, band->height() - kMinimum);
    FocusRect = QRect(left, top, right - left, bottom - top);
    focusShown_ = true;
}

void SurfaceEditor::DisplayObj() {
    if (SelectedCount() == 0) return;
    if (form_.EditState == kMoving)
        FinishMove();
    else if (form_.EditState >= 1 && form_.EditState <= 8)
        FinishResize();
    handlesShown_ = true;
    StartRect = FocusRect;
    form_.EditState = kSelected;
    Repaint();
}

void SurfaceEditor::FinishMove() {
    form_.Tag = 1;
    form_.UndoObjs.clear();
    // Each selected object moves by the focus rectangle's travel, so a snapped or clamped group
    // keeps its offsets.
    const QPoint by = FocusRect.topLeft() - StartRect.topLeft();
    const int ppi = form_.Surface()->PixelsPerInch();
    for (int i = 0; i < int(form_.SelObjs.size()); ++i) {
        QWidget* object = form_.SelObjs[i];
        if (!object) break;
        object->move(object->pos() + by);
        // Undo entry i matches the i-th place of SelObjs, and only x and y go into the logical
        // size.
        form_.SetUndoSize(i, object);
        PutDSizeToLSize(object, ppi, {true, true, false, false});
        form_.LinkedGridFollows(object);
    }
}

void SurfaceEditor::ApplyResize() {
    QWidget* object = First();
    // An auto-sizing label keeps its size: the focus rectangle returns to it and nothing is
    // recorded.
    if (auto* label = dynamic_cast<TNMLabelEx*>(object); label && label->MAuto()) {
        FocusRect = object->geometry();
        return;
    }
    form_.Tag = 1;
    object->setGeometry(FocusRect);
    form_.UndoObjs.clear();
    // A take-off grid refits its columns to the new width before its logical size is recorded.
    if (auto* takeOff = dynamic_cast<TNMHiroiGrid*>(object)) takeOff->SetColWidthFromWidth();
    // The undo entry is taken before PutDSizeToLSize, so it holds the logical geometry from before
    // the resize; only the changed parts of the rectangle are written.
    form_.SetUndoSize(0, object);
    PutDSizeToLSize(object, form_.Surface()->PixelsPerInch(),
                    {FocusRect.x() != StartRect.x(), FocusRect.y() != StartRect.y(),
                     FocusRect.width() != StartRect.width(), FocusRect.height() != StartRect.height()});
}

void SurfaceEditor::FinishResize() {
    ApplyResize();
    auto* grid = dynamic_cast<TNMMeisaiGridEx*>(First());
    if (!grid || grid->ColCount() <= 0) {
        // A take-off grid's header follows it.
        form_.LinkedGridFollows(First());
        return;
    }
    // A detail grid linked to a take-off grid (an "HPrt" name) keeps its column widths, and calls
    // DrawHParentGrid only when it has a link number.
    if (grid->LinkObject.startsWith(QLatin1String("HPrt"))) {
        if (grid->LinkNo != 0) form_.DrawHParentGrid(grid);
        return;
    }
    // Otherwise the last column takes up the width change; its old width is kept for Undo under
    // UndoKind 7.
    const int last = grid->ColCount() - 1;
    if (form_.UndoObjs.empty()) form_.UndoObjs.resize(1);
    form_.UndoObjs[0].LastColWidth = grid->ColWidth(last);
    form_.UndoKind = 7;
    // The others' widths summed in fixed point with four decimals.
    qint64 others = 0;
    // Fixed point keeps float error out of the sum: columns of 10.1 and 20.2 mm add to 303000, or
    // 30.3 mm, and a 50 mm grid leaves 19.7 mm for the last column.
    for (int i = 0; i < last; ++i) others += qRound64(grid->ColWidth(i) * 10000.0);
    grid->SetColWidth(last, double(PixelsToMm(grid->width(), form_.Surface()->PixelsPerInch())) - others / 10000.0);
    form_.LinkedGridFollows(grid);
}

void SurfaceEditor::DrawSizeRect(bool show) {
    handlesShown_ = show;
    Repaint();
}

// Clears the selection and the undo entries, puts the select tool down, unchecks SpBold, SpIt and
// SpUnder, and shows the default font; ResizeMode becomes kResizeFree and UndoKind 0.
void SurfaceEditor::ResetObj() {
    handlesShown_ = false;
    focusShown_ = false;
    form_.SelObjs.clear();
    form_.UndoObjs.clear();
    form_.Action(QStringLiteral("SpBtn7"))->setChecked(true);
    FocusRect = StartRect = QRect();
    for (const char* name : {"SpBold", "SpIt", "SpUnder"}) form_.Action(QLatin1String(name))->setChecked(false);
    ResizeMode = kResizeFree;
    form_.ShowDefaultFont();
    form_.Surface()->viewport()->unsetCursor();
    form_.UndoKind = 0;
    Repaint();
}

bool SurfaceEditor::KeyDown(int key) {
    // With nothing selected, every key goes on to the focused widget.
    if (SelectedCount() == 0) return false;
    if (key == Qt::Key_Delete) {
        form_.DeleteObj();
        return true;
    }
    // Other keys go on; arrow keys move the whole selection by one pixel.
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) return false;
    QWidget* first = First();
    QWidget* band = first->parentWidget();
    const QPoint before = first->pos();
    QPoint by;
    // Only the first object is checked against its band: up while its bottom is more than kMinimum
    // down, and down while its top is more than kMinimum above the band's bottom.
    if (key == Qt::Key_Up && first->y() + first->height() > kMinimum) by = {0, -1};
    if (key == Qt::Key_Down && first->y() < band->height() - kMinimum) by = {0, 1};
    if (key == Qt::Key_Left && first->x() > 0) by = {-1, 0};
    // The band's width, as for a move with the mouse: an object never
    // leaves its band.
    if (key == Qt::Key_Right && first->x() + first->width() < band->width()) by = {1, 0};
    // A blocked arrow is still eaten.
    if (by.isNull()) return true;
    handlesShown_ = false;
    for (const auto& object : form_.SelObjs)
        if (object) object->move(object->pos() + by);
    // Undo entries and logical positions are written only when something moved; freed places are
    // skipped, so indexes stay aligned with SelObjs.
    if (first->pos() != before) {
        form_.UndoObjs.clear();
        const int ppi = form_.Surface()->PixelsPerInch();
        for (int i = 0; i < int(form_.SelObjs.size()); ++i) {
            QWidget* object = form_.SelObjs[i];
            if (!object) continue;
            form_.SetUndoSize(i, object);
            PutDSizeToLSize(object, ppi, {true, true, false, false});
        }
        // An arrow move changes the layout as a mouse move does: closing asks.
        form_.Tag = 1;
        StartRect.translate(by);
        FocusRect = StartRect;
    }
    handlesShown_ = true;
    Repaint();
    return true;
}

void SurfaceEditor::ShowMousePos(const QPoint& global) {
    QWidget* page = form_.Surface()->Panel2;
    const QPoint p = page->mapFromGlobal(global);
    // Status panel 2 shows the pointer only over the page, Panel2, in page millimetres.
    if (!page->rect().contains(p)) return;
    const int ppi = form_.Surface()->PixelsPerInch();
    form_.StatusPanel(2)->setText(QStringLiteral("X= ") + Millimetres(p.x(), ppi) + QStringLiteral("mm") +
                                  QStringLiteral(" : Y= ") + Millimetres(p.y(), ppi) + QStringLiteral("mm"));
}

void SurfaceEditor::ShowRectPos() {
    const int ppi = form_.Surface()->PixelsPerInch();
    // Status panel 3 shows the focus rectangle's top-left while a move runs.
    form_.StatusPanel(3)->setText(QStringLiteral("左 = ") + Millimetres(FocusRect.x(), ppi) + QStringLiteral("mm") +
                                  QStringLiteral(" : 上 = ") + Millimetres(FocusRect.y(), ppi) + QStringLiteral("mm"));
}

void SurfaceEditor::UpdateSizeCursor() {
    if (form_.EditState != kSelected) return;
    QWidget* viewport = form_.Surface()->viewport();
    if (SelectedCount() != 1) {
        viewport->unsetCursor();
        return;
    }
    QWidget* object = First();
    const QPoint p = CurPos;
    for (int handle = 0; handle < 8; ++handle) {
        if (!GetHandleRect(handle, object->geometry()).contains(p)) continue;
        Qt::CursorShape shape;
        // Where HandleCursor declines, the pointer is left as it was.
        if (HandleCursor(handle, ResizeMode, &shape)) viewport->setCursor(shape);
        return;
    }
    viewport->unsetCursor();
}

}  // namespace nm::designer
