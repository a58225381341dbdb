// NM101, the estimate program.
#include "shell/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    nm::TFrmMain window;
    window.showMaximized();
    return app.exec();
}
