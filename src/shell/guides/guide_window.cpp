// The window part the two guides share; see guide_window.h.
#include "shell/guides/guide_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace nm {

int GuideScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

GuideWindow::GuideWindow(GuideHost host, QWidget* parent) : QWidget(parent, Qt::Tool), host_(std::move(host)) {}

void GuideWindow::reportGone() {
    if (host_.visibleChanged && isVisible()) host_.visibleChanged(false);
}

void GuideWindow::closeEvent(QCloseEvent* event) {
    // The main window keeps its guides: closing one hides it.
    event->ignore();
    if (!staysOnClose()) hide();
}

void GuideWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (host_.visibleChanged) host_.visibleChanged(true);
}

void GuideWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (host_.visibleChanged) host_.visibleChanged(false);
}

}  // namespace nm
