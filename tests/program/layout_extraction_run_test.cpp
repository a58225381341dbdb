// The real NM101 under Xvfb, typed at with real keys: a version 7 estimate
// that carries two layouts opened by its typed name, "レポートファイルを
// 展開(&R)..." from the estimate window's file menu, the first entry
// unticked with the space bar and Enter on "展開" into a new folder chosen
// through "参照...": the folder holds the second layout alone, byte for
// byte as embedded.
#include "program/program_run.h"
#include "program/x_session.h"
#include "samples/nm7_sample.h"
#include "samples/sample_model.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace nm::test {
namespace layout_extraction_run {

TEST(LayoutExtractionRun, OneOfTwoLayoutsExtractedIntoANewFolder) {
    MessageRecorder messages;
    XSession x;
    ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
    ProgramRun run;
    ASSERT_TRUE(run.Ready());

    samples::SampleModel model = samples::smallModel();
    QByteArray second(1200, '\0');
    for (int i = 0; i < second.size(); ++i) second[i] = char(i * 11 + 5);
    model.layouts.push_back({QStringLiteral("請求書表.rp7"), second});
    ASSERT_EQ(model.layouts.size(), 2u);
    const QString sample = run.File(QStringLiteral("sample.nm7"));
    const QString folder = run.File(QStringLiteral("extracted"));
    run.WithData([&](TFrmDbm&) {
        QFile f(sample);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(samples::nm7Bytes(model));
        ASSERT_TRUE(QDir().mkpath(folder));
    });
    ASSERT_TRUE(run.Start(x));
    const QString mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
    ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, mainWindow));

    // Opened by its typed name, its tax rate kept (いいえ).
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("開く|Open"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(sample)
                          .Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    ASSERT_TRUE(run.Activate(x, mainWindow));

    // ファイル → レポートファイルを展開(&R).
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(run.WaitForMenu());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("r")).Arguments()));
    const QString dialog = run.FocusedWindow(x, QStringLiteral("^レポートファイル展開$"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    // "参照..." (after the folder field): the new folder typed into the
    // folder dialog; then the list, its first entry unticked.
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Tab space")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^フォルダを選択して下さい。$"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(folder)
                          .Keys(QStringLiteral("Return")).Arguments()));
    // Without a window manager the focus stays where the folder dialog was:
    // given back once that dialog is gone.
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^フォルダを選択して下さい。$"), 30000));
    ASSERT_TRUE(run.Activate(x, dialog));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Tab space")).Pause(0.3)
                          .Keys(QStringLiteral("Return")).Arguments()));

    // The dialog closes once every ticked layout is written.
    const QString out = QDir(folder).filePath(model.layouts[1].name);
    ASSERT_TRUE(WaitForWrittenFile(out)) << run.Log().toStdString();
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^レポートファイル展開$"), 120000)) << run.Log().toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{model.layouts[1].name});
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), second);

    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    if (!run.WindowBeforeExit(x, QStringLiteral("^ネモリア8$")).isEmpty()) {
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    }
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
}

}  // namespace layout_extraction_run
}  // namespace nm::test
