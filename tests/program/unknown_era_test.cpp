// An estimate whose era the era table lacks, opened in the real NM101 through
// Ctrl+O and its typed name: the program asks whether to register the era,
// Yes opens "元号設定" on a new row holding the estimate's era name and
// offset, the letter typed and Enter post it, Esc closes the editor; the era
// is then in M10Rki.db and the estimate window's era list shows it. Named
// on the command line, the estimate asks its question over the main window,
// once the splash has gone.
#include "app/data_module.h"
#include "app/eras.h"
#include "program/program_run.h"
#include "program/window_report.h"
#include "program/x_session.h"
#include "support/estimate_files.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdlib>
#include <map>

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
    }

    // Starts NM101 with the arguments and waits for its main window.
    void start(const QStringList& arguments = {}) {
        ASSERT_TRUE(run.Start(x, arguments));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        ASSERT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
    }

    // Where a window lies on the screen, empty when xdotool cannot tell.
    QRect geometry(const QString& window) const {
        QString out;
        if (!x.Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, 10000, &out)) return {};
        std::map<QString, int> v;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            v[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
        return QRect(v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]);
    }

    QString file() const { return run.File(QStringLiteral("era.nm8")); }

    XSession x;
    ProgramRun run;
    QString mainWindow;
    WindowReport window{run.File(QStringLiteral("window.txt"))};
};

TEST_F(UnknownEra, YesRegistersTheEraAndTheWindowShowsIt) {
    start();
    ASSERT_TRUE(run.Activate(x, mainWindow));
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

// The estimate named on the command line (a file opened from the desktop):
// the question comes once the splash has gone and the main window is on
// screen, centred on the main window (not over a guide).
TEST_F(UnknownEra, AtStartTheQuestionComesAfterTheSplashCentredOnTheMainWindow) {
    // A desktop's stacking and focus, where openbox is installed.
    x.StartWindowManager();
    ASSERT_TRUE(run.Start(x, {file()}));
    const QString question = x.WaitForWindow(QStringLiteral("^ネモリア8$"), 120000);
    ASSERT_FALSE(question.isEmpty()) << run.Log().toStdString();
    // The splash (480 by 300, without a title) is gone by then.
    QString shown;
    ASSERT_TRUE(x.Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QStringLiteral(".*")},
                      10000, &shown));
    for (const QString& window : shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_NE(geometry(window).size(), QSize(480, 300)) << window.toStdString();
    mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 5000);
    ASSERT_FALSE(mainWindow.isEmpty());
    // Centred across; down, a window manager's title bars may shift it.
    const QRect box = geometry(question), main = geometry(mainWindow);
    ASSERT_FALSE(box.isEmpty());
    ASSERT_FALSE(main.isEmpty());
    EXPECT_LE(std::abs(box.center().x() - main.center().x()), 4);
    EXPECT_LE(std::abs(box.center().y() - main.center().y()), 32)
        << box.x() << ',' << box.y() << ' ' << box.width() << 'x' << box.height() << " over " << main.x() << ','
        << main.y() << ' ' << main.width() << 'x' << main.height();

    ASSERT_TRUE(run.Activate(x, question));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    ASSERT_TRUE(x.WaitUntilGone(QStringLiteral("^ネモリア8$"), 30000));
    ASSERT_TRUE(run.Activate(x, mainWindow));
    ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()));
    if (!run.WindowBeforeExit(x, QStringLiteral("^ネモリア8$")).isEmpty()) {
        ASSERT_TRUE(x.Xdo(KeyScript(50).Keys(QStringLiteral("n")).Arguments()));
    }
    EXPECT_EQ(run.WaitForExit(60000), 0) << run.Log().toStdString();
}

}  // namespace unknown_era
}  // namespace nm::test
