// What a user meets in the main window's status bar and Help menu: every
// hint and key legend fits its panel whole in the window's font on the
// screen the program opens on, and on a laptop's the panels stay inside the
// window, the hint cut to its panel; help topics without the help file and a
// support page no browser opens are told, not passed over.
#include "platform/desktop_open.h"
#include "shell/window/main_window.h"
#include "shell/window/status_hints.h"
#include "shell/window/status_panels.h"
#include "shell_fixture.h"
#include "support/opener_stub.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QStatusBar>
#include <QUrl>

#include <gtest/gtest.h>

namespace nm {
namespace {

// The room a panel leaves its text: its contents less the margins and the
// indent a framed label gives its text (half an "x" unless set).
int textRoom(const QLabel& label) {
    const int indent = label.indent() >= 0       ? label.indent()
                       : label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                                : 0;
    return label.contentsRect().width() - 2 * label.margin() - indent;
}

// The window's "ＭＳ Ｐゴシック" as a Japanese desktop draws it, for the
// test's lifetime.
struct DesktopFont {
    DesktopFont() { QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAGothic")); }
    ~DesktopFont() { QFont::removeSubstitutions(QStringLiteral("ＭＳ Ｐゴシック")); }
};

QLabel* panel(const TFrmMain& main, int index) {
    return main.statusBar()->findChild<QLabel*>(QStringLiteral("Panel%1").arg(index));
}

TEST(StatusBar, EveryHintLegendAndExportStepFitsItsPanelAtTheDefaultSize) {
    test::ShellScratch env;
    DesktopFont font;
    TFrmMain main;
    main.resize(1600, 1000);  // the maximised window on the test desktop's screen
    main.show();
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        QLabel* label = panel(main, i);
        ASSERT_TRUE(label);
        total += label->width();
        for (const QString& text : statusPanelTexts(i)) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), textRoom(*label));
        }
    }
    EXPECT_FALSE(statusPanelTexts(1).isEmpty());
    EXPECT_TRUE(statusPanelTexts(1).contains(QStringLiteral("[編集：Enter] [追加：↓] [挿入：Ins] [削除：Ctrl+Del]")));
    EXPECT_TRUE(statusPanelTexts(4).contains(QStringLiteral("TblKen,Kbn,Mei OPEN")));
    // The five panels side by side, within the window.
    EXPECT_LE(total, main.statusBar()->width());
}

// On a laptop's screen the panels need more than the window's width: every
// panel stays inside the bar, none over another; the hints' panel gives way,
// a hint longer than its room cut with "…", while the other panels keep
// their texts whole. The layout follows the window as it is resized, both
// ways.
TEST(StatusBar, OnALaptopScreenThePanelsStayInsideAndTheHintGivesWay) {
    test::ShellScratch env;
    DesktopFont font;
    TFrmMain main;
    main.show();
    QLabel* hints = panel(main, 0);
    ASSERT_TRUE(hints);
    QString longest;
    for (const QString& text : statusPanelTexts(0))
        if (hints->fontMetrics().horizontalAdvance(text) > hints->fontMetrics().horizontalAdvance(longest)) longest = text;
    hints->setText(longest);
    enum Hint { Whole, Cut, AsItFits };
    const struct {
        int width;
        Hint hint;
    } sizes[] = {{1280, AsItFits}, {1366, AsItFits}, {1024, Cut}, {1600, Whole}, {1280, AsItFits}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        main.resize(size.width, 800);
        QCoreApplication::processEvents();
        ASSERT_EQ(main.width(), size.width);
        const QStatusBar* bar = main.statusBar();
        QRect previous;
        for (int i = 0; i < 5; ++i) {
            const QLabel* label = panel(main, i);
            const QRect place(label->mapTo(bar, QPoint(0, 0)), label->size());
            EXPECT_TRUE(bar->rect().contains(place)) << i << ": " << place.left() << ".." << place.right();
            if (i > 0) {
                EXPECT_GT(place.left(), previous.right()) << i << " over " << i - 1;
            }
            previous = place;
            if (i == 0) continue;
            for (const QString& text : statusPanelTexts(i))
                EXPECT_LE(label->fontMetrics().horizontalAdvance(text), textRoom(*label)) << text.toStdString();
        }
        // Where the window has room the hints' panel has its design width.
        if (size.hint == Whole) {
            EXPECT_GE(hints->width(), 600);
        }
        const QString shown = dynamic_cast<const ElidingLabel&>(*hints).shownText();
        EXPECT_EQ(hints->text(), longest);
        EXPECT_LE(hints->fontMetrics().horizontalAdvance(shown), textRoom(*hints));
        const bool fits = hints->fontMetrics().horizontalAdvance(longest) <= textRoom(*hints);
        if (size.hint != AsItFits) {
            EXPECT_EQ(fits, size.hint == Whole);
        }
        if (fits) {
            EXPECT_EQ(shown, longest);
        } else {
            ASSERT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
            EXPECT_TRUE(longest.startsWith(shown.chopped(1))) << shown.toStdString();
        }
    }
}

// The panels give way from the left, each down to its least width; a panel
// whose least width passes what it wants (a frame around "…" in a very
// large font) is never narrower than its least.
TEST(StatusBar, PanelsGiveWayFromTheLeft) {
    const struct {
        std::vector<int> wanted, least;
        int room;
        std::vector<int> widths;
    } cases[] = {
        {{600, 300, 100}, {20, 20, 20}, 1200, {600, 300, 100}},  // room to spare
        {{600, 300, 100}, {20, 20, 20}, 1000, {600, 300, 100}},  // just enough
        {{600, 300, 100}, {20, 20, 20}, 700, {300, 300, 100}},   // the first gives way
        {{600, 300, 100}, {20, 20, 20}, 300, {20, 180, 100}},    // the first at its least, the second gives way
        {{600, 300, 100}, {20, 20, 20}, 30, {20, 20, 20}},       // all at their least
        {{50, 300, 100}, {80, 20, 20}, 1000, {80, 300, 100}},    // the first wants less than its least
        {{50, 300, 100}, {80, 20, 20}, 440, {80, 260, 100}},     // ... and the second gives way
        {{600, 50, 100}, {20, 80, 20}, 300, {120, 80, 100}},     // the second wants less, the first gives way
        {{50, 300, 100}, {80, 20, 20}, 30, {80, 20, 20}},        // all at their least
    };
    for (const auto& c : cases) {
        EXPECT_EQ(givingWayWidths(c.wanted, c.least, c.room), c.widths)
            << c.wanted[0] << "/" << c.least[0] << " in " << c.room;
    }
}

// In a font so large that "…" is wider than the design widths of the panels
// that show no texts of their own (2 and 3), every panel still shows at
// least "…" of its text, at its wanted size and at its least, and none lies
// over another.
TEST(StatusBar, InAVeryLargeFontEveryPanelShowsAtLeastTheEllipsis) {
    QWidget window;
    QFont large = window.font();
    large.setPixelSize(200);
    window.setFont(large);
    StatusPanels panels(&window);
    window.show();
    ASSERT_GT(panels.panel(2)->fontMetrics().horizontalAdvance(QStringLiteral("…")), 80);
    EXPECT_GE(panels.sizeHint().width(), panels.minimumSizeHint().width());
    for (const int width : {panels.sizeHint().width(), panels.minimumSizeHint().width()}) {
        SCOPED_TRACE(width);
        panels.resize(width, panels.height());
        int right = -1;
        for (int i = 0; i < StatusPanels::kCount; ++i) {
            auto& label = dynamic_cast<ElidingLabel&>(*panels.panel(i));
            label.setText(QStringLiteral("見積書を作成します"));
            const QString shown = label.shownText();
            EXPECT_TRUE(shown == label.text() || shown.endsWith(QStringLiteral("…")))
                << i << ": " << shown.toStdString();
            EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), textRoom(label)) << i;
            EXPECT_GT(label.geometry().left(), right) << i;
            right = label.geometry().right();
        }
        EXPECT_LT(right, width);
    }
}

class HelpMenu : public ::testing::Test {
protected:
    void TearDown() override { SetUrlOpener({}); }
    test::ShellScratch env;
    QList<QUrl> opened;
};

TEST_F(HelpMenu, TopicsWithoutTheHelpFileSayWhereItWasLookedFor) {
    SetUrlOpener([this](const QUrl& url) { opened << url; return true; });
    TFrmMain main;
    ASSERT_TRUE(main.action(QStringLiteral("SearchforHelpOn1"))->isEnabled());
    main.action(QStringLiteral("SearchforHelpOn1"))->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(env.messages.shown[0].text,
              QStringLiteral("\r\nヘルプファイル nmra_v8help.CHM が見つかりません。\r\n探した場所：") +
                  QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

TEST_F(HelpMenu, TheSupportPageThatNoBrowserOpensIsReported) {
    for (const bool browserOpens : {true, false}) {
        SCOPED_TRACE(browserOpens);
        opened.clear();
        env.messages.clear();
        SetUrlOpener([&](const QUrl& url) { opened << url; return browserOpens; });
        TFrmMain main;
        main.action(QStringLiteral("N16"))->trigger();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0], QUrl(supportPageUrl()));
        if (browserOpens) {
            EXPECT_TRUE(env.messages.shown.empty());
        } else {
            ASSERT_EQ(env.messages.shown.size(), 1u);
            EXPECT_EQ(env.messages.shown[0].icon, MsgIcon::Error);
            EXPECT_TRUE(env.messages.shown[0].text.contains(supportPageUrl()));
        }
    }
}

// Without a browser the desktop's opener starts and then ends in an error:
// its end, not its start, decides, and the page's address is told.
TEST_F(HelpMenu, TheSupportPageIsReportedWhenTheDesktopsOpenerFails) {
    const struct {
        const char* ending;
        bool opens;
    } openers[] = {{"exit 0", true}, {"exit 1", false}, {"exit 3", false}};
    for (const auto& o : openers) {
        SCOPED_TRACE(o.ending);
        test::OpenerStub stub(o.ending);
        env.messages.clear();
        TFrmMain main;
        main.action(QStringLiteral("N16"))->trigger();
        ASSERT_TRUE(test::OpenerStub::WaitForOpeners());
        EXPECT_EQ(stub.Arguments(), QStringList{QUrl(supportPageUrl()).toString(QUrl::FullyEncoded)});
        if (o.opens) {
            EXPECT_TRUE(env.messages.shown.empty());
        } else {
            ASSERT_EQ(env.messages.shown.size(), 1u);
            EXPECT_EQ(env.messages.shown[0].icon, MsgIcon::Error);
            EXPECT_EQ(env.messages.shown[0].text, QStringLiteral("\r\nページを開けません。\r\n") + supportPageUrl());
        }
    }
}

}  // namespace
}  // namespace nm
