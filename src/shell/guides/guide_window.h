// What the code guide and the material guide share as windows: a tool
// window beside the main window that reports its showing and hiding (the
// View menu's check marks follow), and that closing only hides, unless the
// guide stays while the guides follow the focus by themselves.
#pragma once

#include "shell/guides/guide_host.h"

#include <QWidget>

namespace nm {

class GuideWindow : public QWidget {
    Q_OBJECT
protected:
    GuideWindow(GuideHost host, QWidget* parent);

    // Whether the window stays shown when the user closes it.
    virtual bool staysOnClose() const = 0;
    // For the destructor of a guide: a guide that goes while shown reports
    // itself hidden.
    void reportGone();

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    GuideHost host_;
};

// The primary screen's logical dots per inch (96 without a screen), by
// which the guides scale their stored column widths.
int GuideScreenDpi();

}  // namespace nm
