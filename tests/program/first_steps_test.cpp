// The real NM101 in a virtual X server, met as a new user meets it: the
// tools menu's "レーポートエディタ" without NMLayoutV8 beside NM101 says which
// program is missing and where it was looked for; under a window manager
// the guides that come with a new estimate stand on the main window's
// status bar in their frames, never over it; and Down on a new estimate's
// empty detail page starts line 1, as the status bar's legend says, which
// is typed and saved.
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

const char* const kNewUserGuide = "材料 ガイド";

// The probe's lines "<object name>\t<text>" so far.
QStringList probeLines(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The last text the probe noted for `object`.
QString lastNote(const QStringList& lines, const QString& object) {
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->startsWith(object + QLatin1Char('\t'))) return it->section(QLatin1Char('\t'), 1);
    return {};
}

class FirstSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
    }
    // Starts NM101 on a fresh data folder with its windows probed.
    void start() {
        run.ProbeWindows(probe());
        run.WithData([](TFrmDbm&) {});
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }
    QString probe() const { return run.File(QStringLiteral("window.txt")); }
    // Waits up to `timeoutMs` for the probe's lines to satisfy `done`.
    bool waitForProbe(const std::function<bool(const QStringList&)>& done, int timeoutMs) const {
        return WaitUntil([&] { return done(probeLines(probe())); }, timeoutMs);
    }
    void quit() {
        ASSERT_TRUE(run.Activate(x, mainWindow));
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
        EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
    }

    MessageRecorder messages;
    XSession x;
    ProgramRun run;
    QString mainWindow;
};

TEST_F(FirstSteps, TheReportEditorMissingBesideTheProgramIsNamedWithItsFolder) {
    start();
    // "ツール(&T)" > "レーポートエディタ(&R)", with no NMLayoutV8 in the run's program folder.
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+t"), QStringLiteral("r")));
    const QString expected = QStringLiteral("プログラム NMLayoutV8 が見つかりません。 探した場所：") +
                             QDir::toNativeSeparators(QFileInfo(run.File(QStringLiteral("bin"))).absoluteFilePath());
    EXPECT_TRUE(waitForProbe([&](const QStringList& lines) {
        for (const QString& line : lines)
            if (line.contains(expected)) return true;
        return false;
    }, 60000)) << probeLines(probe()).join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Return")).Arguments()));
    quit();
}

TEST_F(FirstSteps, GuidesStandOnTheStatusBarInTheirWindowManagersFrames) {
    if (!x.StartWindowManager()) GTEST_SKIP() << "openbox is not installed: the guides' frames are not checked";
    start();
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+n")).Arguments()));
    ASSERT_FALSE(x.WaitForWindow(QString::fromUtf8(kNewUserGuide), 30000).isEmpty());
    // Each guide's frame ends where the main window's status bar begins.
    auto standsOnTheBar = [](const QStringList& lines, const QString& guide) {
        const QStringList frame = lastNote(lines, guide + QStringLiteral("#frame")).split(QLatin1Char(' '));
        const QString top = lastNote(lines, QStringLiteral("StBar1#top"));
        return frame.size() == 4 && !top.isEmpty() && frame[1].toInt() + frame[3].toInt() == top.toInt();
    };
    for (const char* guide : {"FrmGid", "FrmGid2"}) {
        SCOPED_TRACE(guide);
        EXPECT_TRUE(waitForProbe([&](const QStringList& lines) { return standsOnTheBar(lines, QLatin1String(guide)); },
                                 30000))
            << "frame " << lastNote(probeLines(probe()), QLatin1String(guide) + QStringLiteral("#frame")).toStdString()
            << ", status bar at " << lastNote(probeLines(probe()), QStringLiteral("StBar1#top")).toStdString();
    }
    quit();
}

TEST_F(FirstSteps, DownOnANewEstimatesEmptyPageStartsLineOne) {
    start();
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+n")).Arguments()));
    ASSERT_FALSE(x.WaitForWindow(QString::fromUtf8(kNewUserGuide), 30000).isEmpty());
    // The detail page, the grid clicked, then Down as the legend offers.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("F11")).Arguments()));
    ASSERT_TRUE(run.WaitForShown(QStringLiteral("DBGrd1"))) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("600"), QStringLiteral("250"),
                       QStringLiteral("click"), QStringLiteral("1")}));
    KeyScript keys(80);
    keys.Pause(0.3).Keys(QStringLiteral("Down")).Pause(0.3);
    // A remark line: its code, its text, and Down to the next line, which
    // Esc takes back.
    keys.Text(QStringLiteral("91003")).Keys(QStringLiteral("Return")).Text(QStringLiteral("N1"));
    keys.Keys(QStringLiteral("Return Down")).Pause(0.3).Keys(QStringLiteral("Escape")).Pause(0.3);
    ASSERT_TRUE(x.Xdo(keys.Arguments(), 60000));

    const QString file = run.File(QStringLiteral("first.nm8"));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+s")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, QStringLiteral("保存|Save"), file)) << run.Log().toStdString();
    ASSERT_TRUE(WaitForWrittenFile(file)) << run.Log().toStdString();
    quit();

    const SavedEstimate saved = run.ReadEstimate(file);
    ASSERT_EQ(saved.lines.size(), 1u);
    EXPECT_EQ(saved.lines[0].gyoNo, 1);
    EXPECT_EQ(saved.lines[0].code, "91003");
    EXPECT_EQ(saved.lines[0].name, "N1");
}

}  // namespace
}  // namespace nm::test
