// The Tools menu's maintenance commands, the options command and the hidden
// diagnostic items as the main window reaches them: their registration, the
// refusals while estimate windows are open, the restore from a backup copy,
// the table viewer and the reports on the active estimate window.
#include "app/maintenance/diagnostic_links.h"
#include "app/options_data_fixture.h"
#include "platform/errors.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"
#include "shell/maintenance/tool_commands.h"
#include "shell/options/options_dialog.h"
#include "shell/tableviewer/diagnostic_commands.h"
#include "shell/tableviewer/table_viewer.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

namespace nm {
namespace {

// An estimate window as the diagnostic commands see it.
class DiagnosedEstimate : public QWidget, public EstimateDiagnostics {
public:
    // Keeps the columns N19 asks to hide, for comparison with the expected list.
    void hideSummaryColumns(const std::vector<int>& columns) override { hidden = columns; }
    // Collects the memo lines N22 appends. Lines accumulate across calls.
    void appendHeaderMemoLines(const QStringList& lines) override { memo << lines; }
    // Answers the N26 query from edited, which the test flips between runs.
    bool editMeiFlg() const override { return edited; }
    std::vector<int> hidden;
    QStringList memo;
    bool edited = false;
};

// Replaces the tool commands' open and backup-choice services with recorders. openEstimate logs
// each file. chooseBackup logs the folder it was offered and returns whatever chosen holds, and an
// empty value acts as a cancelled choice.
class MaintenanceMenu : public test::DataModuleScratch {
protected:
    void SetUp() override {
        test::DataModuleScratch::SetUp();
        services.openEstimate = [this](TFrmMain&, const QString& file) { opened << file; };
        services.chooseBackup = [this](QWidget*, const QString& dir) {
            chooserDirs << dir;
            return chosen;
        };
    }
    // Registers the tool commands with the recording services in the shared register, then builds
    // a main window over that register.
    std::unique_ptr<TFrmMain> makeMain() {
        registerToolCommands(commands, services);
        MainWindowServices s;
        s.commands = &commands;
        return std::make_unique<TFrmMain>(s);
    }
    // Adds the child to the MDI area, shows it and makes it active. The diagnostic commands act on
    // the active estimate window, and the repairs refuse while any is open.
    template <class W>
    static W* openChild(TFrmMain& main, W* child) {
        QMdiSubWindow* sub = main.mdiArea()->addSubWindow(child);
        sub->show();
        main.mdiArea()->setActiveSubWindow(sub);
        return child;
    }
    // Runs `inspect` on the modal dialog that the command opens, then closes it.
    static void whenModal(const std::function<void(QWidget*)>& inspect) {
        // The zero-delay timer fires inside the modal dialog's own event loop, after the command
        // has opened it. Rejecting the dialog ends that loop, so the command returns to the test.
        QTimer::singleShot(0, [inspect] {
            QWidget* modal = QApplication::activeModalWidget();
            inspect(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
    }

    CommandRegister commands;
    ToolCommandServices services;
    QStringList opened;
    QStringList chooserDirs;
    QString chosen;
};

TEST_F(MaintenanceMenu, CommandsAreRegisteredAndTheDiagnosticItemsAreNeverShown) {
    auto main = makeMain();
    for (const char* item : {"Minit1", "S1", "B1", "MnMIndex1", "C1"})
        EXPECT_TRUE(main->action(item)->isEnabled()) << item;
    QStringList visible;
    for (QAction* a : main->menu("MnTool")->actions())
        if (a->isVisible() && !a->isSeparator()) visible << a->objectName();
    // C1 must be the last visible item, so every diagnostic item checked below sits in MnTool
    // without being visible.
    EXPECT_EQ(visible.last(), "C1");
    for (const char* item : {"KEN1", "KBN1", "MEI1", "MeiLog1", "WKen1", "WMEI1", "GRD1", "Mem1", "REP1", "PMei1",
                             "KMei1", "WGtoN1", "N19", "N21", "N22", "N26"}) {
        QAction* a = main->action(item);
        ASSERT_NE(a, nullptr) << item;
        EXPECT_FALSE(a->isVisible()) << item;
        EXPECT_TRUE(main->menu("MnTool")->actions().contains(a)) << item;
        // Each hidden item still has a handler registered under its name plus Click.
        EXPECT_TRUE(commands.has(QString::fromLatin1(item) + "Click")) << item;
    }

    // Without an open routine there is no restore command.
    CommandRegister bare;
    // Registered without services, there is no open routine, so B1Click is left out while S1Click
    // remains.
    registerToolCommands(bare);
    EXPECT_FALSE(bare.has("B1Click"));
    EXPECT_TRUE(bare.has("S1Click"));
}

TEST_F(MaintenanceMenu, RepairsAreRefusedWhileAnEstimateWindowIsOpen) {
    auto main = makeMain();
    openChild(*main, new DiagnosedEstimate);
    main->runCommand("S1");
    main->runCommand("MnMIndex1");
    // The refusal text starts with a CR LF pair, and both repair commands show the same text once
    // each.
    const QString refusal = "\r\n表示中の見積書があります。修復作業を行うには全ての見積書を閉じてください。";
    EXPECT_EQ(recorder.texts(), QStringList({refusal, refusal}));
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(MaintenanceMenu, RestoreOpensTheChosenBackupCopy) {
    auto main = makeMain();
    chosen = gBackUpDir + "~=FrmMis.nm8";
    main->runCommand("B1");
    // The chooser is offered the backup folder, and the returned path is passed to openEstimate.
    EXPECT_EQ(chooserDirs, QStringList({gBackUpDir}));
    EXPECT_EQ(opened, QStringList({chosen}));

    // Cancelled list: nothing opens. No backup folder: nothing at all.
    chosen.clear();
    main->runCommand("B1");
    EXPECT_EQ(opened.size(), 1);
    // With gBackUpDir empty the chooser is not called, so chooserDirs stays at two entries and no
    // message is shown.
    gBackUpDir.clear();
    main->runCommand("B1");
    EXPECT_EQ(chooserDirs.size(), 2);
    EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(MaintenanceMenu, OptionsCommandShowsTheDialogModallyOverTheMainWindow) {
    auto main = makeMain();
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFrmDrv*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), main.get());
        seen = true;
    });
    main->runCommand("Minit1");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(main->findChildren<TFrmDrv*>().isEmpty());  // freed after the command
}

TEST_F(MaintenanceMenu, TableItemsShowTheirTablesAndButton1ComparesTheFirstTwoWindows) {
    // Four detail rows: two for FrmMis and one each for FrmMis_1 and FrmMis_2. The viewer opens
    // with all four, and Button1 splits them by fMisNo.
    for (const auto& [misNo, line] : {std::pair{"FrmMis", 1}, {"FrmMis", 2}, {"FrmMis_1", 1}, {"FrmMis_2", 1}})
        appendRow(settingsDir(), "M9MEISAI.DB", {{"fMisNo", misNo}, {"fKouNo", 0}, {"fGyoNo", line}});
    auto main = makeMain();
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* viewer = qobject_cast<TFrDbMei*>(modal);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->windowTitle(), "FrDbMei");
        ASSERT_TRUE(viewer->Table1.Active());
        ASSERT_TRUE(viewer->Table2.Active());
        EXPECT_EQ(viewer->Table1.RecordCount(), 4);
        // Narrows Table1 to FrmMis's two rows and opens Table2 on FrmMis_1's single row.
        viewer->Button1Click();
        EXPECT_EQ(viewer->Table1.RecordCount(), 2);
        EXPECT_EQ(viewer->Table2.RecordCount(), 1);
        EXPECT_EQ(viewer->Table2.FieldByName("fMisNo").AsString(), "FrmMis_1");
        seen = true;
    });
    main->runCommand("MEI1");
    EXPECT_TRUE(seen);

    // A single-table item leaves the lower grid closed, also after Button1.
    seen = false;
    whenModal([&](QWidget* modal) {
        auto* viewer = qobject_cast<TFrDbMei*>(modal);
        ASSERT_NE(viewer, nullptr);
        // KEN1 shows M10KENMEI.DB in the upper grid only.
        EXPECT_EQ(viewer->Table1.TableName(), "M10KENMEI.DB");
        EXPECT_FALSE(viewer->Table2.Active());
        const int rows = viewer->Table1.RecordCount();
        viewer->Button1Click();  // no second window's rows to show
        EXPECT_FALSE(viewer->Table2.Active());
        EXPECT_EQ(viewer->Table1.RecordCount(), rows);
        seen = true;
    });
    main->runCommand("KEN1");
    EXPECT_TRUE(seen);
}

TEST_F(MaintenanceMenu, AMissingTableRaisesTheTableErrorAndFreesTheViewer) {
    auto main = makeMain();
    // The handler is called directly, so its Error reaches EXPECT_THROW. The viewer it built must
    // already be gone when the exception leaves.
    dbm->DbIni.DeleteTable("M10WGtoN.DB");
    EXPECT_THROW(commands.find("WGtoN1Click")({main.get(), "WGtoN1"}), Error);
    EXPECT_TRUE(main->findChildren<TFrDbMei*>().isEmpty());
}

TEST_F(MaintenanceMenu, DiagnosticItemsReportOnTheActiveEstimateWindowAndTheGuide) {
    auto main = makeMain();
    main->runCommand("N26");  // no estimate window: nothing
    EXPECT_TRUE(recorder.shown.empty());

    DiagnosedEstimate* mis = openChild(*main, new DiagnosedEstimate);
    main->runCommand("N26");
    mis->edited = true;
    main->runCommand("N26");
    // N26 shows 未修正 while editMeiFlg is false and 修正 once it is true, each as a separate message.
    EXPECT_EQ(recorder.texts(), QStringList({"未修正", "修正"}));

    main->runCommand("N19");
    // The exact column list that N19 passes to hideSummaryColumns.
    EXPECT_EQ(mis->hidden, (std::vector<int>{4, 9, 10, 11, 14, 15, 16, 17}));
    main->runCommand("N22");
    ASSERT_EQ(mis->memo.size(), 2);
    // N22 appends the current printer lines as two entries. The second is required to read as a
    // non-negative number.
    EXPECT_EQ(mis->memo, currentPrinterLines());
    EXPECT_GE(mis->memo[1].toInt(), 0);

    struct Guide : MaterialGuideDiagnostics {
        void fitCodeLabels() override { ++fitted; }
        int fitted = 0;
    } guide;
    // This first N21 runs with no material guide registered, so nothing counts. After registration
    // the second N21 calls fitCodeLabels once. Resetting to nullptr keeps the registration from
    // outliving the local object.
    main->runCommand("N21");
    setMaterialGuideDiagnostics(&guide);
    main->runCommand("N21");
    setMaterialGuideDiagnostics(nullptr);
    EXPECT_EQ(guide.fitted, 1);
}

}  // namespace
}  // namespace nm
