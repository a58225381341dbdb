// Quitting with an estimate window open in the real main window: the window
// is freed only after the menu item or shortcut that asked for the exit has
// returned, and an estimate window still open when the main window goes is
// freed while the main window is whole.
#include "editor/editor_fixture.h"
#include "editor/files/new_estimate.h"
#include "shell/window/command_register.h"
#include "shell/wiring/editor_wiring.h"
#include "shell/window/main_window.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>

namespace nm {
namespace {

class ExitWithEstimate : public test::EditorFixture {
protected:
    std::unique_ptr<TFrmMain> mainWindow() {
        MainWindowServices services;
        services.commands = &commands;
        addEditorServices(services);
        auto main = std::make_unique<TFrmMain>(services);
        main->show();
        return main;
    }
    CommandRegister commands;
};

TEST_F(ExitWithEstimate, ExitFromTheEstimateWindowsOwnMenuFreesItAfterTheMenuReturned) {
    std::unique_ptr<TFrmMain> main = mainWindow();
    main->runCommand(QStringLiteral("New1"));
    ASSERT_EQ(estimateWindows().size(), 1u);
    // 終了 of the estimate window's file menu, merged into the menu bar.
    QPointer<QAction> exitItem = estimateWindows().front()->menuItem(QStringLiteral("Exit1"));
    ASSERT_TRUE(exitItem);
    boxes.answers = {MsgResult::No};  // should the new estimate count as changed
    exitItem->trigger();
    // The item (and the window that owns it) outlive its own handler.
    EXPECT_TRUE(exitItem);
    ASSERT_EQ(estimateWindows().size(), 1u);
    // Back in the event loop the program closes, the window first.
    flush();
    EXPECT_TRUE(estimateWindows().empty());
    EXPECT_FALSE(exitItem);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(ExitWithEstimate, WindowsStillOpenGoWhileTheMainWindowIsWhole) {
    std::unique_ptr<TFrmMain> main = mainWindow();
    main->runCommand(QStringLiteral("New1"));
    main->runCommand(QStringLiteral("New1"));
    ASSERT_EQ(estimateWindows().size(), 2u);
    QObject* mainObject = main.get();
    int freedWithMainWhole = 0;
    for (TFrmMis* w : estimateWindows())
        QObject::connect(w, &QObject::destroyed, [&] {
            if (dynamic_cast<TFrmMain*>(mainObject)) ++freedWithMainWhole;
        });
    main.reset();
    EXPECT_TRUE(estimateWindows().empty());
    EXPECT_EQ(freedWithMainWhole, 2);
}

}  // namespace
}  // namespace nm
