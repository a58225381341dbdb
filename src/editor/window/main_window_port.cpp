// The main window of tests and benchmarks, and the registration of the
// program's; see main_window_port.h.
#include "editor/window/main_window_port.h"

#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>

namespace nm {

// With this port there is no MDI area or menu bar, its commands do nothing and its buttons and
// menu marks always read false. An estimate window placed with it is therefore never shown.
QMdiArea* HeadlessMainWindow::mdiArea() { return nullptr; }
QMenuBar* HeadlessMainWindow::menuBar() { return nullptr; }
void HeadlessMainWindow::runCommand(const QString&) {}
void HeadlessMainWindow::SpBtnInit() {}
void HeadlessMainWindow::setButtonEnabled(const QString&, bool) {}
bool HeadlessMainWindow::buttonEnabled(const QString&) const { return false; }
void HeadlessMainWindow::setButtonDown(const QString&, bool) {}
bool HeadlessMainWindow::buttonDown(const QString&) const { return false; }
QStringList HeadlessMainWindow::toolBarButtons(int) const { return {}; }
void HeadlessMainWindow::setMenuChecked(const QString&, bool) {}
bool HeadlessMainWindow::menuChecked(const QString&) const { return false; }
void HeadlessMainWindow::SetStatusMsg(int) {}
void HeadlessMainWindow::clearStatusPanels() {}
void HeadlessMainWindow::ensureGuides() {}
void HeadlessMainWindow::hideCodeGuide() {}
void HeadlessMainWindow::hideMaterialGuide() {}
// Any tab other than 1 uses slot 0, so the index never leaves the two-entry array.
QString HeadlessMainWindow::memoTitle(int tab) const { return memo_[tab == 1 ? 1 : 0]; }
void HeadlessMainWindow::setMemoTitle(int tab, const QString& title) { memo_[tab == 1 ? 1 : 0] = title; }
ProgramSettings HeadlessMainWindow::settings() const { return {}; }
bool HeadlessMainWindow::undoFlg() const { return undo_; }
void HeadlessMainWindow::setUndoFlg(bool valid) { undo_ = valid; }
// Uses the primary screen's logical dpi rounded to an integer, or 96 when no screen exists.
int HeadlessMainWindow::screenDpi() const {
    const QScreen* sc = QGuiApplication::primaryScreen();
    return sc ? qRound(sc->logicalDotsPerInch()) : 96;
}

namespace {

// The registered port, not owned here; the caller keeps it alive while it is registered.
MainWindowPort* gPort = nullptr;

}  // namespace

// Throws std::logic_error when no port is registered; callers that may run without one check
// hasMainWindowPort first.
MainWindowPort& mainWindowPort() {
    if (!gPort) throw std::logic_error("no main window is registered for the estimate windows");
    return *gPort;
}

// Passing nullptr unregisters the port, so later mainWindowPort() calls throw.
void setMainWindowPort(MainWindowPort* port) { gPort = port; }

bool hasMainWindowPort() { return gPort != nullptr; }

}  // namespace nm
