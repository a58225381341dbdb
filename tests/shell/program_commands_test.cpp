// The commands of NM101 as the program wires them: every item that can be
// chosen, in the main window and in an estimate window on its cover and
// detail pages, has a handler; a command whose room of the program is not built
// stays disabled.
#include "editor/editor_fixture.h"
#include "editor/window/estimate_commands.h"
#include "shell/window/command_register.h"
#include "shell/wiring/program_wiring.h"
#include "shell/window/main_window.h"

#include <QAction>

namespace nm {
namespace {

class ProgramCommands : public test::EditorFixture {
protected:
    // The program's wiring registers the estimate window's handlers in the
    // program's register; the tests after this one find it as it was.
    void SetUp() override {
        EditorFixture::SetUp();
        estimateHandlers = estimateCommands();
    }
    void TearDown() override {
        EditorFixture::TearDown();
        estimateCommands() = estimateHandlers;
    }
    CommandRegister commands;
    EstimateCommands estimateHandlers;
};

TEST_F(ProgramCommands, AnEnabledCommandHasAHandler) {
    MainWindowServices services;
    services.commands = &commands;
    addProgramServices(services);
    TFrmMain main(services);
    main.show();
    main.runCommand(QStringLiteral("New1"));
    ASSERT_EQ(estimateWindows().size(), 1u);
    TFrmMis* w = estimateWindows().front();

    // The main window's handler of one of its items.
    auto mainHandler = [&](const QString& component) {
        QAction* a = main.action(component);
        return a ? a->property("handler").toString() : QString();
    };
    // (The material summary page opens its conditions dialog when first shown.)
    for (const int page : {kPageCover, kPageDetail}) {
        SCOPED_TRACE(page);
        w->showPage(page);
        w->refreshCommandStates();
        main.updateCommandStates();
        for (QAction* a : main.findChildren<QAction*>()) {
            const QVariant handler = a->property("handler");
            if (!a->isEnabled() || !handler.isValid() || a->objectName().isEmpty()) continue;
            const QVariant ofMain = a->property("mainCommand");
            // An estimate window's item is its own command or a copy of one
            // of the main window's.
            const QString owner = ofMain.isValid() ? QStringLiteral("estimate window") : QStringLiteral("main window");
            bool handled = false;
            if (!ofMain.isValid())
                handled = main.handlerAvailable(handler.toString());
            else if (ofMain.toBool())
                handled = main.handlerAvailable(mainHandler(handler.toString()));
            else
                handled = w->hasHandler(handler.toString());
            EXPECT_TRUE(handled) << owner.toStdString() << ": " << a->objectName().toStdString() << " ("
                                 << a->text().toStdString() << ") is enabled without a handler";
        }
        // Reading the files of the other product, from either window's menu.
        EXPECT_TRUE(w->menuItem(QStringLiteral("MnGaldanRead"))->isEnabled());
        EXPECT_TRUE(main.action(QStringLiteral("MnReadGaldan"))->isEnabled());
    }
}

}  // namespace
}  // namespace nm
