// NMMigrate, the migration tool: the application object with its exception
// handler, Qt's Japanese texts, the message boxes under the tool's title,
// the start on the estimate program's work folder (a missing setting or a
// folder in use ends the tool with its message), the window and its loop.
// The tool has no command line.
#include "controls/exception_handler.h"
#include "controls/message_box_service.h"
#include "controls/program_pictures.h"
#include "migrate/conv_window.h"
#include "migrate/tool_start.h"
#include "platform/app_paths.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/qt_translations.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    nm::NmApplication app(argc, argv);
    const QString title = QStringLiteral("見積書一括変換V7");
    nm::InstallQtTranslations(app);
    QApplication::setWindowIcon(nm::programPicture(QStringLiteral("nemoria")));
    nm::MessageBoxService boxes(title);
    nm::setMessageService(&boxes);
    int status = 0;
    try {
        nm::migrate::ToolStart start = nm::migrate::StartTool(nm::IniFilePath());
        nm::migrate::TFrConv3 window(start);
        window.exec();
    } catch (const nm::Error& e) {
        nm::messages().beep();
        nm::showMessage(e.message(), nm::MsgIcon::Error);
        status = 1;
    }
    nm::setMessageService(nullptr);
    return status;
}
