// The main window's ways into the estimate file list: Open2Click opens the
// chosen estimates in turn, and the restore command lists the backup copies
// in the list's backup mode.
#include "app/options_data_fixture.h"
#include "estimatefile/estimate_file_builder.h"
#include "lists/estimate_list_model.h"
#include "platform/settings/registry_settings.h"
#include "shell/window/command_register.h"
#include "shell/wiring/estimate_list_commands.h"
#include "shell/window/main_window.h"
#include "shell/maintenance/tool_commands.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace nm {
namespace {

// Fixture on a scratch data module; the main window uses its command register, and opened collects
// every file the open hooks receive.
class EstimateListCommands : public test::DataModuleScratch {
protected:
    // Build the window only after the commands are registered, so its actions start enabled for
    // them.
    std::unique_ptr<TFrmMain> makeMain() {
        MainWindowServices s;
        s.commands = &commands;
        return std::make_unique<TFrmMain>(s);
    }
    CommandRegister commands;
    QStringList opened;
};

TEST_F(EstimateListCommands, Open2OpensTheChosenFilesInTurnAndKeepsTheFolder) {
    EstimateListCommandServices services;
    services.openEstimate = [this](TFrmMain&, const QString& file) { opened << file; };
    int maxSeen = -1;
    QString rootSeen;
    // What the fake chooser returns: the chosen files and the folder they were chosen in; a reset
    // choice stands for closing without OK.
    std::optional<EstimateListChoice> choice = EstimateListChoice{{"/x/a.nm8", "/x/b.nm7"}, scratch.path()};
    // Records the count limit and root folder the command passes in.
    services.choose = [&](QWidget*, int maxCnt, const QString& root) {
        maxSeen = maxCnt;
        rootSeen = root;
        return choice;
    };
    registerEstimateListCommands(commands, services);
    // The list's count setting must reach the chooser as maxCnt, 25 here.
    RegSettings::SetHyoMaxCnt(25);
    auto main = makeMain();
    const QString before = QDir::currentPath();
    EXPECT_TRUE(main->action("Open2")->isEnabled());
    main->runCommand("Open2");
    EXPECT_EQ(maxSeen, 25);
    // The root passed in is the current directory at the time of the call.
    EXPECT_EQ(rootSeen, before);
    EXPECT_EQ(opened, QStringList({"/x/a.nm8", "/x/b.nm7"}));
    // After OK the current directory becomes the chosen folder, compared in canonical form.
    EXPECT_EQ(QDir::currentPath(), QDir(scratch.path()).canonicalPath());

    choice.reset();
    main->runCommand("Open2");
    EXPECT_EQ(opened.size(), 2) << "closed without OK: nothing opens";

    CommandRegister bare;
    // With no choose service the command is not registered at all.
    registerEstimateListCommands(bare, {});
    EXPECT_FALSE(bare.has("Open2Click"));
}

TEST_F(EstimateListCommands, RestoreListsTheBackupCopiesInTheList) {
    ASSERT_FALSE(gBackUpDir.isEmpty());
    QDir().mkpath(gBackUpDir);
    // Two copies in the backup folder; only the one named with the "~=" prefix is expected in the
    // list.
    for (const char* name : {"~=FrmMis.nm8", "plain.nm8"}) {
        QFile f(gBackUpDir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::sampleEstimateFile(".nm8", {}));
    }
    ToolCommandServices tools;
    tools.openEstimate = [this](TFrmMain&, const QString& file) { opened << file; };
    registerToolCommands(commands, tools);
    auto main = makeMain();
    QStringList listed;
    QString caption;
    // Runs once the modal list's loop has started: takes the caption, waits for the scan, collects
    // the file column and presses open, which lets runCommand return.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<TFrmHyo4*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        caption = list->windowTitle();
        // The first scan runs once the window is on screen.
        (void)QTest::qWaitFor([&] { return !list->model().rows().empty(); });
        for (const auto& row : list->model().rows()) listed << row.cells[filelist::kColFile];
        list->btnOpenClick();
    });
    main->runCommand("B1");
    EXPECT_EQ(caption, "バックアップファイル一覧");
    EXPECT_EQ(listed, QStringList({"~=FrmMis.nm8"}));
    // The opened path is the backup folder joined with the file name and passed through cleanPath.
    EXPECT_EQ(opened, QStringList({QDir::cleanPath(gBackUpDir + "~=FrmMis.nm8")}));
}

}  // namespace
}  // namespace nm
