// The real NMMigrate in a virtual X server: started from NM101's tools menu
// (NM101 asks, ends, and the tool's window shows on NM101's work folder),
// its two folder browse dialogs opened and cancelled, and "閉じる" ending
// it, the work folder free again. A picture of the window is kept when
// NM_SCREENSHOT_DIR names a folder.
#ifdef NMMIGRATE_PROGRAM

#include "app/data_folder_lock.h"
#include "app/data_module.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/scratch.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

const char* const kToolWindow = "^見積書一括変換V8$";

// Clicks the point of the window (client coordinates).
bool ClickAt(const XSession& x, const QString& window, int px, int py) {
    return x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(px),
                  QString::number(py), QStringLiteral("click"), QStringLiteral("1")});
}

TEST(MigrateRun, StartsFromTheEstimateProgramBrowsesAndCloses) {
    MessageRecorder messages;
    XSession x;
    ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
    ProgramRun run;
    ASSERT_TRUE(run.Ready());
    ASSERT_TRUE(run.AddProgram(QStringLiteral(NMMIGRATE_PROGRAM)));
    QString workFolder;
    run.WithData([&](TFrmDbm& dbm) { workFolder = dbm.GetAliasPath(QStringLiteral("NMRAINI8")); });
    ASSERT_TRUE(run.Start(x));
    const QString estimate = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
    ASSERT_FALSE(estimate.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, estimate));
    // "ツール(&T)" > "見積書一括変換(&F)...", then "はい" to the question.
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+t"), QStringLiteral("f")));
    const QString question = x.WaitForWindow(QStringLiteral("^ネモリア8$"), 30000);
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(run.Activate(x, question));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Return")).Arguments()));
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();

    const QString tool = x.WaitForWindow(QString::fromUtf8(kToolWindow), 120000);
    ASSERT_FALSE(tool.isEmpty());
    // The tool holds the work folder: NM101 would be refused now.
    EXPECT_EQ(LockDataFolder(workFolder, QStringLiteral("NM101")).result, FolderLock::Result::Held);

    QString geometry;
    ASSERT_TRUE(x.Xdo({QStringLiteral("getwindowgeometry"), tool}, 10000, &geometry));
    EXPECT_TRUE(geometry.contains(QStringLiteral("672x400"))) << geometry.toStdString();
    const QString shot = run.File(QStringLiteral("migrate_window.png"));
    QProcess import;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.Display());
    import.setProcessEnvironment(env);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), tool, shot});
    if (import.waitForFinished(30000) && import.exitCode() == 0) {
        EXPECT_EQ(QImage(shot).size(), QSize(672, 400));
        const QString keep = qEnvironmentVariable("NM_SCREENSHOT_DIR");
        if (!keep.isEmpty()) QImage(shot).save(keep + QStringLiteral("/migrate_window.png"));
    }

    // Each "参照..." opens the folder dialog with its caption; Cancel.
    const std::pair<QPoint, const char*> browse[] = {{{605, 74}, "変換元フォルダを選択してください。"},
                                                     {{605, 108}, "変換先フォルダを選択してください。"}};
    for (const auto& [at, caption] : browse) {
        SCOPED_TRACE(caption);
        ASSERT_TRUE(ClickAt(x, tool, at.x(), at.y()));
        const QString dialog = x.WaitForWindow(QString::fromUtf8(caption), 30000);
        ASSERT_FALSE(dialog.isEmpty());
        ASSERT_TRUE(run.Activate(x, dialog));
        ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Escape")).Arguments()));
        EXPECT_TRUE(x.WaitUntilGone(QString::fromUtf8(caption), 30000));
    }

    // "閉じる" ends the tool, and the work folder is free again.
    ASSERT_TRUE(ClickAt(x, tool, 608, 354));
    EXPECT_TRUE(x.WaitUntilGone(QString::fromUtf8(kToolWindow), 30000));
    EXPECT_TRUE(WaitUntil(
        [&] { return LockDataFolder(workFolder, QStringLiteral("test")).result == FolderLock::Result::Taken; },
        60000));
}

}  // namespace
}  // namespace nm::test

#endif  // NMMIGRATE_PROGRAM
