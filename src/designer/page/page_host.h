// PageHost: what the page dialog sees of the window that owns it, the page
// value with the layout shown, the report kind and the printer, and the
// window's own laying out of the page after OK. The main window implements
// it, so the page dialog needs nothing of the window above it.
#pragma once

#include "designer/page/page_model.h"
#include "device/device_mode.h"

class QWidget;

namespace nm::designer {

class PageHost {
public:
    virtual ~PageHost() = default;

    // The page model of the layout.
    TDesignPage Page;
    // The layout shown (1 to 7) and the report kind.
    int CurPage = 1;
    int RepKind = kEstimate;
    // The printer that the printer set-up (PrtDlg1) edits and prints go to.
    DeviceMode Printer;

    // The window itself, the parent of the dialogs it opens.
    virtual QWidget* HostWidget() = 0;
    // The page dialog's OK without the dialog: objects of layouts 3 to 7
    // not in use freed, the page and the bands of CurPage laid out, the
    // layout menu renamed.
    virtual void BtOkClick() = 0;
};

}  // namespace nm::designer
