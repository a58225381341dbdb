// The estimate window's menus merged into the real main window's bar, as the
// keyboard meets them: while an estimate is open every mnemonic of the bar
// belongs to one menu only (the estimate's file menu has Alt+F, the main
// window's own file menu is out of the bar) and opens it on every press; once
// the last estimate is closed the main file menu is back in its place and
// Alt+F opens it.
#include "editor/editor_fixture.h"
#include "shell/window/command_register.h"
#include "shell/wiring/editor_wiring.h"
#include "shell/window/main_window.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <map>

namespace nm {
namespace {

class MergedMenus : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        MainWindowServices services;
        services.commands = &commands;
        addEditorServices(services);
        main = std::make_unique<TFrmMain>(services);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        flush();
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        main.reset();
        EditorFixture::TearDown();
    }
    QMenuBar* bar() const { return main->menuBar(); }
    // The bar's menus by their mnemonic, counting hidden ones too: Qt's menu
    // bar keeps the mnemonic of every action it holds.
    std::multimap<QString, QAction*> mnemonics() const {
        std::multimap<QString, QAction*> out;
        for (QAction* a : bar()->actions())
            out.emplace(QKeySequence::mnemonic(a->text()).toString(), a);
        return out;
    }
    // Alt+`key` to the main window, made the active window first (the new
    // estimate's guides and the offscreen platform's popups take that from
    // it): the menu that opened, if any, closed again with Escape.
    QMenu* altKey(char key) {
        main->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); })) return nullptr;
        QTest::keyClick(main.get(), Qt::Key(Qt::Key_A + (key - 'A')), Qt::AltModifier);
        QMenu* opened = nullptr;
        if (!QTest::qWaitFor([&] { return (opened = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
            return nullptr;
        QTest::keyClick(opened, Qt::Key_Escape);
        if (!QTest::qWaitFor([] { return !QApplication::activePopupWidget(); })) ADD_FAILURE() << "menu stays open";
        return opened;
    }

    CommandRegister commands;
    std::unique_ptr<TFrmMain> main;
};

TEST_F(MergedMenus, EachMnemonicOfTheMergedBarOpensItsMenuOnEveryPress) {
    const QList<QAction*> before = bar()->actions();
    main->runCommand(QStringLiteral("New1"));
    ASSERT_EQ(estimateWindows().size(), 1u);
    TFrmMis* estimate = estimateWindows().front();
    flush();

    QStringList titles;
    for (QAction* a : bar()->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"ファイル(&F)", "編集(&E)", "見積書(&M)", "品名管理(&K)", "マスタ登録(&N)",
                                   "帳票(&R)", "表示(&V)", "ウィンドウ(&W)", "ツール(&T)", "ヘルプ(&H)"}));
    const auto held = mnemonics();
    for (const auto& [key, action] : held) EXPECT_EQ(held.count(key), 1u) << key.toStdString();

    // Each key opens the menu the bar shows for it, the file menu being the
    // estimate's.
    std::map<char, QMenu*> shown;
    for (QAction* a : bar()->actions())
        if (a->isVisible()) shown[QKeySequence::mnemonic(a->text()).toString().back().toLatin1()] = a->menu();
    EXPECT_EQ(shown['F'], estimate->findChild<QMenu*>(QStringLiteral("file1")));
    for (const char key : {'F', 'E', 'M', 'K', 'N', 'R', 'V', 'W', 'T', 'H'}) {
        ASSERT_NE(shown[key], nullptr) << key;
        for (int press = 1; press <= 3; ++press)
            EXPECT_EQ(altKey(key), shown[key]) << "Alt+" << key << ", press " << press;
    }

    // The last estimate closed: the main file menu is back first in the bar,
    // the bar as it was before, and Alt+F opens it on every press.
    ASSERT_TRUE(estimate->subWindow()->close());
    flush();
    ASSERT_TRUE(estimateWindows().empty());
    EXPECT_EQ(bar()->actions(), before);
    QMenu* mainFile = main->menu(QStringLiteral("file1"));
    EXPECT_TRUE(mainFile->menuAction()->isVisible());
    for (int press = 1; press <= 3; ++press) EXPECT_EQ(altKey('F'), mainFile) << "press " << press;
}

// A second estimate's activation merges its menus in place of the first's;
// the main file menu stays out until the last one is closed.
TEST_F(MergedMenus, TheMainFileMenuComesBackOnlyWithTheLastEstimate) {
    const QList<QAction*> before = bar()->actions();
    main->runCommand(QStringLiteral("New1"));
    main->runCommand(QStringLiteral("New1"));
    ASSERT_EQ(estimateWindows().size(), 2u);
    flush();
    for (TFrmMis* closing : {estimateWindows().back(), estimateWindows().front()}) {
        QMenu* opened = altKey('F');
        ASSERT_NE(opened, nullptr);
        ASSERT_NE(FrmMis, nullptr);
        EXPECT_EQ(opened, FrmMis->findChild<QMenu*>(QStringLiteral("file1")));
        EXPECT_EQ(mnemonics().count(QStringLiteral("Alt+F")), 1u);
        ASSERT_TRUE(closing->subWindow()->close());
        flush();
    }
    EXPECT_EQ(bar()->actions(), before);
    EXPECT_EQ(altKey('F'), main->menu(QStringLiteral("file1")));
}

}  // namespace
}  // namespace nm
