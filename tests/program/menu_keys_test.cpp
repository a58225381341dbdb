// The menu bar's keys in the real NM101 under a virtual X server, pressed as
// a user presses them: with an estimate window open, Alt+F opens the
// estimate's file menu on every press (the main window's own file menu has
// given way to it), and once the estimate is closed the main file menu is
// back and opens on every press.
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/scratch.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

class MenuKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([](TFrmDbm&) {});
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }
    void quit() {
        ASSERT_TRUE(run.Activate(x, mainWindow));
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
        EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
    }
    // The menus of the main window's bar as last reported.
    QString barMenus() {
        const QStringList& menus = run.Window().Texts(QStringLiteral("FrmMain"), WindowReport::Kind::MenuBarMenus);
        return menus.isEmpty() ? QString() : menus.last();
    }
    // Alt+F to the main window: the menu that opened ("<owner>/<menu>"),
    // closed again with Escape; empty when none opened.
    QString altF() {
        if (!run.Activate(x, mainWindow) || !x.Xdo(KeyScript(50).Keys(QStringLiteral("alt+f")).Arguments()))
            return QStringLiteral("(no key)");
        QString opened;
        run.Window().WaitFor([&] { return !(opened = run.Window().OpenMenu()).isEmpty(); }, 10000);
        if (opened.isEmpty()) return {};
        EXPECT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
        EXPECT_TRUE(run.Window().WaitFor([&] { return run.Window().OpenMenu().isEmpty(); }, 30000));
        return opened;
    }

    MessageRecorder messages;
    XSession x;
    ProgramRun run;
    QString mainWindow;
};

TEST_F(MenuKeys, AltFOpensTheFileMenuOnEveryPressWithAndWithoutAnEstimate) {
    const QString mainMenus = QStringLiteral("FrmMain/file1 FrmMain/K6 FrmMain/K7 FrmMain/KR1 FrmMain/MnShow "
                                             "FrmMain/win1 FrmMain/MnTool FrmMain/Help1");
    ASSERT_TRUE(run.Window().WaitFor([&] { return barMenus() == mainMenus; }, 30000)) << barMenus().toStdString();

    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+n")).Arguments()));
    // The estimate's menus merged: its file, edit and estimate menus first,
    // the main file menu out of the bar.
    ASSERT_TRUE(run.Window().WaitFor([&] { return barMenus().contains(QStringLiteral("/Edit1")); }, 60000))
        << run.Log().toStdString();
    const QRegularExpressionMatch estimate = QRegularExpression(QStringLiteral("(FrmMis\\w*)/file1")).match(barMenus());
    ASSERT_TRUE(estimate.hasMatch()) << barMenus().toStdString();
    const QString estimateFile = estimate.captured(1) + QStringLiteral("/file1");
    EXPECT_EQ(barMenus(), QStringLiteral("%1/file1 %1/Edit1 %1/K1 ").arg(estimate.captured(1)) +
                              mainMenus.section(QLatin1Char(' '), 1))
        << barMenus().toStdString();
    for (int press = 1; press <= 4; ++press) EXPECT_EQ(altF(), estimateFile) << "press " << press;

    // The estimate closed by its title bar's close button (a new estimate
    // has nothing to save): the main file menu is back in its place and
    // Alt+F opens it.
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(run.Click(x, mainWindow, estimate.captured(1) + QStringLiteral(".close")));
    ASSERT_TRUE(run.Window().WaitFor([&] { return barMenus() == mainMenus; }, 30000)) << barMenus().toStdString();
    for (int press = 1; press <= 3; ++press) EXPECT_EQ(altF(), QStringLiteral("FrmMain/file1")) << "press " << press;
    quit();
}

}  // namespace
}  // namespace nm::test
