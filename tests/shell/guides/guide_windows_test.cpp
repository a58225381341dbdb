// The main window's guide windows: creation once, saved and default bounds,
// the View menu's commands and the return to the standard layout.
#include "guides_fixture.h"

#include <QAction>
#include <QStatusBar>
#include <QTest>

namespace nm::test {
namespace {

class CodeGuideWindowsTest : public GuidesFixture {
protected:
    // Gives the main window a fixed 1200 by 800 size and shows it before each test, so the status
    // bar has a real position for defaultBottom to measure from.
    void SetUp() override {
        GuidesFixture::SetUp();
        frame->resize(1200, 800);
        frame->show();
        // Lets the resize and show take effect, so the status bar's geometry is laid out before
        // any guide is placed against it.
        QCoreApplication::processEvents();
    }
    // Where a guide goes without saved bounds: just above the status bar.
    int defaultBottom() const {
        // Maps the status bar's top edge from frame coordinates to global screen coordinates.
        // Guides compare frameGeometry().bottom() + 1 with it, because a QRect's bottom is the
        // last row inside it. A frame that ends on the row just above the bar therefore matches
        // exactly.
        return frame->mapToGlobal(QPoint(0, frame->stBar1()->y())).y();
    }
};

// ShowGide1 and ShowGide2 return true only on the call that creates the window. A second call
// returns false and keeps the same object at the position it was moved to.
TEST_F(CodeGuideWindowsTest, EachGuideIsMadeOnceAndKeepsItsBounds) {
    EXPECT_TRUE(guides->ShowGide1());
    TFrmGid* first = guides->FrmGid();
    first->move(33, 44);
    EXPECT_FALSE(guides->ShowGide1());
    EXPECT_EQ(guides->FrmGid(), first);
    EXPECT_EQ(first->pos(), QPoint(33, 44));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("コード ガイド [提出先]"));  // starts on kind 0
    EXPECT_TRUE(guides->ShowGide2());
    EXPECT_FALSE(guides->ShowGide2());
}

TEST_F(CodeGuideWindowsTest, WithoutSavedBoundsTheGuidesSitAboveTheStatusBar) {
    guides->ShowGide1();
    guides->ShowGide2();
    EXPECT_EQ(guides->FrmGid()->frameGeometry().left(), 0);
    EXPECT_EQ(guides->FrmGid()->frameGeometry().bottom() + 1, defaultBottom());
    // The material guide's default left edge is 450 logical pixels scaled by the screen DPI over
    // 96. At 144 DPI, for example, 450 * 144 / 96 = 675.
    EXPECT_EQ(guides->FrmGid2()->frameGeometry().left(), 450 * frame->screenDpi() / 96);
    EXPECT_EQ(guides->FrmGid2()->frameGeometry().bottom() + 1, defaultBottom());
}

// The frame a shown guide gets (from the window manager, or the test
// platform's margins) does not push it over the status bar.
TEST_F(CodeGuideWindowsTest, ShownGuidesStandOnTheStatusBarInTheirFrames) {
    guides->ShowGide1();
    guides->ShowGide2();
    // Both guides are checked the same way. The casts give the initializer list a single element
    // type.
    for (QWidget* guide : {static_cast<QWidget*>(guides->FrmGid()), static_cast<QWidget*>(guides->FrmGid2())}) {
        guide->show();
        // Waits until the window is actually exposed, so its frame margins are final before its
        // bottom is compared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
        QCoreApplication::processEvents();
        SCOPED_TRACE(guide->windowTitle().toStdString());
        EXPECT_EQ(guide->frameGeometry().bottom() + 1, defaultBottom());
    }
    // Moved by the user afterwards, it stays where it was put.
    guides->FrmGid()->move(40, 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(guides->FrmGid()->pos(), QPoint(40, 50));
}

TEST_F(CodeGuideWindowsTest, BoundsAndPanelColumnsAreSavedAtExitAndRestored) {
    // Saved bounds are left, top, right, bottom. So {100, 120, 400, 320} gives a 300 by 200 frame
    // at 100,120, as the next check expects.
    RegSettings::SetGide1Rect({100, 120, 400, 320});
    guides->ShowGide1();
    EXPECT_EQ(guides->FrmGid()->frameGeometry(), QRect(100, 120, 300, 200));  // frame included
    guides->ShowGide2();
    guides->FrmGid()->setGeometry(150, 160, 320, 210);
    guides->FrmGid2()->setGeometry(500, 170, 480, 260);
    guides->FrmGid2()->SpBtn4Click();  // three panels across
    const QRect codeBounds = guides->FrmGid()->frameGeometry();
    const QRect materialBounds = guides->FrmGid2()->frameGeometry();
    // Frees both guides, so FrmGid reads null afterwards. It also stores the bounds and the
    // three-column panel count that the fresh GuideWindows below reads back.
    guides->saveAndClose();
    EXPECT_EQ(guides->FrmGid(), nullptr);
    EXPECT_EQ(RegSettings::Gide2Col(), 3);

    // The next start.
    delete guides;
    // A fresh GuideWindows over the same frame stands for the next start. The bounds and column
    // count it shows come from the stored settings.
    guides = new GuideWindows(*frame);
    guides->ShowGide1();
    guides->ShowGide2();
    EXPECT_EQ(guides->FrmGid()->frameGeometry(), codeBounds);
    EXPECT_EQ(guides->FrmGid2()->frameGeometry(), materialBounds);
    EXPECT_EQ(guides->FrmGid2()->DBCtrGrd2->ColCount(), 3);
}

TEST_F(CodeGuideWindowsTest, TheStandardLayoutBringsTheGuidesBackToTheirDefaultPlaces) {
    RegSettings::SetGide1Rect({100, 120, 400, 320});
    RegSettings::SetGide2Rect({500, 120, 900, 320});
    guides->ShowGide1();
    guides->ShowGide2();
    // Clears both saved bounds and moves the existing guides back to their default places, shown.
    guides->resetToStandard();
    EXPECT_FALSE(RegSettings::Gide1Rect().has_value());
    EXPECT_FALSE(RegSettings::Gide2Rect().has_value());
    ASSERT_NE(guides->FrmGid(), nullptr);
    ASSERT_NE(guides->FrmGid2(), nullptr);
    EXPECT_TRUE(guides->FrmGid()->isVisible());
    EXPECT_TRUE(guides->FrmGid2()->isVisible());
    EXPECT_EQ(guides->FrmGid()->frameGeometry().left(), 0);
    EXPECT_EQ(guides->FrmGid()->frameGeometry().bottom() + 1, defaultBottom());
    // A guide that did not exist is not made.
    delete guides;
    guides = new GuideWindows(*frame);
    // No guide exists yet on this fresh instance, so the reset must leave both pointers null.
    guides->resetToStandard();
    EXPECT_EQ(guides->FrmGid(), nullptr);
    EXPECT_EQ(guides->FrmGid2(), nullptr);
}

TEST_F(CodeGuideWindowsTest, OpeningAnEstimateShowsNewGuidesUnlessTheyFollowTheFocus) {
    // With the MnAutoG item checked, ensureGuides creates the guides but leaves them hidden. With
    // it unchecked, after the rebuild below, it shows them.
    setAuto(true);
    guides->ensureGuides();
    EXPECT_FALSE(guides->FrmGid()->isVisible());
    EXPECT_FALSE(guides->FrmGid2()->isVisible());
    delete guides;
    // The immediately invoked lambda builds a host that answers only autoDisplay for this second
    // half.
    guides = new GuideWindows(*frame, [this] {
        GuideHost host;
        host.autoDisplay = [this] { return main.menuChecked(QStringLiteral("MnAutoG")); };
        return host;
    }());
    setAuto(false);
    guides->ensureGuides();
    EXPECT_TRUE(guides->FrmGid()->isVisible());
    EXPECT_TRUE(guides->FrmGid2()->isVisible());
}

TEST_F(CodeGuideWindowsTest, ViewMenuItemsShowAndHideTheGuides) {
    // A separate main window wired with the guide services, so the View menu's MIGide2 command
    // toggles the material guide through the command register.
    CommandRegister commands;
    MainWindowServices services;
    services.commands = &commands;
    addGuideServices(services);
    TFrmMain window(services);
    // Refreshes the actions' enabled state before the item is required to be enabled.
    window.updateCommandStates();
    QAction* item = window.action(QStringLiteral("MIGide2"));
    ASSERT_TRUE(item && item->isEnabled());
    window.runCommand(QStringLiteral("MIGide2"));
    TFrmGid2* guide = guideWindowsOf(window).FrmGid2();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(item->isChecked());
    window.runCommand(QStringLiteral("MIGide2"));
    EXPECT_FALSE(guide->isVisible());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(guideWindowsOf(window).FrmGid2(), guide);  // hidden, not freed
}

TEST_F(CodeGuideWindowsTest, TheMaterialGuideNamesTheCurrentItemMaster) {
    // An item master row with code 3, together with the fHikCD value 3, decides which name appears
    // in the material guide's title.
    append("M9hink.DB", {{"fCD", 3}, {"fMei", QStringLiteral("設備品名")}});
    setDrv("fHikCD", 3);
    guides->ShowGide2();
    EXPECT_EQ(guides->FrmGid2()->windowTitle(), QStringLiteral("材料 ガイド [設備品名]"));
}

}  // namespace
}  // namespace nm::test
