// The main menu and toolbars as the user sees them: captions, shortcuts, the
// menu each item is in, the menu bar's order, and the toolbar buttons.
#include "shell/window/cool_bar.h"
#include "shell/window/main_window.h"
#include "shell_fixture.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

namespace nm {
namespace {

// Walks every QMenu below the main window, submenus included, and returns the object name of the
// first one that lists the action directly; an action in no menu gives an empty string, so the
// row's menu check fails instead of crashing.
QString menuOf(const TFrmMain& main, QAction* action) {
    for (QMenu* m : main.findChildren<QMenu*>())
        if (m->actions().contains(action)) return m->objectName();
    return {};
}

// For each row the action is found by its object name, then its caption, shortcut and owning menu
// are compared; an item under the toolbar submenu must name "MnShow1", not the "MnShow" menu that
// holds that submenu.
TEST(MainMenu, ItemsHaveTheirCaptionsShortcutsAndMenus) {
    test::ShellScratch env;
    TFrmMain main;
    struct Row {
        const char* component;
        const char* menu;
        const char* caption;
        const char* shortcut;
    };
    const Row rows[] = {
        {"New1", "file1", "新規作成(&N)", "Ctrl+N"},
        {"Open1", "file1", "開く(&O)...", "Ctrl+O"},
        {"Open2", "file1", "一覧表で開く(&I)...", ""},
        {"MnReadGaldan", "file1", "ガルダンのファイルを開く...", ""},
        {"Exit1", "file1", "終了(&X)", "Ctrl+Q"},
        {"MnHin", "K6", "品名編集(&H)", "Ctrl+H"},
        {"MnHsy", "K6", "品種登録(&S)", ""},
        {"L1", "K6", "積算資材単価ファイル入力(&L)...", ""},
        {"K8", "K7", "提出先(&C)", ""},
        {"N18", "K7", "明細備考(&N)", ""},
        {"MnGtoN", "K7", "ガルダン経費読込設定...", ""},
        {"Minit1", "K7", "初期設定(&I)...", ""},
        {"MnList9", "KR1", "提出先(&C)", ""},
        {"MnList19", "KR1", "グループ名(&O)", ""},
        {"K3", "KR1", "品名マスタ(&H)", ""},
        {"MnLstHat", "KR1", "発注書(&L)", ""},
        {"SBStnd", "MnShow1", "標準のボタン(&S)", ""},
        {"SBToku", "MnShow1", "特殊行(&G)", ""},
        {"MnShowCap", "MnShow1", "ボタンの文字(&M)", ""},
        {"MnStatus", "MnShow", "ステータスバー(&S)", ""},
        {"MnTree", "MnShow", "工事階層(&K)", ""},
        {"MnAutoG", "MnShow", "ガイド自動表示(&A)", ""},
        {"MIGide1", "MnShow", "コードガイド 表示(&G)", "Ctrl+F1"},
        {"MIGide2", "MnShow", "材料ガイド  表示(&Z)", "Ctrl+F2"},
        {"MnInit", "MnShow", "標準に戻す(&I)", ""},
        {"Tile1", "win1", "並べて表示(&T)", ""},
        {"N2", "MnTool", "レーポートエディタ(&R)", ""},
        {"F1", "MnTool", "見積書一括変換(&F)...", ""},
        {"MnMIndex1", "MnTool", "マスタインデックスファイル修復(&I)", ""},
        {"C1", "MnTool", "全マスタファイルのコピー(&C)", ""},
        {"SearchforHelpOn1", "Help1", "トピックの検索(&H)", ""},
        {"N16", "Help1", "サポート ホームページ(&S)", ""},
        {"About1", "Help1", "バージョン情報(&A)", ""},
    };
    for (const Row& row : rows) {
        QAction* a = main.action(QString::fromUtf8(row.component));
        // ASSERT stops the test at the first missing action, since the checks after it would
        // dereference null; the streamed component name labels every failure.
        ASSERT_NE(a, nullptr) << row.component;
        EXPECT_EQ(a->text(), QString::fromUtf8(row.caption)) << row.component;
        // An empty shortcut string builds an empty QKeySequence, so rows with "" also require that
        // the item has no shortcut at all.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut))) << row.component;
        EXPECT_EQ(menuOf(main, a), QString::fromUtf8(row.menu)) << row.component;
    }
}

TEST(MainMenu, MenuBarOrderAndSubmenu) {
    test::ShellScratch env;
    TFrmMain main;
    QStringList titles;
    // The top-level titles are compared with their "&" mnemonics, so the list checks both the
    // order of the bar and each menu's access key.
    for (QAction* a : main.menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"ファイル(&F)", "品名管理(&K)", "マスタ登録(&N)", "帳票(&R)", "表示(&V)",
                                   "ウィンドウ(&W)", "ツール(&T)", "ヘルプ(&H)"}));
    QMenu* show = main.menu(QStringLiteral("MnShow"));
    ASSERT_NE(show, nullptr);
    // The first entry of the show menu must be the action of the "MnShow1" submenu, which nests
    // the toolbar items inside it.
    EXPECT_EQ(show->actions().first()->menu(), main.menu(QStringLiteral("MnShow1")));
    EXPECT_EQ(show->actions().first()->text(), QStringLiteral("ツールバー(&T)"));
    // Separators of the file menu: one, before Exit.
    QStringList file;
    // Separators are written as "-" so the comparison also fixes where the single separator sits.
    for (QAction* a : main.menu(QStringLiteral("file1"))->actions()) file << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(file, QStringList({"New1", "Open1", "Open2", "MnReadGaldan", "-", "Exit1"}));
}

TEST(MainMenu, CheckMarksAtCreation) {
    test::ShellScratch env;
    TFrmMain main;
    // These actions are compared only for their check state at construction, not for caption or
    // menu.
    for (const char* on : {"SBStnd", "SBKai", "SBHani", "SBTan", "SBToku", "MnStatus", "MnTree"})
        EXPECT_TRUE(main.action(QString::fromLatin1(on))->isChecked()) << on;
    for (const char* off : {"MnShowCap", "MnAutoG"})
        EXPECT_FALSE(main.action(QString::fromLatin1(off))->isChecked()) << off;
}

TEST(Toolbars, ButtonsCaptionsAndHintsByToolbar) {
    test::ShellScratch env;
    TFrmMain main;
    struct Row {
        // Toolbar number 1 to 5, as passed to main.toolBar().
        int toolbar;
        const char* component;
        const char* caption;
        const char* hint;
        // Whether the action is checkable, that is a toggle button.
        bool check;
    };
    const Row rows[] = {
        {1, "SpBtn3", "新規", "新規", false},
        {1, "SpMail", "ﾒｰﾙ送信", "ﾒｰﾙ送信", false},
        {1, "SpPrt", "印刷", "印刷", false},
        {2, "SpTree", "工事階層", "工事階層の表示", true},
        {2, "SpDEdit", "入力切換", "表形式入力", true},
        {2, "SpPEdit", "明細詳細", "明細ﾌﾟﾛﾊﾟﾃｨ", false},
        {2, "SpFuEdit", "複合修正", "複合単価一括修正", true},
        {2, "SpAuto", "ｵｰﾄﾏｽﾀ", "ｵｰﾄﾏｽﾀ", true},
        {3, "SpSort", "ソート", "ｿｰﾄ", false},
        {3, "SpMSuHen", "見積数変換", "見積数量一括変換", false},
        {4, "SpBtn24", "雑材率１", "雑材率１", false},
        {4, "SpKinP", "金額×％", "金額×％", false},
        {4, "SpTMoji", "単価文字", "単価文字", false},
        {5, "SpNyu", "入金行", "入金行", false},
        {5, "SBKake1", "歩掛切換", "歩掛切換", false},
    };
    for (const Row& row : rows) {
        QAction* a = main.action(QString::fromUtf8(row.component));
        ASSERT_NE(a, nullptr) << row.component;
        // Only membership in that toolbar is checked, not the button's position on it.
        EXPECT_TRUE(main.toolBar(row.toolbar)->actions().contains(a)) << row.component;
        EXPECT_EQ(a->text(), QString::fromUtf8(row.caption)) << row.component;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(row.hint)) << row.component;
        EXPECT_EQ(a->isCheckable(), row.check) << row.component;
    }
    // Button counts, separators excluded.
    const int counts[] = {6, 12, 7, 11, 5};
    for (int n = 1; n <= 5; ++n) {
        int buttons = 0;
        for (QAction* a : main.toolBar(n)->actions()) buttons += a->isSeparator() ? 0 : 1;
        EXPECT_EQ(buttons, counts[n - 1]) << n;
    }
}

TEST(MainWindowFrame, CaptionMdiAndStatusPanels) {
    test::ShellScratch env;
    TFrmMain main;
    EXPECT_EQ(main.windowTitle(), QStringLiteral("ネモリア for Windows Ver.8"));
    ASSERT_NE(main.mdiArea(), nullptr);
    // Status panels 0 to 3 must have exactly these widths; panel 4 gets only a lower bound below.
    const int widths[] = {600, 320, 80, 200};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(main.statusPanel(i)->width(), widths[i]) << i;
    // 50 by design, wider for the text export's "TblKen,Kbn,Mei OPEN".
    EXPECT_GT(main.statusPanel(4)->width(), 50);
    // The design layout: ToolBar1, 2, 3, 5 on the first row, ToolBar4 alone on the second.
    const BandLayout& bands = main.coolBar()->bands();
    // Band i holds toolbar order[i]: toolbars 1, 2, 3 and 5 fill the first row and only index 4,
    // toolbar 4, starts a new row, which is what breakBefore checks.
    const int order[] = {1, 2, 3, 5, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bands[i].toolbar, order[i]);
        EXPECT_EQ(bands[i].breakBefore, i == 4);
        EXPECT_TRUE(bands[i].visible);
    }
}

}  // namespace
}  // namespace nm
