// NMLayoutV8, the report layout designer: one per user (a second start
// ends silently with status 0), then the application object with its
// exception handler, Qt's Japanese texts, the program's icon, the message
// boxes, the main window and the message loop.
#include "controls/exception_handler.h"
#include "controls/message_box_service.h"
#include "controls/program_pictures.h"
#include "designer/files/designer_folder.h"
#include "designer/window/main_window.h"
#include "platform/folder_lock.h"
#include "platform/qt_translations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    nm::NmApplication app(argc, argv);
    // The kernel drops the lock when this process ends, however it ends.
    nm::FolderLock lock(nm::designer::DesignerFile(nm::designer::kInstanceLockFile));
    if (lock.tryTake(QStringLiteral("NMLayoutV8")) == nm::FolderLock::Result::Held) return 0;

    nm::InstallQtTranslations(app);
    QApplication::setWindowIcon(nm::programPicture(QStringLiteral("nemoria")));
    nm::MessageBoxService boxes(QStringLiteral("レポートエディタ 8"));
    nm::setMessageService(&boxes);
    int status = 0;
    {
        nm::designer::TForm1 window;
        // Without a window manager "maximised" means nothing; the window then
        // covers the screen's work area by itself.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        status = nm::NmApplication::exec();
    }
    nm::setMessageService(nullptr);
    return status;
}
