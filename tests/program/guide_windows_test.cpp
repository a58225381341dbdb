// The guide windows of the real NM101 under a window manager (openbox), as
// a user's desktop frames them: the bounds saved at the exit come back
// the same at every start, frame and all, and the guides stand in front of
// the main window also when an estimate named on the command line brings
// them with the program's first show.
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/estimate_files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

const char* const kCodeGuideTitle = "^コード ガイド";
const char* const kMaterialGuideTitle = "^材料 ガイド";

class GuideWindowsRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        if (!x.StartWindowManager()) GTEST_SKIP() << "openbox is not installed: the guides' frames are not checked";
    }
    // Starts NM101 with its windows probed into a file of this start.
    void start(int n, const QStringList& arguments = {}) {
        run.ProbeWindows(run.File(QStringLiteral("window-%1.txt").arg(n)));
        ASSERT_TRUE(run.Start(x, arguments));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }
    void quit() {
        ASSERT_TRUE(run.Activate(x, mainWindow));
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
        EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
    }
    // Whether the window stands above the main window.
    bool inFrontOfMain(const QString& window) const {
        const QStringList order = x.StackingOrder();
        return order.contains(mainWindow) && order.indexOf(window) > order.indexOf(mainWindow);
    }

    MessageRecorder messages;
    XSession x;
    ProgramRun run;
    QString mainWindow;
};

TEST_F(GuideWindowsRun, SavedBoundsComeBackTheSameAtEveryStart) {
    auto text = [](const QRect& r) {
        return QStringLiteral("%1 %2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    QRect first[2];
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        if (n == 1) run.WithData([](TFrmDbm&) {});
        start(n);
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+n")).Arguments()));
        const QString guides[2] = {x.WaitForWindow(QString::fromUtf8(kCodeGuideTitle), 30000),
                                   x.WaitForWindow(QString::fromUtf8(kMaterialGuideTitle), 30000)};
        for (int g = 0; g < 2; ++g) {
            SCOPED_TRACE(g == 0 ? "code guide" : "material guide");
            ASSERT_FALSE(guides[g].isEmpty());
            if (n == 1) {
                // The first start: at the default place, the frame on the
                // status bar, as the window manager has framed it.
                const bool placed = WaitUntil([&] {
                    const QStringList& tops =
                        run.Window().Texts(QStringLiteral("StBar1"), WindowReport::Kind::StatusBarTop);
                    first[g] = x.FrameGeometry(guides[g]);
                    return !tops.isEmpty() && first[g].bottom() + 1 == tops.last().toInt();
                }, 30000);
                ASSERT_TRUE(placed) << text(first[g]);
            } else {
                // Later starts: the saved bounds, not grown by the frame.
                QRect now;
                EXPECT_TRUE(WaitUntil([&] { return (now = x.FrameGeometry(guides[g])) == first[g]; }, 30000))
                    << text(now) << ", first start " << text(first[g]);
            }
        }
        quit();
    }
}

TEST_F(GuideWindowsRun, GuidesStandInFrontOfTheMainWindowAfterAStartWithAnEstimate) {
    const QString file = run.File(QStringLiteral("command_line.nm8"));
    run.WithData([&](TFrmDbm& dbm) {
        WriteEstimateFile(dbm, file, {}, {}, {}, run.File(QStringLiteral("data/")));
    });
    start(1, {file});
    const QString code = x.WaitForWindow(QString::fromUtf8(kCodeGuideTitle), 60000);
    const QString material = x.WaitForWindow(QString::fromUtf8(kMaterialGuideTitle), 60000);
    ASSERT_FALSE(code.isEmpty()) << run.Log().toStdString();
    ASSERT_FALSE(material.isEmpty()) << run.Log().toStdString();
    auto guidesInFront = [&] { return inFrontOfMain(code) && inFrontOfMain(material); };
    const auto order = [&] { return x.StackingOrder().join(QLatin1Char(' ')).toStdString(); };
    EXPECT_TRUE(WaitUntil(guidesInFront, 30000))
        << "main " << mainWindow.toStdString() << ", guides " << code.toStdString() << " " << material.toStdString()
        << ", stacking " << order();
    // At their default places, their frames on the status bar.
    QRect frame;
    EXPECT_TRUE(WaitUntil([&] {
        const QStringList& tops = run.Window().Texts(QStringLiteral("StBar1"), WindowReport::Kind::StatusBarTop);
        frame = x.FrameGeometry(code);
        return !tops.isEmpty() && frame.left() == 0 && frame.bottom() + 1 == tops.last().toInt();
    }, 30000)) << frame.x() << " " << frame.y() << " " << frame.width() << "x" << frame.height();

    // The main window raised (a click on it) keeps them in front.
    ASSERT_TRUE(x.Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    EXPECT_TRUE(WaitUntil(guidesInFront, 30000)) << "stacking " << order();

    // And a new estimate as well.
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+n")).Arguments()));
    ASSERT_TRUE(WaitUntil([&] { return !run.Window().Busy(); }, 30000));
    ASSERT_TRUE(x.Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    EXPECT_TRUE(WaitUntil(guidesInFront, 30000)) << "stacking " << order();
    EXPECT_EQ(x.FrameGeometry(code), frame);  // where it stood
    quit();
}

}  // namespace
}  // namespace nm::test
