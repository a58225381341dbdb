// The customer list of the Reports menu in the real NM101, typed at under a
// virtual X server: "帳票(&R)" > "提出先(&C)" opens its print dialog, the
// preview shows the customers, and printing writes them into the PDF file
// of the built-in PDF printer.
#include "app/data_module.h"
#include "device/emf_player.h"
#include "print/page_file.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/estimate_files.h"
#include "support/pdf_tools.h"
#include "support/primitive_log.h"
#include "support/scratch.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace nm::test {
namespace {


class MasterList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([](TFrmDbm& dbm) {
            AppendRow(dbm.DbTbl, QStringLiteral("M8TIS.DB"),
                      {{"fTeiCD", 1}, {"fTei1", QStringLiteral("甲建設株式会社")}, {"fHasu", 2}, {"fTRitsu", 95}});
            AppendRow(dbm.DbTbl, QStringLiteral("M8TIS.DB"),
                      {{"fTeiCD", 2}, {"fTei1", QStringLiteral("乙工務店")}, {"fTei2", QStringLiteral("御中")}});
        });
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    ProgramRun run;
};

// The texts drawn on the first page of the preview's page file.
QStringList ListPreviewTexts(const QString& pageFile) {
    PageFileReader reader;
    if (!reader.Open(pageFile)) return {};
    PrimitiveLog log(96);
    QString error;
    if (!PlayEmf(reader.PageAt(0), log, &error)) return {};
    return log.lines;
}


TEST_F(MasterList, CustomerListPreviewedAndPrintedFromTheReportsMenu) {
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+r"), QStringLiteral("c")));
    const QString dialog = x.WaitForWindow(QStringLiteral("提出先マスタ 印刷"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, dialog));

    // The preview.
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("alt+w")).Arguments()));
    const QString preview = x.WaitForWindow(QStringLiteral("印刷ﾌﾟﾚﾋﾟｭｰ"), 30000);
    ASSERT_FALSE(preview.isEmpty()) << run.Log().toStdString();
    // The preview's pages are read once the preview takes keys.
    ASSERT_TRUE(run.Activate(x, preview));
    const QString shown = ListPreviewTexts(run.File(QStringLiteral("share/Nemoria/prv.dat"))).join('\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("\"提出先マスターリスト\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\"甲建設株式会社\"")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\"乙工務店\"")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\"切り捨て\"")));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("印刷ﾌﾟﾚﾋﾟｭｰ"), 30000));

    // Printed on the built-in PDF printer: Enter prints, the file is asked for.
    ASSERT_TRUE(run.Activate(x, dialog));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Return")).Arguments()));
    const QString save = run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000);
    ASSERT_FALSE(save.isEmpty()) << run.Log().toStdString();
    const QString pdf = run.File(QStringLiteral("customers.pdf"));
    ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(pdf)
                          .Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(WaitForWrittenFile(pdf)) << run.Log().toStdString();

    // The dialog stays open for the next print; Escape closes it.
    ASSERT_TRUE(run.Activate(x, dialog));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("提出先マスタ 印刷"), 30000));
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();

    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    const QString text = RunPdfTool("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("提出先マスターリスト"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("甲建設株式会社")));
    EXPECT_TRUE(text.contains(QStringLiteral("乙工務店")));
}

}  // namespace
}  // namespace nm::test
