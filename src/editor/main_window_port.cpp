// The stand-in main window of headless use, and the registration of the
// real one; see main_window_port.h.
#include "editor/main_window_port.h"

#include <QGuiApplication>
#include <QScreen>

namespace nm {

namespace {

// Each command does nothing and each query answers false, empty or null; only the two memo titles
// and the undo flag are kept, so setUndoFlg(true) followed by undoFlg() gives true.
class NoMainWindow : public MainWindowPort {
public:
    QMdiArea* mdiArea() override { return nullptr; }
    QMenuBar* menuBar() override { return nullptr; }
    void runCommand(const QString&) override {}
    void SpBtnInit() override {}
    void setButtonEnabled(const QString&, bool) override {}
    bool buttonEnabled(const QString&) const override { return false; }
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
    // Tab 1 uses slot 1 and every other tab uses slot 0; for example, tab 2 reads and writes the
    // same title as tab 0.
    QString memoTitle(int tab) const override { return memo_[tab == 1 ? 1 : 0]; }
    void setMemoTitle(int tab, const QString& title) override { memo_[tab == 1 ? 1 : 0] = title; }
    ProgramSettings settings() const override { return {}; }
    bool undoFlg() const override { return undo_; }
    void setUndoFlg(bool valid) override { undo_ = valid; }
    int screenDpi() const override {
        const QScreen* sc = QGuiApplication::primaryScreen();
        // Falls back to 96 when there is no primary screen, as in a process without a display.
        return sc ? qRound(sc->logicalDotsPerInch()) : 96;
    }

private:
    QString memo_[2];
    bool undo_ = false;
};

MainWindowPort* gPort = nullptr;

}  // namespace

MainWindowPort& mainWindowPort() {
    static NoMainWindow standIn;
    return gPort ? *gPort : standIn;
}

// The pointer is stored, not owned: the registered window must stay alive while it is registered,
// or null must be set again.
void setMainWindowPort(MainWindowPort* port) { gPort = port; }

}  // namespace nm
