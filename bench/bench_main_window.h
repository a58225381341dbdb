// The main window as the estimate windows of a benchmark see it: the
// headless stand-in with an MDI area in a plain main window, every button
// enabled, no memo titles kept (the memo tabs keep the registry's titles)
// and a fixed 96 dots per inch, so that the grid layout does not depend on
// the machine's screen.
#pragma once

#include "editor/window/main_window_port.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

namespace nm {

class BenchMainWindow : public HeadlessMainWindow {
public:
    BenchMainWindow() {
        mdi = new QMdiArea(&window);
        window.setCentralWidget(mdi);
        window.resize(1400, 800);
    }
    QMdiArea* mdiArea() override { return mdi; }
    QMenuBar* menuBar() override { return window.menuBar(); }
    bool buttonEnabled(const QString&) const override { return true; }
    QString memoTitle(int) const override { return {}; }
    void setMemoTitle(int, const QString&) override {}
    int screenDpi() const override { return 96; }

    QMainWindow window;
    QMdiArea* mdi = nullptr;
};

}  // namespace nm
