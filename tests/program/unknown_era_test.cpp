// An estimate whose era the era table lacks, opened in the real NM101 through
// Ctrl+O and its typed name: the program asks whether to register the era,
// Yes opens "元号設定" on a new row holding the estimate's era name and
// offset, the letter typed and Enter post it, Esc closes the editor; the era
// is then in M10Rki.db and the estimate window's era list shows it.
#include "app/data_module.h"
#include "app/eras.h"
#include "program/program_run.h"
#include "program/window_report.h"
#include "program/x_session.h"
#include "support/estimate_files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nm::test {
namespace unknown_era {


class UnknownEra : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([this](TFrmDbm& dbm) {
            WriteEstimateFile(dbm, file(), {{0, 1, QStringLiteral("1001"), QStringLiteral("F1")}}, {},
                              {{"fRekiKu", "X"}, {"fNengo2", QStringLiteral("新元")}, {"fWa2", 2030},
                               {"fYY2", 2032}, {"fMM2", 4}, {"fDD2", 1}},
                              run.File(QString()));
        });
        run.ProbeWindows(run.File(QStringLiteral("window.txt")));
        ASSERT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, mainWindow));
    }

    QString file() const { return run.File(QStringLiteral("era.nm8")); }

    XSession x;
    ProgramRun run;
    QString mainWindow;
    WindowReport window{run.File(QStringLiteral("window.txt"))};
};

TEST_F(UnknownEra, YesRegistersTheEraAndTheWindowShowsIt) {
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, QStringLiteral("開く|Open"), file())) << run.Log().toStdString();

    // The question, answered Yes.
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^ネモリア8$"), 60000).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("y")).Arguments()));

    // The era editor on the new row, its letter typed and posted, then closed.
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^元号設定$"), 30000).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(80).Text(QStringLiteral("X")).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(x.Xdo(KeyScript(80).Pause(0.5).Keys(QStringLiteral("Escape")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^元号設定$"), 30000));

    // The window's era list now names the estimate's era.
    const auto shownEras = [&] { return window.Texts(QStringLiteral("CbGengo1"), WindowReport::Kind::ComboText); };
    EXPECT_TRUE(window.WaitFor([&] { return shownEras().contains(QStringLiteral("新元")); }, 30000))
        << shownEras().join(',').toStdString();

    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    if (!run.WindowBeforeExit(x, QStringLiteral("^ネモリア8$")).isEmpty()) {
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    }
    ASSERT_EQ(run.WaitForExit(60000), 0) << run.Log().toStdString();

    std::vector<EraRow> eras;
    run.WithData([&](TFrmDbm& dbm) { eras = readEraRows(dbm.TblRki); });
    ASSERT_FALSE(eras.empty());
    EXPECT_EQ(eras.front(), (EraRow{QStringLiteral("新元"), QStringLiteral("X"), 2030}));  // newest first
    EXPECT_EQ(std::count_if(eras.begin(), eras.end(), [](const EraRow& e) { return e.letter == "X"; }), 1);
}

}  // namespace unknown_era
}  // namespace nm::test
