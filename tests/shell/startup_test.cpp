// The program entry: the order of the start, and the release of the data
// module however the start ends.
#include "controls/program_pictures.h"
#include "platform/errors.h"
#include "shell/window/splash_form.h"
#include "shell/startup.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <stdexcept>

namespace nm {
namespace {

// Fills a StartupPlan whose data-module create and destroy and whose message loop each append to
// steps, so a test can compare the order of the start. It also keeps what the main window showed
// when the loop began. env and port give a scratch program folder, a scratch registry and a
// headless main-window port for the recorder's lifetime.
struct StartRecorder {
    test::ShellScratch env;
    test::HeadlessPortRegistration port;
    QStringList steps;
    int code = 0;
    bool throwInCreate = false;
    QString caption;
    QImage icon;
    bool maximised = false;
    bool splashAlive = true;
    bool splashDuringCreate = false;

    // Each call builds a fresh plan whose lambdas capture this, so the recorder must outlive
    // runNm101.
    StartupPlan plan() {
        StartupPlan p;
        port.addTo(p.mainWindow);
        p.dataModule.create = [this] {
            steps << "create";
            // The splash is on screen while the data module is created.
            splashDuringCreate = findSplash();
            if (throwInCreate) throw Error(QStringLiteral("broken"));
            return code;
        };
        p.dataModule.destroy = [this] { steps << "destroy"; };
        // The loop does not run events. It takes the caption, the 32-pixel icon, the maximised
        // flag and whether a splash is still visible at the moment the loop is entered, then
        // returns 0.
        p.messageLoop = [this](TFrmMain& main) {
            steps << "loop";
            caption = main.windowTitle();
            icon = main.windowIcon().pixmap(32).toImage();
            maximised = main.windowState().testFlag(Qt::WindowMaximized);
            splashAlive = findSplash();
            return 0;
        };
        return p;
    }
    // True only while a visible TFrmSpr is among the top-level widgets.
    static bool findSplash() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmSpr*>(w) && w->isVisible()) return true;
        return false;
    }
};

TEST(Startup, NormalStartShowsTheMainWindowAndFreesEverythingAtTheEnd) {
    StartRecorder r;
    const StartupOutcome outcome = runNm101(r.plan());
    EXPECT_TRUE(outcome.mainWindowShown);
    // destroy comes after the loop, so the data module is released only once the message loop has
    // returned.
    EXPECT_EQ(r.steps, QStringList({"create", "loop", "destroy"}));
    EXPECT_EQ(r.caption, QStringLiteral("ネモリア for Windows Ver.8"));
    // The program's own icon, not the toolkit's.
    EXPECT_FALSE(r.icon.isNull());
    EXPECT_TRUE(r.icon == programPicture(QStringLiteral("nemoria")).pixmap(32).toImage());
    EXPECT_TRUE(r.maximised);
    EXPECT_TRUE(r.splashDuringCreate);
    EXPECT_FALSE(r.splashAlive);  // released once the main window exists
}

TEST(Startup, NonZeroResultCodeEndsWithoutMainWindow) {
    // Each nonzero code from create skips the loop and comes back as the outcome's resultCode, yet
    // destroy still runs and no splash is left.
    for (int code : {2, 3, 4, 7}) {
        StartRecorder r;
        r.code = code;
        const StartupOutcome outcome = runNm101(r.plan());
        EXPECT_EQ(outcome.resultCode, code);
        EXPECT_FALSE(outcome.mainWindowShown) << code;
        EXPECT_EQ(r.steps, QStringList({"create", "destroy"})) << code;
        EXPECT_FALSE(StartRecorder::findSplash()) << code;
    }
}

TEST(Startup, AMainWindowWithoutPortStopsTheStart) {
    StartRecorder r;
    StartupPlan plan = r.plan();
    // Without registerMainWindow the main window gets no port. runNm101 must throw
    // std::logic_error before the loop, and it must still destroy the data module and leave no
    // port registered.
    plan.mainWindow.registerMainWindow = nullptr;
    EXPECT_THROW(runNm101(plan), std::logic_error);
    EXPECT_EQ(r.steps, QStringList({"create", "destroy"}));  // no message loop
    EXPECT_FALSE(hasMainWindowPort());
    EXPECT_FALSE(StartRecorder::findSplash());
}

TEST(Startup, ExceptionDuringTheStartStillReleasesTheDataModule) {
    StartRecorder r;
    r.throwInCreate = true;
    // The Error thrown inside create leaves runNm101 only after destroy has been recorded.
    EXPECT_THROW(runNm101(r.plan()), Error);
    EXPECT_EQ(r.steps, QStringList({"create", "destroy"}));
    EXPECT_FALSE(StartRecorder::findSplash());
}

TEST(Startup, CommandLineChoosesTheFileToOpen) {
    struct Case {
        QStringList args;
        bool opens;
        int flag;
    };
    // The file to open is args[0], and it opens only when it ends in a dotted extension such as
    // .nm8, .Nm5 or .nv4 in any case; a bare "nm8" or a name whose dot sits in a folder does not
    // open. The flag is 1 only when a third argument is exactly "1", so "2", "1 " and no third
    // argument all give 0.
    const Case cases[] = {
        {{}, false, 0},
        {{"a.nm8"}, true, 0},
        {{"/home/u/A.NM8"}, true, 0},
        {{"x.Nm5"}, true, 0},
        {{"x.nv4", "b.nm8", "1"}, true, 1},
        {{"x.nm8", "b.nm8", "2"}, true, 0},
        {{"x.nm8", "b.nm8"}, true, 0},
        {{"x.nm8", "b.nm8", "1 "}, true, 0},
        {{"notes.txt"}, false, 0},
        {{"nm8"}, false, 0},
        {{"dir.nm8/file"}, false, 0},
    };
    for (const Case& c : cases) {
        const auto open = commandLineOpen(c.args);
        EXPECT_EQ(open.has_value(), c.opens) << c.args.join(' ').toStdString();
        // Both conditions guard c.args[0]: the empty-argument case must never be indexed, even
        // when commandLineOpen wrongly returns a value.
        if (open && c.opens) {
            EXPECT_EQ(open->file, c.args[0]);
            EXPECT_EQ(open->flag, c.flag) << c.args.join(' ').toStdString();
        }
    }
}

TEST(Startup, FirstShowOpensTheCommandLineFileOnce) {
    test::ShellScratch env;
    QStringList opened;
    MainWindowServices services;
    services.openMisFile = [&](TFrmMain&, const QString& file, int flag) {
        opened << file + ":" + QString::number(flag);
    };
    TFrmMain main(services);
    // setCommandLine marks the open as pending with CreateSW = 1. The first show consumes it, so
    // hiding and showing again must not open the file a second time.
    main.setCommandLine({"C:/est/A.NM8", "B.nm8", "1"});
    EXPECT_EQ(main.CreateSW, 1);
    main.show();
    main.hide();
    main.show();
    // The open is checked only after queued events have run.
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList({"C:/est/A.NM8:1"}));
    EXPECT_EQ(main.CreateSW, 0);
}

// The estimate of the command line opens from the message loop, with the
// main window on screen and the splash gone: a question its opening asks
// stands over the main window, not behind the splash.
TEST(Startup, TheCommandLineFileOpensOnceTheSplashHasGone) {
    StartRecorder r;
    StartupPlan plan = r.plan();
    plan.arguments = {"a.nm8"};
    bool opened = false, splashThen = true, mainShownThen = false;
    plan.mainWindow.openMisFile = [&](TFrmMain& main, const QString&, int) {
        opened = true;
        splashThen = StartRecorder::findSplash();
        mainShownThen = main.isVisible();
    };
    // This loop only drains the pending events, and that is where the queued open runs. By then
    // the splash must be gone and the main window visible, which the lambda above records.
    plan.messageLoop = [](TFrmMain&) {
        QApplication::processEvents();
        return 0;
    };
    runNm101(plan);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(splashThen);
    EXPECT_TRUE(mainShownThen);
}

}  // namespace
}  // namespace nm
