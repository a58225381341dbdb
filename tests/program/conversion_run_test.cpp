// The real NM101 under Xvfb, typed at with real keys: the small version 7
// sample opened by its typed name and saved again as version 7 through the
// estimate window's "見積書変換" gives the file it was read from, its lines,
// memo pages, tree switch and embedded layout included.
#include "app/data_module.h"
#include "estimatefile/legacy/legacy_formats.h"
#include "platform/settings/ini_settings.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "samples/nm7_sample.h"
#include "samples/sample_model.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace nm::test {
namespace conversion_run {

const char* const kMainWindow = "ネモリア for Windows";

class ConversionRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([this](TFrmDbm&) {
            QFile f(sample());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sampleBytes);
            const QString layouts = IniSettings::RepDir();
            QDir().mkpath(layouts);
            for (const auto& layout : model.layouts) {
                QFile l(QDir(layouts).filePath(layout.name));
                ASSERT_TRUE(l.open(QIODevice::WriteOnly));
                l.write(layout.bytes);
            }
        });
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kMainWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(x.Focus(mainWindow));
    }

    QString sample() const { return run.File(QStringLiteral("sample.nm7")); }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    ProgramRun run;
    samples::SampleModel model = samples::smallModel();
    QByteArray sampleBytes = samples::nm7Bytes(model);
};

TEST_F(ConversionRun, TheSampleOpenedAndConvertedAgainIsTheSameFile) {
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("開く|Open"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(20).Pause(0.5).Keys(QStringLiteral("ctrl+a")).Text(sample())
                          .Keys(QStringLiteral("Return")).Arguments()));
    // The sample's tax rate is not today's: kept as it is (いいえ).
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("^ネモリア8$"), 30000).isEmpty());
    ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(0.5).Keys(QStringLiteral("n")).Arguments()));
    ASSERT_TRUE(x.Focus(mainWindow));
    // ファイル → 見積書変換(&C) from the estimate window's file menu.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(1.5).Arguments()));
    ASSERT_TRUE(x.Xdo({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("8"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(1).Keys(QStringLiteral("c")).Arguments()));
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("^見積書変換$"), 30000).isEmpty()) << run.Log().toStdString();
    // OK (the default button) on the first choice, then the name typed.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(0.5).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_FALSE(x.WaitForWindow(QStringLiteral("保存|Save"), 30000).isEmpty());
    const QString out = run.File(QStringLiteral("again.nm7"));
    ASSERT_TRUE(x.Xdo(KeyScript(20).Pause(0.5).Keys(QStringLiteral("ctrl+a")).Text(out)
                          .Keys(QStringLiteral("Return")).Arguments()));
    for (int i = 0; i < 100 && !QFile::exists(out); ++i) QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(out)) << run.Log().toStdString();
    ASSERT_TRUE(x.Focus(mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(1).Keys(QStringLiteral("ctrl+q")).Pause(1).Arguments()));
    // A question about changes, should the opening have made any, is answered No.
    if (!x.WaitForWindow(QStringLiteral("^ネモリア8$"), 3000).isEmpty()) {
        ASSERT_TRUE(x.Xdo(KeyScript(50).Pause(0.3).Keys(QStringLiteral("n")).Arguments()));
    }
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    ASSERT_EQ(written.size(), sampleBytes.size());
    const int size = samples::kNm7RecordSize;
    // The header of record 0 value by value: opening sets the year of the
    // estimate date again from its era, and the window shows a display
    // pattern it does not offer (3) as pattern 1. The tree switch and the
    // memo tab captions come back as they were.
    const RecordLayout& head = legacy::nm7Format().header0;
    const RecordValues got = decodeRecord(head, RecordBuffer::fromBytes(written.left(size)));
    const RecordValues was = decodeRecord(head, RecordBuffer::fromBytes(sampleBytes.left(size)));
    QStringList changed;
    for (size_t k = 0; k < got.size(); ++k)
        if (got[k] != was[k]) changed << QString::fromLatin1(head.fields[k].name);
    EXPECT_EQ(changed, (QStringList{"fYY2", "fWa2", "MeiPatNo"}));
    EXPECT_EQ(got[size_t(head.indexOf(kTreeHiddenValue))].toInt(), model.treeHidden ? 1 : 0);
    EXPECT_EQ(got[size_t(head.indexOf(kMemoTab1Value))].toString(), model.memoTab1);
    // Every other record, the lines with their pictures and long texts, the
    // items of the tree, the grid, the memo pages and the layout, byte for byte.
    for (int i = 1; i * size < sampleBytes.size(); ++i)
        EXPECT_EQ(written.mid(i * size, size), sampleBytes.mid(i * size, size))
            << "record " << i << " kind " << int(sampleBytes[i * size]);
}

}  // namespace conversion_run
}  // namespace nm::test
