// The toolbar bands of the real NM101 dragged with the mouse through the X
// server: ToolBar4's band, alone on the second row, dragged by its grip onto
// the first row; the layout is saved at exit (BarWidth, BarBreak,
// BarVisible, BarName) and the next start shows the same layout.
#include "app/data_module.h"
#include "platform/settings/registry_settings.h"
#include "program/program_run.h"
#include "program/window_report.h"
#include "program/x_session.h"

#include <QRect>
#include <gtest/gtest.h>

#include <array>

namespace nm::test {
namespace toolbar_bands {

constexpr int kToolbars = 5;

// The last place the probe reported of ToolBar1..5 ("x,y,w,h"); an empty
// rectangle for one not reported or hidden.
std::array<QRect, kToolbars> places(WindowReport& window) {
    std::array<QRect, kToolbars> out{};
    for (int n = 1; n <= kToolbars; ++n) {
        const QStringList& texts = window.Texts(QStringLiteral("ToolBar%1").arg(n), WindowReport::Kind::ToolbarPlace);
        const QStringList v = texts.isEmpty() ? QStringList() : texts.back().split(',');
        if (v.size() == 4) out[size_t(n - 1)] = QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
    }
    return out;
}

bool allShown(const std::array<QRect, kToolbars>& p) {
    return std::all_of(p.begin(), p.end(), [](const QRect& r) { return !r.isEmpty(); });
}

QString text(const std::array<QRect, kToolbars>& p) {
    QStringList out;
    for (const QRect& r : p) out << QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return out.join(' ');
}

class ToolbarBands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        run.WithData([](TFrmDbm&) {});
    }

    // Starts the program with the probe writing into `report`'s file and
    // waits until all five toolbars are shown; their places.
    std::array<QRect, kToolbars> start(WindowReport& report, const QString& probeFile) {
        run.ProbeWindows(probeFile);
        EXPECT_TRUE(run.Start(x));
        mainWindow = x.WaitForWindow(QString::fromUtf8(kEstimateProgramWindow), 120000);
        EXPECT_FALSE(mainWindow.isEmpty()) << run.Log().toStdString();
        EXPECT_TRUE(report.WaitFor([&] { return allShown(places(report)); }, 60000));
        return places(report);
    }

    bool quit() {
        return run.Activate(x, mainWindow) && x.Xdo(KeyScript(50).Keys(QStringLiteral("ctrl+q")).Arguments()) &&
               run.WaitForExit(60000) == 0;
    }

    XSession x;
    ProgramRun run;
    QString mainWindow;
};

TEST_F(ToolbarBands, BandDraggedOntoTheFirstRowComesBackAtTheNextStart) {
    WindowReport first(run.File(QStringLiteral("window1.txt")));
    const std::array<QRect, kToolbars> design = start(first, run.File(QStringLiteral("window1.txt")));
    ASSERT_TRUE(allShown(design)) << run.Log().toStdString();
    const QRect bar3 = design[2], bar4 = design[3];
    ASSERT_GT(bar4.top(), design[0].top()) << "ToolBar4 starts alone on the second row";

    // ToolBar4's grip (the 9 pixels left of its toolbar) pressed, moved a
    // little along its row, then onto the first row just right of
    // ToolBar3's middle, and released there.
    const QPoint grip(bar4.left() - 5, bar4.center().y());
    const QPoint drop(bar3.center().x() + 5, bar3.center().y());
    QStringList drag = {QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1")};
    for (const QPoint& at : {grip + QPoint(2, 0), drop})
        drag << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousemove")
             << QString::number(at.x()) << QString::number(at.y());
    drag << QStringLiteral("mouseup") << QStringLiteral("1");
    ASSERT_TRUE(x.Xdo(drag));
    ASSERT_TRUE(first.WaitFor(
        [&] {
            const auto p = places(first);
            return allShown(p) && p[3].top() == p[0].top() && p[3].left() > p[2].left() && p[4].left() > p[3].left();
        },
        30000))
        << text(places(first)).toStdString();
    const std::array<QRect, kToolbars> dragged = places(first);
    ASSERT_TRUE(quit()) << run.Log().toStdString();

    // At exit the layout went into the four values, one band per toolbar.
    std::optional<RegSettings::BandBytes> names, breaks, visible;
    std::optional<RegSettings::BandWidths> widths;
    run.WithData([&](TFrmDbm&) {
        names = RegSettings::BarName();
        breaks = RegSettings::BarBreak();
        visible = RegSettings::BarVisible();
        widths = RegSettings::BarWidth();
    });
    ASSERT_TRUE(names && breaks && visible && widths);
    EXPECT_EQ(*names, (RegSettings::BandBytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(*breaks, (RegSettings::BandBytes{0, 0, 0, 0, 0}));
    EXPECT_EQ(*visible, (RegSettings::BandBytes{1, 1, 1, 1, 1}));

    // The next start shows the toolbars where they were left.
    WindowReport second(run.File(QStringLiteral("window2.txt")));
    start(second, run.File(QStringLiteral("window2.txt")));
    EXPECT_TRUE(second.WaitFor([&] { return places(second) == dragged; }, 30000))
        << text(places(second)).toStdString() << " / " << text(dragged).toStdString();
    EXPECT_TRUE(quit());
}

}  // namespace toolbar_bands
}  // namespace nm::test
