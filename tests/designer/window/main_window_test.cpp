// The designer's main window: its menus, tool bar and status bar as the
// user sees them, layout switching with its status caption, New with the
// question before it, and the scratch files of its own folder.
#include "designer/designer_world.h"
#include "designer/files/designer_folder.h"
#include "designer/surface/design_surface.h"
#include "designer/window/main_window.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

using namespace nm::designer;

// This writes a one-byte file at the path. If the open fails, the ASSERT ends only this helper,
// not the test that called it.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Each test builds its own window after world and boxes exist. boxes records every message box
// shown and hands out queued answers.
class Designer : public ::testing::Test {
protected:
    // The label is added to the given band without any geometry. Band 1 is the default.
    QWidget* AddLabel(TForm1& window, const QString& name, int band = 1) {
        auto* label = new TNMLabelEx;
        label->setObjectName(name);
        window.Surface()->AddObject(label, window.Surface()->Band(band));
        return label;
    }
    // Status panel 1 holds the caption naming the report kind and the current layout.
    QString Caption(TForm1& window) { return window.StatusPanel(1)->text(); }

    DesignerWorld world;
    MessageRecorder boxes;
};

// The window as it first appears: title, top-level menus, each action's caption, shortcut and
// enabled state, the tool bar's tooltips and the status bar panels.
TEST_F(Designer, MenusToolBarAndStatusBarAtStart) {
    TForm1 window;
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：無題");
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, QStringList({"ファイル(&F)", "編集(&E)", "文字(&C)", "表示(&V)", "ヘルプ(&H)"}));

    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        bool enabled;
    };
    // An empty QKeySequence in this table means the action must have no shortcut.
    const Item items[] = {
        {"New1", "新規作成(&N)...", QKeySequence("Ctrl+N"), true},
        {"Open1", "開く(&O)...", QKeySequence("Ctrl+O"), true},
        {"Save1", "上書き保存(&S)", QKeySequence("Ctrl+S"), true},
        {"SaveAs1", "名前をつけて保存(&A)...", {}, true},
        {"PrintSetup1", "ページ設定(&R)...", {}, true},
        {"Print1", "印刷(&P)...", {}, true},
        {"Exit1", "終了(&X)", {}, true},
        {"Undo1", "元に戻す(&U)", QKeySequence("Ctrl+Z"), false},
        {"Cut1", "切り取り(&T)", QKeySequence("Ctrl+X"), false},
        {"Copy1", "コピー(&C)", QKeySequence("Ctrl+C"), false},
        {"Paste1", "貼り付け(&P)", QKeySequence("Ctrl+V"), false},
        {"MnBrng", "前面に移動(&F)", {}, false},
        {"MnSend", "背面に移動(&B)", {}, false},
        {"MnGrdSet", "グリッドの設定(&I)...", {}, true},
        {"MnGrd1", "グリッドに吸着(&G)", {}, true},
        {"MnYose", "位置合わせ(&A)...", {}, false},
        {"MnImgHi1", "縦横比を元画像に合わせる", {}, false},
        {"MnLeft", "左揃え(&L)", {}, true},
        {"MnCenter", "中揃え(&C)", {}, true},
        {"MnRight", "右揃え(&R)", {}, true},
        {"MnFont", "フォント(&F)...", {}, true},
        {"MnPg1", "1. 1ページ(&1)", QKeySequence("F9"), true},
        {"MnPg2", "2. 2ページ以降(&2)", QKeySequence("F10"), true},
        {"MnPg3", "3. 未使用(&3)", {}, false},
        {"MnPg7", "7. 未使用(&7)", {}, false},
        {"MnInfo", "オブジェクト情報(&I)...", QKeySequence("F11"), true},
        {"SearchforHelpOn1", "トピックの検索(&H)", {}, true},
        {"PnInfo", "オブジェクト情報(&I)...", {}, false},
        {"PnFront", "前面に移動(&F)", {}, false},
        {"PnBack", "背面に移動(&B)", {}, false},
        {"PnYose", "位置合わせ(&A)...", {}, false},
        {"MnImgHi2", "縦横比を元画像に合わせる", {}, false},
    };
    for (const Item& item : items) {
        QAction* action = window.Action(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), item.caption) << item.name;
        EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
    }
    EXPECT_TRUE(window.Action("MnGrd1")->isChecked());
    EXPECT_TRUE(window.Action("MnPg1")->isChecked());
    // The popup's action count includes its separators.
    EXPECT_EQ(window.PopMenu1()->actions().count(), 11);  // eight items, three separators

    const std::pair<const char*, const char*> hints[] = {
        {"SpBtn3", "新規作成"},  {"SpBtn4", "開く"},          {"SpBtn5", "上書き保存"}, {"SpPre", "プレビュー"},
        {"SpPage", "ページ 設定"}, {"SpKou", "印刷項目 情報"}, {"SpBtn7", "選択"},       {"SpObj1", "文字 作成"},
        {"SpObj2", "印刷項目 作成"}, {"SpObj3", "図形 作成"},  {"SpObj4", "絵 読込"},     {"SpObj5", "罫線 作成"},
        {"SpObj6", "明細グリッド 作成"}, {"SpBold", "太字"},   {"SpIt", "斜体"},         {"SpUnder", "下線"},
        {"SpLeft", "左"},        {"SpCenter", "中央"},        {"SpRight", "右"}};
    for (const auto& [name, hint] : hints) {
        ASSERT_NE(window.Action(name), nullptr) << name;
        EXPECT_EQ(window.Action(name)->toolTip(), hint) << name;
    }
    // The select button SpBtn7 starts checked, and SpObj7 stays hidden.
    EXPECT_TRUE(window.Action("SpBtn7")->isChecked());
    EXPECT_FALSE(window.Action("SpObj7")->isVisible());

    // Only the first three panels are compared for exact width. Panels 1 to 3 are held to minimum
    // widths instead, since the existing comment says they may grow.
    const int widths[] = {250, 220, 180, 90};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window.StatusPanel(i)->width(), widths[i]) << i;
    // Wider for a longer text; the last panel takes the rest of the bar.
    for (int i = 1; i < 4; ++i) EXPECT_GE(window.StatusPanel(i)->minimumWidth(), widths[i]) << i;
    EXPECT_EQ(window.StatusPanel(0)->text(), "");
    EXPECT_EQ(Caption(window), "見積書 設計 ： 1ページ");
    // A new window starts unmodified, with Tag 0.
    EXPECT_EQ(window.Tag, 0);
}

// The panels' texts shown whole in the window maximised on a screen of
// 1,600 x 1,000 pixels (the program tests' screen): an estimate layout of
// the longest name, the pointer far out on the page and a shape dragged to
// the band's right end.
TEST_F(Designer, StatusTextsAreShownWhole) {
    TForm1 window;
    window.resize(1600, 1000);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Copying row 0 into row 2 puts layout 3 in use, and it gets a 24-character name. MnPgClick(3)
    // then switches to it, so the caption carries that long name.
    window.Page.KouGrd1[2] = window.Page.KouGrd1[0];
    window.Page.KouGrd1[2][kKouName] = QString(24, QChar(0x898B));  // 24 x "見"
    window.MnPgClick(3);
    QWidget* band = window.Surface()->Band(1);
    auto* shape = new TNMShapeEx;
    shape->setObjectName("SPrt31");
    window.Surface()->AddObject(shape, band);
    shape->setGeometry(20, 10, 30, 30);
    // The press starts inside the shape at (20, 10) with size 30 by 30, and the pointer ends 20
    // pixels short of the band's right end.
    const QPoint from(35, 25), to(band->width() - 20, 27);
    QTest::mousePress(band, Qt::LeftButton, {}, from);
    QTest::mouseMove(band, (from + to) / 2);
    QTest::mouseMove(band, to);
    // Panel 3 is read while the button is still down, and that text is used for panel 3 in the
    // width check below.
    const QString moving = window.StatusPanel(3)->text();
    QTest::mouseRelease(band, Qt::LeftButton, {}, to);
    // Posted layout requests are flushed first, so the panels have their final sizes before any
    // text is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(moving.startsWith("左 = ")) << moving.toStdString();
    EXPECT_TRUE(window.StatusPanel(2)->text().startsWith("X= ")) << window.StatusPanel(2)->text().toStdString();
    for (int i = 1; i < 4; ++i) {
        const QLabel* panel = window.StatusPanel(i);
        const QString text = i == 3 ? moving : panel->text();
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(text.isEmpty());
        // A text is shown whole when its pixel width fits inside the panel's contents rectangle.
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(text), panel->contentsRect().width());
    }
    window.Tag = 0;
}

// Help topics without "rep_v8help.CHM" beside the program say so and where
// they looked, as NM101's do.
TEST_F(Designer, HelpTopicsWithoutTheHelpFileSayWhereItWasLookedFor) {
    TForm1 window;
    // The help action shows a single warning box naming the help file and the program's folder, in
    // native separators.
    window.Action("SearchforHelpOn1")->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("\r\nヘルプファイル rep_v8help.CHM が見つかりません。\r\n探した場所：") +
                                       QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

TEST_F(Designer, LayoutSwitchShowsOnlyItsObjectsAndNamesIt) {
    TForm1 window;
    QWidget* first = AddLabel(window, "LPrt11");
    QWidget* second = AddLabel(window, "LPrt21", 3);
    // Switching to layout 2 hides the objects of layout 1 and shows those of layout 2, as the
    // second digit of their names says. It also moves the check mark and sets the caption and the
    // header band's height.
    window.Action("MnPg2")->trigger();
    EXPECT_EQ(window.CurPage, 2);
    EXPECT_TRUE(window.Action("MnPg2")->isChecked());
    EXPECT_FALSE(window.Action("MnPg1")->isChecked());
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    EXPECT_EQ(Caption(window), "見積書 設計 ： 2. 明細（２ページ目）");
    // Layout 2's 20 mm page header.
    EXPECT_EQ(window.Surface()->Band(1)->height(), 76);
    window.Action("MnPg1")->trigger();
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(Caption(window), "見積書 設計 ： 1. かがみ（１ページ目）");
    EXPECT_EQ(window.Surface()->Band(1)->height(), 151);

    // The caption follows the report kind, which shows once the layout is switched again.
    window.RepKind = kMaterialSummary;
    window.MnPgClick(2);
    EXPECT_EQ(Caption(window), "材料集計表 設計 ： 2ﾍﾟｰｼﾞ");

    // Row 3 of KouGrd1 belongs to layout 4. Once it has a name, BtOkClick enables MnPg4 and puts
    // the name into its caption.
    window.Page.KouGrd1[3][kKouName] = "工事";
    window.BtOkClick();
    EXPECT_TRUE(window.Action("MnPg4")->isEnabled());
    EXPECT_EQ(window.Action("MnPg4")->text(), "4. 工事(&4)");
}

// With Tag 1 the layout counts as modified, so New first asks whether to save and beeps once.
// Cancel stops it before the report kind is chosen, and the objects, the page rows and Tag all
// stay as they were.
TEST_F(Designer, NewAsksFirstAndCancelChangesNothing) {
    TForm1 window;
    int asked = 0;
    window.ChooseReportKind = [&](QWidget*) -> std::optional<int> {
        ++asked;
        return 5;
    };
    AddLabel(window, "LPrt11");
    window.Page.KouGrd1[2][kKouName] = "工事";
    window.Tag = 1;
    boxes.answers = {MsgResult::Cancel};
    window.New1Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "\r\n'無題' は変更されています。保存しますか？");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.beeps, 1);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(window.Surface()->Objects().Contains("LPrt11"));
    EXPECT_EQ(window.Page.KouGrd1[2][kKouName], "工事");
    EXPECT_EQ(window.Tag, 1);

    // The report kind dialog cancelled: nothing changes either.
    window.ChooseReportKind = [&](QWidget*) -> std::optional<int> { return std::nullopt; };
    boxes.answers = {MsgResult::No};
    window.New1Click();
    EXPECT_TRUE(window.Surface()->Objects().Contains("LPrt11"));
    EXPECT_EQ(window.RepKind, kEstimate);
}

// New on an unmodified layout asks nothing. It frees every object, goes back to layout 1 and
// clears the name in row 4, so layout 5 is taken out of use. It keeps the page's paper, margins
// and row 1's head value.
TEST_F(Designer, NewFreesEveryObjectAndLayoutsThreeToSevenKeepsThePage) {
    TForm1 window;
    window.ChooseReportKind = [](QWidget*) -> std::optional<int> { return kPurchaseOrder; };
    window.Page.paper = kB4;
    window.Page.margins[0] = "15";
    window.Page.KouGrd1[1][kKouHead] = "25";
    window.Page.KouGrd1[4] = {"工事", "30", "10", "10", "10", "5", ""};
    window.BtOkClick();
    window.MnPgClick(5);
    AddLabel(window, "LPrt11");
    AddLabel(window, "LPrt51", 2);
    window.Tag = 0;
    window.New1Click();  // not modified: no question
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(window.RepKind, kPurchaseOrder);
    EXPECT_EQ(window.Surface()->Objects().Count(), 0);
    EXPECT_EQ(window.CurPage, 1);
    EXPECT_TRUE(window.Action("MnPg1")->isChecked());
    EXPECT_FALSE(window.Action("MnPg5")->isEnabled());
    EXPECT_TRUE(window.Page.KouGrd1[4][kKouName].isEmpty());
    EXPECT_EQ(window.Page.KouGrd1[1][kKouHead], "25");
    // The test expects 15 mm to be stored as 150, ten times the millimetre figure. The B4 width
    // appears as 2570 in the same units.
    EXPECT_EQ(window.Page.Qr1_Width, 2570);
    EXPECT_EQ(window.Page.Qr1_Page_LeftMargin, 150);
    EXPECT_EQ(window.Surface()->QR1->width(), 971);
    EXPECT_EQ(Caption(window), "発注書 設計 ： 1ﾍﾟｰｼﾞ");
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：無題");
    EXPECT_EQ(window.Tag, 0);
}

// Clearing row 2 and pressing OK frees the objects of layout 3, leaves layout 1's objects alone
// and marks the layout as modified.
TEST_F(Designer, OkFreesTheObjectsOfLayoutsTakenOutOfUse) {
    TForm1 window;
    window.Page.KouGrd1[2] = {"工事", "30", "10", "10", "10", "5", ""};
    window.BtOkClick();
    AddLabel(window, "LPrt31");
    AddLabel(window, "LPrt11");
    window.Page.KouGrd1[2] = KouRow{};
    window.BtOkClick();
    EXPECT_FALSE(window.Surface()->Objects().Contains("LPrt31"));
    EXPECT_TRUE(window.Surface()->Objects().Contains("LPrt11"));
    EXPECT_EQ(window.Tag, 1);
}

// Page number items of layouts 1 and 2 (KPrt12 and KPrt22) take the caption of the chosen style,
// while one in layout 3 keeps its own. Switching layouts applies a changed style as well.
TEST_F(Designer, BandLayoutGivesThePageNumberItemsOfLayoutsOneAndTwoTheirStyle) {
    TForm1 window;
    auto* first = static_cast<TNMLabelEx*>(AddLabel(window, "KPrt12"));
    auto* second = static_cast<TNMLabelEx*>(AddLabel(window, "KPrt22"));
    window.Page.KouGrd1[2][kKouName] = "工事";
    auto* third = static_cast<TNMLabelEx*>(AddLabel(window, "KPrt32"));
    third->SetCaption("x");
    window.Page.pageNumberStyle = 2;
    window.BtOkClick();
    EXPECT_EQ(first->Caption(), "-9999-");
    EXPECT_EQ(second->Caption(), "-9999-");
    EXPECT_EQ(third->Caption(), "x");
    window.Page.pageNumberStyle = 1;
    window.MnPgClick(2);
    EXPECT_EQ(first->Caption(), "(9999)");
}

// The page data file exists once the window is built, and New writes it again. LoadPageData then
// restores the page settings and the report kind from it, with the margin read back as "15.0", and
// leaves the objects alone.
TEST_F(Designer, PageDataIsWrittenAtStartAndNewAndReadBackPageOnly) {
    TForm1 window;
    EXPECT_TRUE(QFile::exists(world.DesignerFile(kPageDataFile)));
    window.ChooseReportKind = [](QWidget*) -> std::optional<int> { return kPurchaseOrder; };
    window.Page.margins[0] = "15";
    window.BtOkClick();
    window.Tag = 0;
    window.New1Click();
    AddLabel(window, "LPrt11");

    // A cancelled page dialog takes the settings back from the file.
    window.Page.margins[0] = "30";
    window.Page.KouGrd1[3][kKouName] = "新";
    window.RepKind = kEstimate;
    ASSERT_TRUE(window.LoadPageData());
    EXPECT_EQ(window.Page.margins[0], "15.0");
    EXPECT_TRUE(window.Page.KouGrd1[3][kKouName].isEmpty());
    EXPECT_EQ(window.RepKind, kPurchaseOrder);
    EXPECT_EQ(window.Surface()->Objects().Count(), 1);  // objects stay
}

// A copy file left from before is removed when the window starts. Closing with Cancel keeps the
// window and the files. Closing with No removes all three scratch files but leaves the estimate
// program's file in the program folder.
TEST_F(Designer, ScratchFilesLieInItsOwnFolderAndGoAtClosing) {
    Touch(world.DesignerFile(kCopiedObjectsFile));
    Touch(world.ProgramFolder() + "/temp001.dat");  // the estimate program's
    {
        TForm1 window;
        EXPECT_FALSE(QFile::exists(world.DesignerFile(kCopiedObjectsFile)));
        for (const char* name : {kCopiedObjectsFile, kUndoObjectsFile, kPageDataFile})
            Touch(world.DesignerFile(name));

        // Cancel keeps the window and the files.
        window.Tag = 1;
        boxes.answers = {MsgResult::Cancel};
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(QFile::exists(world.DesignerFile(kPageDataFile)));

        boxes.answers = {MsgResult::No};
        EXPECT_TRUE(window.close());
        for (const char* name : {kCopiedObjectsFile, kUndoObjectsFile, kPageDataFile})
            EXPECT_FALSE(QFile::exists(world.DesignerFile(name))) << name;
    }
    EXPECT_TRUE(QFile::exists(world.ProgramFolder() + "/temp001.dat"));
}

}  // namespace
}  // namespace nm::test
