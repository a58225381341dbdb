// The toolbar bands of the real NM101 dragged with the mouse through the X
// server: ToolBar4's band, alone on the second row, dragged by its grip onto
// the first row; the layout is saved at exit (BarWidth, BarBreak,
// BarVisible, BarName) and the next start shows the same layout. Dragged on
// along the first row, the band leaves every band the width of its buttons,
// and so does a band dragged back along the row onto another.
#include "app/data_module.h"
#include "platform/settings/registry_settings.h"
#include "program/program_run.h"
#include "program/window_report.h"
#include "program/x_session.h"
#include "shell/window/toolbar_table.h"

#include <QRect>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>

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

// How wide each toolbar's buttons lie, first to last, as the probe placed
// them in the window; 0 for a toolbar none of whose buttons it placed.
std::array<int, kToolbars> buttonSpans(WindowReport& window) {
    std::array<int, kToolbars> left{}, right{};
    left.fill(INT_MAX);
    right.fill(INT_MIN);
    for (const ToolButtonDef& def : toolButtons()) {
        if (!*def.component) continue;
        const std::optional<QRect> place = window.Place(QString::fromUtf8(def.component));
        if (!place) continue;
        const size_t n = size_t(def.toolbar - 1);
        left[n] = std::min(left[n], place->left());
        right[n] = std::max(right[n], place->right());
    }
    std::array<int, kToolbars> spans{};
    for (size_t n = 0; n < spans.size(); ++n) spans[n] = right[n] >= left[n] ? right[n] - left[n] + 1 : 0;
    return spans;
}

TEST_F(ToolbarBands, ABandDraggedOnAlongTheFirstRowLeavesEveryBandItsButtons) {
    WindowReport window(run.File(QStringLiteral("window.txt")));
    const std::array<QRect, kToolbars> design = start(window, run.File(QStringLiteral("window.txt")));
    ASSERT_TRUE(allShown(design)) << run.Log().toStdString();
    const std::array<int, kToolbars> spans = buttonSpans(window);
    for (int span : spans) ASSERT_GT(span, 0);

    // ToolBar4's grip pressed and moved as a hand moves it: up onto the
    // first row, then along it to the right, past ToolBar5's middle (the
    // grip widens the band before it all the way).
    QPoint at(design[3].left() - 5, design[3].center().y());
    QStringList drag = {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1")};
    const auto moveTo = [&](QPoint to) {
        drag << QStringLiteral("sleep") << QStringLiteral("0.02") << QStringLiteral("mousemove")
             << QString::number(to.x()) << QString::number(to.y());
    };
    for (; at.y() > design[0].center().y(); at.ry() -= 6) moveTo(at);
    for (; at.x() < design[4].center().x() + 40; at.rx() += 12) moveTo(at);
    drag << QStringLiteral("mouseup") << QStringLiteral("1");
    ASSERT_TRUE(x.Xdo(drag));
    ASSERT_TRUE(window.WaitFor(
        [&] {
            const auto p = places(window);
            return allShown(p) && p[3].top() == p[0].top();
        },
        30000))
        << text(places(window)).toStdString();
    // Once the last moves are through: no toolbar narrower than its
    // buttons, and no "››" shown anywhere.
    const auto everyButton = [&](const std::array<QRect, kToolbars>& p) {
        for (size_t n = 0; n < p.size(); ++n)
            if (p[n].width() < spans[n]) return false;
        return true;
    };
    window.WaitFor([&] { return everyButton(places(window)); }, 30000);
    const std::array<QRect, kToolbars> dropped = places(window);
    for (size_t n = 0; n < dropped.size(); ++n)
        EXPECT_GE(dropped[n].width(), spans[n]) << "ToolBar" << n + 1 << ": " << text(dropped).toStdString();
    EXPECT_FALSE(window.Place(QStringLiteral("qt_toolbar_ext_button")).has_value());

    // ToolBar5's band dragged back along the row, leftwards past ToolBar3
    // onto the middle of ToolBar2, the band it lands beside: the grip cannot
    // squeeze ToolBar2 (nor ToolBar3 before) below its buttons while the row
    // has room, so every toolbar keeps them all.
    at = QPoint(dropped[4].left() - 5, dropped[4].center().y());
    drag = {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("mousedown"),
            QStringLiteral("1")};
    for (; at.x() > dropped[1].center().x(); at.rx() -= 12) moveTo(at);
    drag << QStringLiteral("mouseup") << QStringLiteral("1");
    ASSERT_TRUE(x.Xdo(drag));
    EXPECT_TRUE(window.WaitFor(
        [&] {
            const auto p = places(window);
            return allShown(p) && p[4].left() < p[2].left() && p[4].left() > p[1].left() && everyButton(p);
        },
        30000))
        << text(places(window)).toStdString();
    EXPECT_FALSE(window.Place(QStringLiteral("qt_toolbar_ext_button")).has_value());
    EXPECT_TRUE(quit());
}

}  // namespace toolbar_bands
}  // namespace nm::test
