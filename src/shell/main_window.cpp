/*
 * Builds the main window as an MDI frame, its central widget the child-window area.
 */
#include "shell/main_window.h"

#include <QMdiArea>

namespace nm {

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setWindowTitle(QString::fromUtf8("ネモリア for Windows Ver.8"));
    setCentralWidget(mdi_);
}

}  // namespace nm
