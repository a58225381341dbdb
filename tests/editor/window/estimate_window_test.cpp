// The estimate window as a user meets it: several windows at once, the
// active one as FrmMis with its menus in the main menu bar, closing with and
// without changes, the tree's levels and its warning while a line is edited.
#include "editor/window/estimate_commands.h"
#include "editor/files/new_estimate.h"
#include "editor/files/open_estimate.h"
#include "editor/editor_fixture.h"
#include "controls/program_pictures.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace nm {
namespace {

class EstimateWindow : public test::EditorFixture {
protected:
    QString sample() {
        return writeEstimate("窓.nm8",
                             {{0, 1, "12", "屋根工事"}, {0, 2, "1001", "足場"}, {0, 3, "4", "外構"},
                              {12, 1, "1002", "シート"}, {12, 2, "1003", "金具"}, {4, 1, "1004", "植栽"}},
                             {{12, 0}, {4, 0}}, {{"fKin", 125000}, {"fGenka", 90000}});
    }
    void activate(TFrmMis* w) {
        main.mdi->setActiveSubWindow(w->subWindow());
        QCoreApplication::processEvents();
    }
};

TEST_F(EstimateWindow, ActivationSwitchesTheCurrentEstimateAndMergesItsMenus) {
    main.window.show();
    TFrmMis* a = New1Click();
    TFrmMis* b = New1Click();
    activate(a);
    EXPECT_EQ(FrmMis, a);
    // The window's file menu takes the place of the main one; its edit and
    // estimate menus stand before the main window's later groups.
    // The main file menu leaves the bar (a hidden one would still hold its
    // mnemonic).
    EXPECT_EQ(main.barMenus(), (QStringList{"file1", "Edit1", "K1", "K6", "K7", "Help1"}));
    EXPECT_EQ(main.window.menuBar()->actions().size(), 6);
    EXPECT_EQ(main.window.menuBar()->actions().first()->menu()->parent(), a);
    main.undo = true;
    activate(b);
    EXPECT_EQ(FrmMis, b);
    EXPECT_FALSE(main.undo);  // an undo snapshot belongs to one window
    int merged = 0;
    for (QAction* act : main.window.menuBar()->actions())
        if (act->menu() && act->menu()->parent() == b) ++merged;
    EXPECT_EQ(merged, 3);
    // The last window closed: the main menus are back, the buttons off.
    a->subWindow()->close();
    b->subWindow()->close();
    flush();
    EXPECT_EQ(FrmMis, nullptr);
    EXPECT_GE(main.btnInits, 1);
    EXPECT_EQ(main.barMenus(), (QStringList{"file1", "K6", "K7", "Help1"}));
    EXPECT_EQ(main.window.menuBar()->actions().first()->menu()->parent(), &main.window);
}

// With the guides shown automatically, the last estimate window takes
// both guides with it; without, they stay as the user left them.
TEST_F(EstimateWindow, TheLastEstimateClosedHidesTheGuidesShownAutomatically) {
    main.window.show();
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        main.down["MnAutoG"] = automatic;
        TFrmMis* a = New1Click();
        TFrmMis* b = New1Click();
        activate(a);
        ASSERT_TRUE(b->subWindow()->close());
        flush();
        const int code = main.guideHides[0], material = main.guideHides[1];
        ASSERT_TRUE(a->subWindow()->close());
        flush();
        EXPECT_EQ(main.guideHides[0] > code, automatic);
        EXPECT_EQ(main.guideHides[1] > material, automatic);
    }
}

TEST_F(EstimateWindow, ClosingAChangedEstimateAsks) {
    TFrmMis* w = New1Click();
    w->DsrKen.Edit();
    w->TblKen.FieldByName("fKMei").SetAsString("変更");
    ASSERT_TRUE(w->state().SaveFlg);
    const QString question = "\r\n'無題1' は変更されています。保存しますか？";

    boxes.answers = {MsgResult::Cancel};
    EXPECT_FALSE(w->subWindow()->close());
    flush();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, question);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    ASSERT_EQ(estimateWindows().size(), 1u);
    EXPECT_TRUE(w->state().SaveFlg);
    EXPECT_EQ(w->TblKen.FieldByName("fKMei").AsString(), "変更");

    // Yes without a save that writes the file keeps the window too.
    boxes.answers = {MsgResult::Yes};
    EXPECT_FALSE(w->subWindow()->close());
    flush();
    ASSERT_EQ(estimateWindows().size(), 1u);

    boxes.answers = {MsgResult::No};
    EXPECT_TRUE(w->subWindow()->close());
    flush();
    EXPECT_TRUE(estimateWindows().empty());
    EXPECT_EQ(rowsOf("FrmMis"), 0);
}

TEST_F(EstimateWindow, YesSavesThroughTheRegisteredSave) {
    int saves = 0;
    estimateCommands().add("Save1Click", [&](TFrmMis& w, const QString& sender) {
        ++saves;
        EXPECT_EQ(sender, "Save1");
        w.state().SaveFlg = false;
    });
    TFrmMis* w = New1Click();
    w->state().SaveFlg = true;
    boxes.answers = {MsgResult::Yes};
    EXPECT_TRUE(w->subWindow()->close());
    flush();
    estimateCommands().remove("Save1Click");
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(estimateWindows().empty());
}

TEST_F(EstimateWindow, TreeLevelsAndTheLinesOfAnItem) {
    TFrmMis* w = OpenMisFile(sample(), kOpenNormal);
    ASSERT_TRUE(w);
    w->showPage(kPageDetail);
    EXPECT_EQ(w->LKouNo->text(), "0");
    EXPECT_EQ(w->LGyo->text(), "3");
    EXPECT_EQ(w->LKin->text(), "125,000 ");
    EXPECT_EQ(w->LTitle1->text(), "合  計");
    QTreeWidgetItem* root = w->Tree1->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    w->Tree1->setCurrentItem(root->child(0));
    EXPECT_EQ(w->LKouNo->text(), "12");
    EXPECT_EQ(w->LKouName->text(), "屋根工事");
    EXPECT_EQ(w->LTitle1->text(), "項目計");
    EXPECT_EQ(w->LGyo->text(), "2");
    EXPECT_EQ(w->LMHead->text(), "明細ﾍｯﾀﾞ：");
    EXPECT_EQ(w->LPNo->text(), "自動");
    // Up one level: the cursor stands on the line that calls item 12.
    w->MnUeKaiClick();
    EXPECT_EQ(w->LKouNo->text(), "0");
    EXPECT_EQ(w->TblMei.FieldByName("fHinCD").AsString(), "12");
    // Down on an item line does nothing; on the call line it goes in.
    w->DsrMei.MoveTo(1);
    w->MnSitaKaiClick();
    EXPECT_EQ(w->LKouNo->text(), "0");
    w->DsrMei.MoveTo(2);
    w->MnSitaKaiClick();
    EXPECT_EQ(w->LKouNo->text(), "4");
    EXPECT_EQ(w->state().wEditFLG, 1);
}

// The totals bar keeps its size while its texts fit, and grows with a
// total that outgrows it: the whole text stays readable, and the bar does
// not cover the item's name before it.
TEST_F(EstimateWindow, TotalsBarGrowsWithItsTexts) {
    main.window.show();
    TFrmMis* w = OpenMisFile(sample(), kOpenNormal);
    ASSERT_TRUE(w);
    w->subWindow()->resize(1200, 520);
    w->showPage(kPageDetail);
    QCoreApplication::processEvents();
    const int barWidth = w->PnSum->width();
    w->LKin->setText(QStringLiteral("123,456,789,012,345,678 "));
    w->LGyo->setText(QStringLiteral("123456"));
    QCoreApplication::processEvents();
    for (const QLabel* label : {w->LKin, w->LGyo}) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
        EXPECT_LE(label->geometry().right(), w->PnSum->contentsRect().right());
    }
    EXPECT_GT(w->PnSum->width(), barWidth);
    EXPECT_LT(w->LKouName->geometry().right(), w->PnSum->geometry().left());
    // Back to a short total, the bar takes its former size.
    w->LKin->setText(QStringLiteral("125,000 "));
    w->LGyo->setText(QStringLiteral("3"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->PnSum->width(), barWidth);
}

// Nodes show the item picture, the open folder while selected, and the
// picture of an item whose breakdown is not printed once it is so marked.
TEST_F(EstimateWindow, TreeNodesShowTheirPictures) {
    TFrmMis* w = OpenMisFile(sample(), kOpenNormal);
    ASSERT_TRUE(w);
    auto image = [](const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
        return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage item = image(programPicture("tree-item"));
    const QImage open = image(programPicture("tree-item-open"));
    const QImage noPrint = image(programPicture("tree-item-noprint"));
    ASSERT_FALSE(item.isNull());
    ASSERT_NE(item, noPrint);
    QTreeWidgetItem* root = w->Tree1->topLevelItem(0);
    QTreeWidgetItem* roof = root->child(0);  // item 12
    QTreeWidgetItem* garden = root->child(1);  // item 4
    for (QTreeWidgetItem* node : {root, roof, garden}) {
        EXPECT_EQ(image(node->icon(0)), item) << node->text(0).toStdString();
        EXPECT_EQ(image(node->icon(0), QIcon::Selected), open) << node->text(0).toStdString();
    }
    w->SetTreeViewImage(12, 1);
    EXPECT_EQ(image(roof->icon(0)), noPrint);
    EXPECT_EQ(image(roof->icon(0), QIcon::Selected), noPrint);
    EXPECT_EQ(image(garden->icon(0)), item);
    w->SetTreeViewImage(12, 0);
    EXPECT_EQ(image(roof->icon(0)), item);
}

TEST_F(EstimateWindow, TreeRefusesAnotherItemWhileALineIsEdited) {
    main.window.show();
    TFrmMis* w = OpenMisFile(sample(), kOpenNormal);
    ASSERT_TRUE(w);
    w->showPage(kPageDetail);
    QCoreApplication::processEvents();
    w->DsrMei.Edit();
    QTreeWidgetItem* item = w->Tree1->topLevelItem(0)->child(1);
    const QPoint at = w->Tree1->visualItemRect(item).center();
    QTest::mouseClick(w->Tree1->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "\r\n明細編集中は工事項目の移動はできません");
    EXPECT_EQ(w->LKouNo->text(), "0");
    w->DsrMei.Cancel();
    QTest::mouseClick(w->Tree1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w->LKouNo->text(), "4");
}

TEST_F(EstimateWindow, MenusFollowTheirHandlersAndTheWindowState) {
    TFrmMis* w = OpenMisFile(sample(), kOpenNormal);
    ASSERT_TRUE(w);
    w->K1Click();
    EXPECT_TRUE(w->menuItem("K3")->isEnabled());
    EXPECT_FALSE(w->menuItem("Save1")->isEnabled());  // no save yet
    EXPECT_FALSE(w->menuItem("MnUeKai")->isEnabled());  // cover page
    w->clickMenuItem("K3");
    EXPECT_EQ(w->activePageName(), "Tbs2");
    w->Tree1->setCurrentItem(w->Tree1->topLevelItem(0)->child(0));
    w->K1Click();
    EXPECT_TRUE(w->menuItem("MnUeKai")->isEnabled());
    // The main window's own commands run there.
    w->menuItem("New1")->trigger();
    EXPECT_EQ(main.commands, QStringList{"New1"});
}

TEST_F(EstimateWindow, LooksRight) {
    main.window.show();
    const QString file = sample();
    TFrmMis* w = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(w);
    w->subWindow()->resize(1200, 520);
    QCoreApplication::processEvents();
    const QString dir = qEnvironmentVariable("NM_SHOT_DIR");
    if (dir.isEmpty()) return;
    w->grab().save(dir + "/cover.png");
    w->showPage(kPageDetail);
    w->Tree1->expandAll();
    QCoreApplication::processEvents();
    main.window.grab().save(dir + "/detail.png");
    QFile::copy(file, dir + "/sample.nm8");  // for a look at it in the program
}

}  // namespace
}  // namespace nm
