// FileHost: what opening, saving, duplicating and the column patterns see
// of the estimate window: everything its lines and cover sheet show, and
// the window's own steps around a file: activation, the discard of a window
// whose file could not be opened, the estimate menu's enabling and the
// history box. The caption is the window's title (hostWidget). The estimate
// window implements it.
#pragma once

#include "editor/window/faces/line_host.h"

namespace nm {

class FileHost : public virtual LineHost {
public:
    // FormActivate: the window made the active one (menus merged, buttons).
    virtual void FormActivate() = 0;
    // Closes the window without the save question; its rows go with it.
    virtual void discard() = 0;
    // The estimate menu's enabling when it opens.
    virtual void K1Click() = 0;
    // The history box of the cover sheet filled from the save log.
    virtual void SetRekiComboBox() = 0;
};

}  // namespace nm
