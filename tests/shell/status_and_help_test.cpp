// What a user meets in the main window's status bar and Help menu: every
// hint and key legend fits its panel whole in the window's font on the
// screen the program opens on; help topics without the help file and a
// support page no browser opens are told, not passed over.
#include "platform/desktop_open.h"
#include "shell/window/main_window.h"
#include "shell/window/status_hints.h"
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

TEST(StatusBar, EveryHintLegendAndExportStepFitsItsPanelAtTheDefaultSize) {
    test::ShellScratch env;
    // The window's "ＭＳ Ｐゴシック" as a Japanese desktop draws it.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAGothic"));
    struct Undo {
        ~Undo() { QFont::removeSubstitutions(QStringLiteral("ＭＳ Ｐゴシック")); }
    } undo;
    TFrmMain main;
    main.resize(1600, 1000);  // the maximised window on the test desktop's screen
    main.show();
    int total = 0;
    for (int panel = 0; panel < 5; ++panel) {
        auto* label = main.statusBar()->findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel));
        ASSERT_TRUE(label);
        total += label->width();
        for (const QString& text : statusPanelTexts(panel)) {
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
