// The real NMLayoutV8 in a virtual X server: started from NM101's tools
// menu with real keys while NM101 stays open; by itself, one per user (a
// second start shows nothing and ends with 0, a killed one blocks no later
// start), switched between layouts with F10 and F9 and ended through the
// file menu with status 0 and no scratch file left.
#ifdef NMLAYOUTV8_PROGRAM

#include "layoutfile/default_layouts.h"
#include "layoutfile/layout_form.h"
#include "layoutfile/layout_reader.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/scratch.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

const char* const kEstimateWindow = "ネモリア for Windows";
const char* const kDesignerWindow = "^レポートエディタ：無題$";

// The designer's own folder in the run's user data folder.
QString DesignerFolder(const ProgramRun& run) { return run.File(QStringLiteral("share/Nemoria/NMLayoutV8")); }

// How many visible windows match the pattern now.
int WindowCount(const XSession& x, const QString& pattern) {
    QString found;
    x.Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern}, 5000, &found);
    return int(found.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

bool WaitUntilGone(const XSession& x, const QString& pattern, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (WindowCount(x, pattern) == 0) return true;
        QThread::msleep(200);
    }
    return false;
}

class DesignerRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)"; }

    MessageRecorder messages;
    XSession x;
};

TEST_F(DesignerRun, StartsFromTheEstimateProgramsToolsMenu) {
    ProgramRun run;
    ASSERT_TRUE(run.Ready());
    ASSERT_TRUE(run.AddProgram(QStringLiteral(NMLAYOUTV8_PROGRAM)));
    run.WithData([](TFrmDbm&) {});
    ASSERT_TRUE(run.Start(x));
    const QString estimate = x.WaitForWindow(QString::fromUtf8(kEstimateWindow), 120000);
    ASSERT_FALSE(estimate.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Focus(estimate));
    // "ツール(&T)" > "レーポートエディタ(&R)".
    ASSERT_TRUE(x.Xdo(KeyScript(100).Pause(0.5).Keys(QStringLiteral("alt+t")).Pause(0.5).Keys(QStringLiteral("r"))
                          .Arguments()));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 60000);
    ASSERT_FALSE(designer.isEmpty());
    EXPECT_EQ(WindowCount(x, QString::fromUtf8(kEstimateWindow)), 1);
    // A second designer of the same user shows nothing and ends with 0.
    EXPECT_EQ(run.RunOnce(x, QStringLiteral("NMLayoutV8"), 30000), 0);
    EXPECT_EQ(WindowCount(x, QStringLiteral("レポートエディタ")), 1);

    ASSERT_TRUE(x.Focus(designer));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Pause(0.5).Keys(QStringLiteral("alt+f")).Pause(0.5).Keys(QStringLiteral("x"))
                          .Arguments()));
    EXPECT_TRUE(WaitUntilGone(x, QString::fromUtf8(kDesignerWindow), 30000));
    EXPECT_EQ(WindowCount(x, QString::fromUtf8(kEstimateWindow)), 1);

    ASSERT_TRUE(x.Focus(estimate));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(0.5).Keys(QStringLiteral("ctrl+q")).Arguments()));
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
}

TEST_F(DesignerRun, OnePerUserLayoutKeysAndExitThroughTheFileMenu) {
    ProgramRun run(QStringLiteral(NMLAYOUTV8_PROGRAM));
    ASSERT_TRUE(run.Ready());
    // A designer that is killed leaves its lock file behind; the next start
    // still runs.
    EXPECT_EQ(run.RunOnce(x, QStringLiteral("NMLayoutV8"), 3000), -1);
    ASSERT_TRUE(WaitUntilGone(x, QString::fromUtf8(kDesignerWindow), 30000));
    ASSERT_TRUE(QFile::exists(DesignerFolder(run) + QStringLiteral("/nmrarep8.0")));
    // Scratch files an earlier run left.
    for (const char* name : {"temp001.dat", "prtundo.dat"}) {
        QFile file(DesignerFolder(run) + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    ASSERT_TRUE(run.Start(x));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 60000);
    ASSERT_FALSE(designer.isEmpty()) << run.Log().toStdString();
    EXPECT_FALSE(QFile::exists(DesignerFolder(run) + QStringLiteral("/temp001.dat")));

    EXPECT_EQ(run.RunOnce(x, QStringLiteral("NMLayoutV8"), 30000), 0);
    EXPECT_EQ(WindowCount(x, QStringLiteral("レポートエディタ")), 1);

    ASSERT_TRUE(x.Focus(designer));
    ASSERT_TRUE(x.Xdo(KeyScript(200).Pause(0.5).Keys(QStringLiteral("F10 F9")).Pause(0.5).Keys(QStringLiteral("alt+f"))
                          .Pause(0.5).Keys(QStringLiteral("x"))
                          .Arguments()));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();
    const QStringList left = QDir(DesignerFolder(run)).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("nmrarep8.0")});
}

// Files by typed names: Ctrl+O of a default layout, Save As ".rp2" through
// its question, Save As with the default extension; what was saved reads
// back in the print engine.
TEST_F(DesignerRun, OpensAndSavesLayoutsByTypedNames) {
    ProgramRun run(QStringLiteral(NMLAYOUTV8_PROGRAM));
    ASSERT_TRUE(run.Ready());
    QDir().mkpath(run.File(QStringLiteral("layouts")));
    const std::vector<DefaultLayout> defaults = DefaultLayouts();
    ASSERT_FALSE(defaults.empty());
    QString error;
    ASSERT_TRUE(WriteLayoutFile(run.File(QStringLiteral("layouts/est.rp8")), defaults.front().file, &error));
    const QString rp2 = run.File(QStringLiteral("layouts/old.rp2"));
    const QString copy = run.File(QStringLiteral("layouts/copy"));

    ASSERT_TRUE(run.Start(x));
    const QString designer = x.WaitForWindow(QString::fromUtf8(kDesignerWindow), 60000);
    ASSERT_FALSE(designer.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Focus(designer));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Pause(0.5).Keys(QStringLiteral("ctrl+o")).Pause(1.5)
                          .Text(run.File(QStringLiteral("layouts/est.rp8"))).Keys(QStringLiteral("Return"))
                          .Arguments()));
    const QString opened = x.WaitForWindow(QStringLiteral("^レポートエディタ：est\\.rp8$"), 30000);
    ASSERT_FALSE(opened.isEmpty()) << run.Log().toStdString();

    // Save As ".rp2": the question, OK; the older file is reopened and current.
    ASSERT_TRUE(x.Focus(opened));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Pause(0.5).Keys(QStringLiteral("alt+f")).Pause(0.5).Keys(QStringLiteral("a"))
                          .Pause(1.5).Keys(QStringLiteral("ctrl+a")).Text(rp2).Keys(QStringLiteral("Return"))
                          .Pause(1.5).Keys(QStringLiteral("Return"))
                          .Arguments()));
    const QString older = x.WaitForWindow(QStringLiteral("^レポートエディタ：old\\.rp2$"), 30000);
    ASSERT_FALSE(older.isEmpty()) << run.Log().toStdString();

    // Save As by a name without extension: ".rp8" is added, no question.
    ASSERT_TRUE(x.Focus(older));
    ASSERT_TRUE(x.Xdo(KeyScript(60).Pause(0.5).Keys(QStringLiteral("alt+f")).Pause(0.5).Keys(QStringLiteral("a"))
                          .Pause(1.5).Keys(QStringLiteral("ctrl+a")).Text(copy).Keys(QStringLiteral("Return"))
                          .Arguments()));
    const QString copied = x.WaitForWindow(QStringLiteral("^レポートエディタ：copy\\.rp8$"), 30000);
    ASSERT_FALSE(copied.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Focus(copied));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Pause(0.5).Keys(QStringLiteral("alt+f")).Pause(0.5).Keys(QStringLiteral("x"))
                          .Arguments()));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();

    for (const QString& path : {rp2, copy + QStringLiteral(".rp8")}) {
        TLayoutForm form;
        EXPECT_TRUE(FileLoadPro(form, path, {}, &error)) << path.toStdString() << " " << error.toStdString();
        EXPECT_GT(form.findChildren<QWidget*>().size(), 10);
    }
    TLayoutForm old;
    ASSERT_TRUE(FileLoadPro(old, rp2, {}, &error));
    EXPECT_EQ(old.Page.Version, 200);
}

}  // namespace
}  // namespace nm::test

#endif  // NMLAYOUTV8_PROGRAM
