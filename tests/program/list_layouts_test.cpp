// The lists printed on report layouts in the real NM101, typed at under a
// virtual X server from a fresh data folder, whose layout folder the start
// fills with the list layouts: "帳票(&R)" > "品名マスタ(&H)" and the
// estimate file list's "印刷(&P)..." preview their lists and print them
// into the PDF file of the built-in PDF printer.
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


// Fixture for both tests: SetUp fills a fresh data folder with one item kind, two items and two
// estimate files, starts the program and activates its estimate window. Each test then opens a
// print dialog, calls PreviewAndPrint, closes its windows and calls Quit.
class ListLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        // The rows and files are written before Start, so the program finds them in its data
        // folder when it starts.
        run.WithData([this](TFrmDbm& dbm) {
            AppendRow(dbm.DbHin, QStringLiteral("M9HIMST.DB"),
                      {{"fCD", 1}, {"fHinsyu", 110}, {"fMei", QStringLiteral("配管材")}});
            // Two items under code 1001 and 1002: the preview check looks for SGP-25A and the PDF
            // check for SGP-20A, so both rows must reach the list.
            AppendRow(dbm.DbHin, QStringLiteral("M9HINMEI.DB"),
                      {{"fCD", 1001}, {"fHinban", "SGP-20A"}, {"fMei", QStringLiteral("配管用炭素鋼管_20A")},
                       {"fTani", QStringLiteral("本")}, {"fTanka", 2500}, {"fGenka", 1800}});
            AppendRow(dbm.DbHin, QStringLiteral("M9HINMEI.DB"),
                      {{"fCD", 1002}, {"fHinban", "SGP-25A"}, {"fMei", QStringLiteral("配管用炭素鋼管_25A")},
                       {"fTani", QStringLiteral("本")}, {"fTanka", 3200}, {"fGenka", 2300}});
            const QString estimates = run.File(QStringLiteral("data/Estimates/"));
            // Only the second estimate gets an fKMei, so the list test finds the first by its file
            // name and the second by 倉庫新築工事; their fKin values give 1,200,000 + 800,000 =
            // 2,000,000 as the sum that test expects.
            WriteEstimateFile(dbm, estimates + QStringLiteral("本社ビル改修.nm8"), {}, {},
                              {{"fKin", 1200000}, {"fGenka", 900000}, {"fTei1", QStringLiteral("甲建設株式会社")}},
                              run.File(QStringLiteral("data/Layouts/")));
            WriteEstimateFile(dbm, estimates + QStringLiteral("倉庫新築.nm8"), {}, {},
                              {{"fKin", 800000}, {"fGenka", 500000}, {"fTei1", QStringLiteral("乙工務店")},
                               {"fKMei", QStringLiteral("倉庫新築工事")}},
                              run.File(QStringLiteral("data/Layouts/")));
        });
        ASSERT_TRUE(run.Start(x));
        // Timeouts are in milliseconds: up to two minutes for the estimate window to appear.
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    // Previews with Alt+W and returns the texts of the preview's first
    // page; then prints with Enter into `pdfName` and returns its text.
    void PreviewAndPrint(const QString& dialog, const QString& pdfName, QString* shown, QString* printed) {
        // An ASSERT here returns only from this helper, not from the calling test, so the test
        // goes on with whatever `shown` and `printed` hold while gtest still marks it failed.
        ASSERT_TRUE(run.Activate(x, dialog));
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("alt+w")).Arguments()));
        const QString preview = x.WaitForWindow(QStringLiteral("印刷ﾌﾟﾚﾋﾟｭｰ"), 60000);
        ASSERT_FALSE(preview.isEmpty()) << run.Log().toStdString();
        // The preview's pages are read once the preview takes keys.
        ASSERT_TRUE(run.Activate(x, preview));
        // The preview writes its pages into prv.dat under the run's share folder; page 0 is played
        // into a PrimitiveLog at 96 dpi, whose lines hold the drawn texts in double quotes, which
        // is why the tests search for quoted strings.
        PageFileReader reader;
        ASSERT_TRUE(reader.Open(run.File(QStringLiteral("share/Nemoria/prv.dat"))));
        PrimitiveLog log(96);
        QString error;
        ASSERT_TRUE(PlayEmf(reader.PageAt(0), log, &error)) << error.toStdString();
        *shown = log.lines.join('\n');
        // The preview must be gone before the dialog is activated again, so that Enter reaches the
        // print dialog and not the preview.
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
        ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("印刷ﾌﾟﾚﾋﾟｭｰ"), 30000));

        ASSERT_TRUE(run.Activate(x, dialog));
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Return")).Arguments()));
        // Enter prints on the built-in PDF printer, which asks for a file; the title is matched as
        // a pattern, so either 保存 or Save is accepted.
        const QString save = run.FocusedWindow(x, QStringLiteral("保存|Save"), 30000);
        ASSERT_FALSE(save.isEmpty()) << run.Log().toStdString();
        const QString pdf = run.File(pdfName);
        ASSERT_TRUE(x.Xdo(KeyScript(20).Keys(QStringLiteral("ctrl+a")).Text(pdf)
                              .Keys(QStringLiteral("Return")).Arguments()));
        ASSERT_TRUE(WaitForWrittenFile(pdf)) << run.Log().toStdString();
        // Without poppler-utils `printed` stays empty; the tests skip their PDF checks only after
        // Quit.
        if (HavePdfTools()) *printed = RunPdfTool("pdftotext", {pdf, "-"});
    }

    // Ctrl+Q from the estimate window; the program must exit with code 0 within two minutes.
    void Quit() {
        ASSERT_TRUE(run.Activate(x, mainWindow));
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
        EXPECT_EQ(run.WaitForExit(120000), 0) << run.Log().toStdString();
    }

    MessageRecorder messages;
    XSession x;
    QString mainWindow;
    ProgramRun run;
};


TEST_F(ListLayouts, ItemMasterListFromTheReportsMenu) {
    // Alt+R opens 帳票(&R) and h chooses 品名マスタ(&H).
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+r"), QStringLiteral("h")));
    const QString dialog = x.WaitForWindow(QStringLiteral("品名ﾏｽﾀ 印刷"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    QString shown, printed;
    PreviewAndPrint(dialog, QStringLiteral("items.pdf"), &shown, &printed);
    EXPECT_TRUE(shown.contains(QStringLiteral("\"品名マスターリスト\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\"配管用炭素鋼管\"")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\"SGP-25A\"")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\"配管材\"")));
    // The print dialog stays open after printing, so it is closed with Escape before Quit.
    ASSERT_TRUE(run.Activate(x, dialog));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("品名ﾏｽﾀ 印刷"), 30000));
    Quit();
    // The skip comes after Quit, so the program has exited and the preview checks have run whether
    // or not the PDF can be read.
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(printed.contains(QStringLiteral("品名マスターリスト"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("SGP-20A")));
}

TEST_F(ListLayouts, EstimateListFromTheFileList) {
    // Alt+F then i opens the estimate file list; its own Alt+P opens the list's print dialog.
    ASSERT_TRUE(run.ChooseFromMenu(x, QStringLiteral("alt+f"), QStringLiteral("i")));
    const QString list = x.WaitForWindow(QStringLiteral("見積書一覧"), 30000);
    ASSERT_FALSE(list.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, list));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("alt+p")).Arguments()));
    const QString dialog = x.WaitForWindow(QStringLiteral("件名一覧表　印刷"), 30000);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    QString shown, printed;
    PreviewAndPrint(dialog, QStringLiteral("estimates.pdf"), &shown, &printed);
    EXPECT_TRUE(shown.contains(QStringLiteral("\"件 名 一 覧 表\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\"本社ビル改修.nm8\"")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\"倉庫新築工事\"")));
    // The sum of both estimates before tax.
    EXPECT_TRUE(shown.contains(QStringLiteral("\"2,000,000\"")));
    ASSERT_TRUE(run.Activate(x, dialog));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("件名一覧表　印刷"), 30000));
    // The file list is a window of its own and is closed too, so that Ctrl+Q goes to the estimate
    // window.
    ASSERT_TRUE(run.Activate(x, list));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("見積書一覧"), 30000));
    Quit();
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(printed.contains(QStringLiteral("件 名 一 覧 表"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("乙工務店")));
}

}  // namespace
}  // namespace nm::test
