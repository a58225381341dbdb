// Which commands are enabled when, how registered handlers are reached, and
// how toolbar presses are forwarded to the active estimate window.
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"
#include "shell_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <gtest/gtest.h>

namespace nm {
namespace {

using test::FakeEstimate;

// A main window over a scratch shell environment and a command register whose handlers record
// "handler:sender" in called; the window reaches estimates through the fake finder, so tests can
// open fake estimate windows in it.
struct Windowed {
    test::ShellScratch env;
    CommandRegister commands;
    std::unique_ptr<TFrmMain> main;
    QStringList called;  // handler:sender

    Windowed() = default;
    // Must be called before main is used; handlers named here exist when the window is built,
    // while ones added later need updateCommandStates to take effect.
    void create(const QStringList& handlers = {}) {
        for (const QString& h : handlers)
            commands.add(h, [this, h](const CommandContext& c) { called << h + ":" + c.sender; });
        MainWindowServices services;
        services.commands = &commands;
        services.estimateLink = test::fakeEstimateFinder();
        main = std::make_unique<TFrmMain>(services);
    }
    // Dereferences the action found, so the component must be one the window has.
    bool enabled(const char* component) const {
        return main->action(QString::fromLatin1(component))->isEnabled();
    }
};

TEST(CommandEnabling, EstimateButtonsStartDisabledAndFollowSpBtnInit) {
    Windowed w;
    w.create({"New1Click", "Open1Click", "Open2Click"});
    // Items that need an estimate window: disabled at start, enabled by SpBtnEnable and disabled
    // again by SpBtnInit.
    const char* needEstimate[] = {"SpSave", "SpPrt", "SpUekai", "SpSitakai", "SpHaba", "SpKin",
                                  "SpKinSet", "SpSai", "SpFuku", "SpMail", "SpDEdit", "SpTree",
                                  "SpPEdit", "SpFuEdit", "SpSort", "SpKakeHen", "SpBtn24",
                                  "SpTMoji", "SpSum", "SBKake1"};
    for (const char* c : needEstimate) EXPECT_FALSE(w.enabled(c)) << c;
    // These are enabled with no estimate window open.
    for (const char* c : {"SpBtn3", "SpBtn4", "SpHyo", "SpAuto"}) EXPECT_TRUE(w.enabled(c)) << c;

    w.main->SpBtnEnable();
    for (const char* c : needEstimate) EXPECT_TRUE(w.enabled(c)) << c;
    w.main->action("SpTree")->setChecked(true);
    // Besides disabling, SpBtnInit unchecks SpTree, which was checked here.
    w.main->SpBtnInit();
    for (const char* c : needEstimate) EXPECT_FALSE(w.enabled(c)) << c;
    EXPECT_FALSE(w.main->action("SpTree")->isChecked());  // raised again
}

TEST(CommandEnabling, CommandsWithoutHandlerStayDisabled) {
    Windowed w;
    w.create({"K8Click", "MnList9Click"});
    // Registered: enabled. Not registered: present and disabled.
    EXPECT_TRUE(w.enabled("K8"));
    // MnList19 shares MnList9Click, so registering that one handler enables both.
    EXPECT_TRUE(w.enabled("MnList19"));
    // New1 and SpBtn3 are disabled here because New1Click is not registered yet; SpBtn3 runs
    // New1Click, as the next test shows.
    for (const char* c : {"New1", "Open1", "SpBtn3", "K9", "MnHin", "S1", "C1", "K3", "MIGide1"})
        EXPECT_FALSE(w.enabled(c)) << c;
    // Built into the window: enabled without registration.
    for (const char* c : {"Exit1", "MnInit", "MnShowCap", "SBStnd", "Cascade1", "About1", "N2", "F1"})
        EXPECT_TRUE(w.enabled(c)) << c;

    // A handler registered after the window exists takes effect on the next update.
    w.commands.add("New1Click", [](const CommandContext&) {});
    // Adding a handler does not refresh the actions by itself; only this update does.
    w.main->updateCommandStates();
    EXPECT_TRUE(w.enabled("New1"));
    EXPECT_TRUE(w.enabled("SpBtn3"));
}

TEST(CommandEnabling, SharedHandlersLearnTheSender) {
    Windowed w;
    w.create({"MnList9Click", "MnHinClick", "K9Click", "New1Click"});
    // Each component runs the handler it maps to with its own name as the sender, so one handler
    // serves several items.
    for (const char* c : {"MnList9", "MnList19", "MnList5", "MnHsy", "N18", "K9", "SpBtn3"})
        w.main->runCommand(QString::fromLatin1(c));
    EXPECT_EQ(w.called, QStringList({"MnList9Click:MnList9", "MnList9Click:MnList19", "MnList9Click:MnList5",
                                     "MnHinClick:MnHsy", "K9Click:N18", "K9Click:K9", "New1Click:SpBtn3"}));
}

TEST(CommandEnabling, MasterListNumbersAndCaptions) {
    struct Case {
        const char* name;
        int number;
        const char* caption;
    };
    // The number comes from the digits after "MnList"; with no digits the number is 0 and the
    // caption empty.
    const Case cases[] = {
        {"MnList9", 9, "提出先マスタ 印刷"}, {"MnList19", 19, "グループ名マスタ 印刷"},
        {"MnList5", 5, "担当者マスタ 印刷"}, {"MnList10", 10, "複合単価式マスタ 印刷"},
        {"MnList14", 14, "明細印刷ヘッダファイル 印刷"}, {"MnList15", 15, "ｾｯﾄ品番マスタ 印刷"},
        {"MnList", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(masterListNumber(QString::fromLatin1(c.name)), c.number) << c.name;
        EXPECT_EQ(masterListCaption(c.number), QString::fromUtf8(c.caption)) << c.name;
    }
}

TEST(CommandEnabling, ReportMenuNeedsAnEstimateWindow) {
    Windowed w;
    w.create({"MnLstGenClick", "MnLstZaiClick", "MnLstHatClick"});
    // Report item states are computed when their menu is about to show; with no estimate window
    // all three stay disabled.
    emit w.main->menu("KR1")->aboutToShow();
    for (const char* c : {"MnLstGen", "MnLstZai", "MnLstHat"}) EXPECT_FALSE(w.enabled(c)) << c;

    FakeEstimate* mis = test::openFakeEstimate(*w.main);
    emit w.main->menu("KR1")->aboutToShow();
    EXPECT_TRUE(w.enabled("MnLstGen"));
    EXPECT_TRUE(w.enabled("MnLstZai"));
    // MnLstHat needs both the material summary page Tbs4 and an enabled order print button,
    // checked in the two steps below.
    EXPECT_FALSE(w.enabled("MnLstHat"));  // not on the material summary page
    mis->page = "Tbs4";
    emit w.main->menu("KR1")->aboutToShow();
    EXPECT_FALSE(w.enabled("MnLstHat"));  // its print button is disabled
    mis->orderPrint = true;
    emit w.main->menu("KR1")->aboutToShow();
    EXPECT_TRUE(w.enabled("MnLstHat"));
}

TEST(CommandEnabling, ShortcutRunsTheMenusOpeningHandlerFirst) {
    Windowed w;
    w.create({"MnLstGenClick"});
    test::openFakeEstimate(*w.main);
    emit w.main->menu("KR1")->aboutToShow();
    QAction* report = w.main->action("MnLstGen");
    ASSERT_TRUE(report->isEnabled());
    // The estimate window goes; the item still looks enabled until its menu
    // opens, but reaching it by its shortcut opens the menu's state first.
    delete w.main->mdiArea()->subWindowList().first();
    // Triggering it first recomputes the menu's states, which finds no estimate, disables the item
    // and skips the handler.
    report->trigger();
    EXPECT_TRUE(w.called.isEmpty());
    EXPECT_FALSE(report->isEnabled());
}

TEST(CommandEnabling, ViewMenuTreeAndPicture) {
    Windowed w;
    w.create({"MnImageClick"});
    // Before any estimate opens, neither the tree nor the picture item is enabled.
    emit w.main->menu("MnShow")->aboutToShow();
    EXPECT_FALSE(w.enabled("MnTree"));
    EXPECT_FALSE(w.enabled("MnImage"));

    FakeEstimate* mis = test::openFakeEstimate(*w.main);
    // The MnTree check mirrors the estimate's tree flag; MnImage is enabled only on page Tbs2.
    mis->tree = false;
    emit w.main->menu("MnShow")->aboutToShow();
    EXPECT_TRUE(w.enabled("MnTree"));
    EXPECT_FALSE(w.main->action("MnTree")->isChecked());
    EXPECT_FALSE(w.enabled("MnImage"));
    mis->page = "Tbs2";
    emit w.main->menu("MnShow")->aboutToShow();
    EXPECT_TRUE(w.enabled("MnImage"));

    // The menu item and the button switch the tree together.
    w.main->runCommand("MnTree");
    EXPECT_TRUE(mis->tree);
    EXPECT_TRUE(w.main->action("MnTree")->isChecked());
    EXPECT_TRUE(w.main->action("SpTree")->isChecked());
}

TEST(CommandEnabling, AutomaticGuidesDisableTheGuideItems) {
    Windowed w;
    w.create({"MIGide1Click", "MIGide2Click"});
    EXPECT_TRUE(w.enabled("MIGide1"));
    // MnAutoG toggles its own check; while checked, both guide items are disabled even though
    // their handlers are registered.
    w.main->runCommand("MnAutoG");
    EXPECT_TRUE(w.main->action("MnAutoG")->isChecked());
    EXPECT_FALSE(w.enabled("MIGide1"));
    EXPECT_FALSE(w.enabled("MIGide2"));
    w.main->runCommand("MnAutoG");
    EXPECT_TRUE(w.enabled("MIGide1"));
    EXPECT_TRUE(w.enabled("MIGide2"));
}

TEST(Forwarding, ToolbarPressesReachTheEstimateWindowUnderTheirConditions) {
    struct Case {
        const char* button;
        const char* page;
        const char* field;
        const char* handler;  // "" when nothing is to happen
        const char* senderItem;
    };
    // Each case sets the fake estimate's page and current field, presses the button and expects
    // one forwarded call with that handler and sender item, or none when the handler is empty;
    // e.g. SpPEdit does nothing on Tbs1 but runs MnMEditClick on Tbs2, and SBKake1 forwards only
    // on fKake.
    const Case cases[] = {
        {"SpSave", "Tbs1", "", "Save1Click", ""},
        {"SpSai", "Tbs1", "", "K11Click", "K11"},
        {"SpGenHen", "Tbs2", "", "MnTanHenClick", "MnGenHen"},
        {"SpGSuHen", "Tbs2", "", "MnMSuHenClick", "MnGSuHen"},
        {"SpPEdit", "Tbs1", "", "", ""},
        {"SpPEdit", "Tbs2", "", "MnMEditClick", ""},
        {"SpBtn21", "Tbs2", "fMTan", "MnRoumClick", ""},
        {"SpBtn22", "Tbs2", "fMGen", "MnKeiClick", ""},
        {"SpBtn23", "Tbs2", "fHinCD", "", ""},
        {"SpBtn25", "Tbs2", "fMGen", "MnZai1Click", "MnZai2"},
        {"SpKakeP", "Tbs2", "fHinCD", "MnKinPClick", "MnKakeP"},
        {"SpTMoji", "Tbs1", "", "MnTMojiClick", ""},
        {"SpSum", "Tbs2", "fHinCD", "MnSyouClick", ""},
        {"SpNyu", "Tbs2", "fMTan", "", ""},
        {"SBKake1", "Tbs2", "fKake", "MnKakeClick", ""},
        {"SBKake1", "Tbs2", "fMTan", "", ""},
        {"SpMail", "Tbs1", "", "Send1Click", ""},
        {"SpPrt", "Tbs1", "", "click", "PrintSetup1"},
    };
    Windowed w;
    w.create();
    FakeEstimate* mis = test::openFakeEstimate(*w.main);
    // Enables the toolbar so a press is never stopped by a disabled action before the forwarding
    // conditions are checked.
    w.main->SpBtnEnable();
    for (const Case& c : cases) {
        // Cleared per case so that the size check sees only this press.
        mis->calls.clear();
        mis->page = c.page;
        mis->field = c.field;
        w.main->runCommand(QString::fromLatin1(c.button));
        if (!*c.handler) {
            EXPECT_TRUE(mis->calls.empty()) << c.button << " " << c.field;
            continue;
        }
        ASSERT_EQ(mis->calls.size(), 1u) << c.button;
        EXPECT_EQ(mis->calls[0].handler, QString::fromLatin1(c.handler)) << c.button;
        EXPECT_EQ(mis->calls[0].senderItem, QString::fromLatin1(c.senderItem)) << c.button;
    }
}

TEST(Forwarding, ReachesOnlyTheActiveEstimateWindow) {
    Windowed w;
    w.create();
    FakeEstimate* mis = test::openFakeEstimate(*w.main);
    // Another kind of child window becomes the active one.
    QMdiSubWindow* other = w.main->mdiArea()->addSubWindow(new QWidget);
    other->show();
    w.main->mdiArea()->setActiveSubWindow(other);
    // The items are enabled although the active window is no estimate, so only the forwarding's
    // own check can stop the presses.
    w.main->SpBtnEnable();  // as if a window had just closed without SpBtnInit
    w.main->runCommand("SpSave");
    w.main->runCommand("SpKinP");
    EXPECT_TRUE(mis->calls.empty());
    // The presses are dropped without any message or beep.
    EXPECT_TRUE(w.env.messages.shown.empty());
    EXPECT_EQ(w.env.messages.beeps, 0);
}

TEST(StatusBar, AutoMasterPanelAndEstimateMenuMark) {
    Windowed w;
    w.create();
    FakeEstimate* mis = test::openFakeEstimate(*w.main);
    // Each SpAuto press toggles the estimate's auto master flag and the text of status panel 2
    // together.
    w.main->runCommand("SpAuto");
    EXPECT_EQ(w.main->statusPanel(2)->text(), QStringLiteral("ｵｰﾄﾏｽﾀ ON"));
    EXPECT_TRUE(mis->autoMaster);
    w.main->runCommand("SpAuto");
    EXPECT_EQ(w.main->statusPanel(2)->text(), QString());
    EXPECT_FALSE(mis->autoMaster);
}

TEST(StatusBar, HintsUseTheActiveEstimateWindowsGrid) {
    Windowed w;
    w.create();
    FakeEstimate* mis = test::openFakeEstimate(*w.main);
    // The two grid flags choose the key hint in panel 1: {true, true} gives the add, insert and
    // delete keys, {true, false} the register and cancel keys.
    mis->grid = {true, true};
    w.main->SetStatusMsg(29);
    EXPECT_EQ(w.main->statusPanel(0)->text(), QStringLiteral("数量　入力"));
    EXPECT_EQ(w.main->statusPanel(1)->text(), QStringLiteral("[追加：↓] [挿入：Ins] [削除：Ctrl+Del]"));
    mis->grid = {true, false};
    w.main->SetStatusMsg(29);
    EXPECT_EQ(w.main->statusPanel(1)->text(), QStringLiteral("[登録：↑↓] [キャンセル：Esc]"));
    // Message 0 leaves panel 0 as one space and panel 1 with only the cancel key.
    w.main->SetStatusMsg(0);
    EXPECT_EQ(w.main->statusPanel(0)->text(), QStringLiteral(" "));
    EXPECT_EQ(w.main->statusPanel(1)->text(), QStringLiteral("[キャンセル：Esc]"));
    w.main->clearStatusMsg();
    EXPECT_TRUE(w.main->statusPanel(0)->text().isEmpty());
    // DisplayKakeKu shows gKakeKu in panel 3 as "歩掛 3".
    w.main->gKakeKu = 3;
    w.main->DisplayKakeKu();
    EXPECT_EQ(w.main->statusPanel(3)->text(), QStringLiteral("歩掛 3"));
}

}  // namespace
}  // namespace nm
