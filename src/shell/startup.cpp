// The start-up order of NM101 and the release of its pieces at the end.
#include "shell/startup.h"
#include "platform/desktop_open.h"

#include "controls/control_errors.h"
#include "controls/exception_handler.h"
#include "controls/message_box_service.h"
#include "controls/program_pictures.h"
#include "editor/window/main_window_port.h"
#include "shell/window/splash_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <memory>
#include <stdexcept>

namespace nm {

StartupOutcome runNm101(const StartupPlan& plan) {
    StartupOutcome outcome;
    // An exception a control catches (a duplicate code posted from a grid or
    // navigator) is shown as the application shows every exception.
    SetControlExceptionHandler(AppException);
    struct HandlerGuard {
        ~HandlerGuard() { SetControlExceptionHandler(nullptr); }
    } handlerGuard;
    // Every window of the program carries its own icon.
    QApplication::setWindowIcon(programPicture(QStringLiteral("nemoria")));
    auto splash = std::make_unique<TFrmSpr>();
    splash->showNow();

    // From here the data module (with its folder lock) and the splash are
    // released however the start ends.
    struct DataModuleGuard {
        const DataModuleStep& step;
        bool created = false;
        ~DataModuleGuard() {
            if (created && step.destroy) step.destroy();
        }
    } dataModule{plan.dataModule};

    dataModule.created = true;
    outcome.resultCode = plan.dataModule.create ? plan.dataModule.create() : 0;
    if (outcome.resultCode != 0) return outcome;

    TFrmMain main(plan.mainWindow);
    // The estimate windows reach the main window only through its port: a
    // program whose main window registered none stops here, before a
    // window could run against nothing.
    if (!hasMainWindowPort())
        throw std::logic_error("NM101: the main window registered no port for the estimate windows");
    main.setCommandLine(plan.arguments);
    // Without a window manager "maximised" means nothing; the window then
    // covers the screen's work area by itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    outcome.mainWindowShown = true;
    // Gone before the message loop opens the estimate of the command line.
    splash.reset();
    outcome.exitStatus = plan.messageLoop ? plan.messageLoop(main) : QApplication::exec();
    return outcome;
}

void startSiblingProgram(const QString& program) {
    StartProgram(QCoreApplication::applicationDirPath() + "/" + program);
}

bool siblingProgramPresent(const QString& program) {
    return CheckProgram(QCoreApplication::applicationDirPath() + "/" + program);
}

}  // namespace nm
