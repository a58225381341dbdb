// NM101, the estimate program: the application object with its exception
// handler, the message boxes, then the program entry.
#include "controls/exception_handler.h"
#include "controls/message_box_service.h"
#include "platform/messages.h"
#include "platform/qt_translations.h"
#include "shell/startup.h"
#include "shell/wiring/program_wiring.h"

int main(int argc, char* argv[]) {
    nm::NmApplication app(argc, argv);
    nm::InstallQtTranslations(app);
    nm::MessageBoxService boxes;
    nm::setMessageService(&boxes);

    nm::StartupPlan plan;
    plan.arguments = app.arguments().mid(1);
    plan.dataModule = nm::dataModuleStep();
    nm::addProgramServices(plan.mainWindow);

    const nm::StartupOutcome outcome = nm::runNm101(plan);
    nm::setMessageService(nullptr);
    return outcome.resultCode != 0 ? outcome.resultCode : outcome.exitStatus;
}
