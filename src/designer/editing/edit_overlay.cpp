/*
 * Paints the editor's feedback on one band or on the ruler strip, reading only the SurfaceEditor's
 * state: FocusRect, FocusShown, CurBand, ResizeMode, HandlesShown, and the host's EditState and
 * SelObjs. SurfaceEditor::Repaint calls Refresh on every overlay, so the editor must set that
 * state before it repaints.
 */
#include "designer/editing/edit_overlay.h"

#include "designer/editing/designer_host.h"
#include "designer/editing/handles.h"
#include "designer/editing/surface_editor.h"

#include <QPainter>

namespace nm::designer {

EditOverlay::EditOverlay(QWidget* parent, const SurfaceEditor& editor, int band)
    : QWidget(parent), editor_(editor), band_(band) {
    setObjectName(QStringLiteral("EditOverlay%1").arg(band));
    // ObjectAt skips widgets with this attribute, so a press never picks an overlay as an object.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    Refresh();
}

void EditOverlay::Refresh() {
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void EditOverlay::paintEvent(QPaintEvent*) {
    const DesignerHost& form = editor_.Host();
    QPainter painter(this);
    const int state = form.EditState;
    const bool markDrag = state >= kDraggingD && state <= kDraggingS;
    // The strip's overlay shows the focus rectangle only during a mark drag, and a band's overlay
    // only for CurBand outside mark drags.
    if (editor_.FocusShown() && ((band_ == 0 && markDrag) || (band_ != 0 && !markDrag && band_ == editor_.CurBand))) {
        const QRect r = editor_.FocusRect;
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(r.x(), r.y(), std::max(0, r.width() - 1), std::max(0, r.height() - 1));
    }
    if (!editor_.HandlesShown() || band_ == 0) return;
    for (const auto& object : form.SelObjs) {
        // Only selected objects whose parent is this overlay's band get handles; freed places are
        // skipped.
        if (!object || object->parentWidget() != parentWidget()) continue;
        for (int handle = 0; handle < 8; ++handle)
            if (HandleShown(handle, editor_.ResizeMode)) painter.fillRect(GetHandleRect(handle, object->geometry()), Qt::black);
    }
}

}  // namespace nm::designer
