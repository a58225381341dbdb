// The estimate window as the face its parts take; see estimate_host.h.
#include "editor/window/faces/estimate_host.h"

#include "editor/window/estimate_window.h"

#include <QAction>

namespace nm {

// The tables are only bound to their file names on `work` here; opening them is left to the
// caller.
EstimateHost::EstimateHost(db::Database& work)
    : TblKen(work, QStringLiteral("M10KENMEI.DB")),
      TblKbn(work, QStringLiteral("M10KBN.DB")),
      TblMei(work, QStringLiteral("M9MEISAI.DB")),
      TblMem(work, QStringLiteral("M9memo.db")),
      TblMLog(work, QStringLiteral("M10MisLog.db")) {}

// Compares base-class addresses only and never dereferences `open`, with a linear scan over all
// windows.
bool estimateWindowOpen(const EstimateHost& window) {
    for (TFrmMis* open : estimateWindows())
        if (static_cast<const EstimateHost*>(open) == &window) return true;
    return false;
}

bool TableFormInput(const EstimateHost& w) {
    // False when the window has no MnDEdit item.
    QAction* a = w.menuItem(QStringLiteral("MnDEdit"));
    return a && a->isChecked();
}

// The implicit upcast that faceOf then dynamic_casts from.
EstimateHost& hostOf(TFrmMis& window) { return window; }

}  // namespace nm
