// The main window as the estimate windows of a benchmark see it: an MDI
// area in a plain main window, every button enabled and nothing else kept.
#pragma once

#include "editor/main_window_port.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

namespace nm {

class BenchMainWindow : public MainWindowPort {
public:
    BenchMainWindow() {
        mdi = new QMdiArea(&window);
        window.setCentralWidget(mdi);
        window.resize(1400, 800);
    }
    QMdiArea* mdiArea() override { return mdi; }
    QMenuBar* menuBar() override { return window.menuBar(); }
    void runCommand(const QString&) override {}
    void SpBtnInit() override {}
    void setButtonEnabled(const QString&, bool) override {}
    bool buttonEnabled(const QString&) const override { return true; }
    void setButtonDown(const QString&, bool) override {}
    bool buttonDown(const QString&) const override { return false; }
    QStringList toolBarButtons(int) const override { return {}; }
    void setMenuChecked(const QString&, bool) override {}
    bool menuChecked(const QString&) const override { return false; }
    void SetStatusMsg(int) override {}
    void clearStatusPanels() override {}
    void ensureGuides() override {}
    void hideCodeGuide() override {}
    void hideMaterialGuide() override {}
    QString memoTitle(int) const override { return {}; }
    void setMemoTitle(int, const QString&) override {}
    ProgramSettings settings() const override { return {}; }
    bool undoFlg() const override { return false; }
    void setUndoFlg(bool) override {}
    int screenDpi() const override { return 96; }

    QMainWindow window;
    QMdiArea* mdi = nullptr;
};

}  // namespace nm
