// Placing a new estimate window; see estimate_window_placement.h.
#include "editor/window/estimate_window_placement.h"

#include "editor/window/estimate_window.h"
#include "editor/window/main_window_port.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace nm {

// Without an MDI area the window is still created and becomes FrmMis, but it is never shown.
TFrmMis* placeNewEstimateWindow(MainWindowPort& main) {
    QMdiArea* area = main.mdiArea();
    if (area && area->currentSubWindow() && area->currentSubWindow()->isMaximized()) area->cascadeSubWindows();
    main.setMemoTitle(0, {});
    main.setMemoTitle(1, {});
    auto* w = new TFrmMis;
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(w);
        // Closing the subwindow deletes it together with the estimate window.
        sub->setAttribute(Qt::WA_DeleteOnClose, true);
        // With w as the context object, the connection ends when w is destroyed. FormActivate runs
        // only when w's own subwindow becomes active.
        QObject::connect(area, &QMdiArea::subWindowActivated, w, [w](QMdiSubWindow* active) {
            if (active && active->widget() == w) w->FormActivate();
        });
        sub->show();
    }
    FrmMis = w;
    return w;
}

}  // namespace nm
