// The page and band settings dialog: its controls and defaults, OK as the
// page is laid out after it, the layouts taken into and out of use, the
// key filters and the checks on leaving an edit, and the page setup
// command with Cancel, the date samples and the printer set-up.
#include "designer/designer_world.h"
#include "designer/files/page_data_file.h"
#include "designer/page/page_dialog.h"
#include "designer/surface/design_surface.h"
#include "designer/window/main_window.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace nm::test {
namespace {

using namespace nm::designer;

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

QStringList Captions(const QButtonGroup* group) {
    QStringList captions;
    for (QAbstractButton* button : group->buttons()) captions << button->text();
    return captions;
}

// Types the text into the edit a character (a surrogate pair whole) a key.
void Type(QWidget* edit, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(edit, &press);
        i += n - 1;
    }
    QCoreApplication::processEvents();
}

class PageDialog : public ::testing::Test {
protected:
    TFrmPage& Dialog() { return *window.FrmPage; }
    QWidget* Add(QWidget* object, const QString& name, int band) {
        object->setObjectName(name);
        window.Surface()->AddObject(object, window.Surface()->Band(band));
        return object;
    }
    void Choose(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Page setup with `edit` done in the open dialog, then OK (or Cancel).
    // An OK that is refused leaves the dialog by Cancel.
    void PageSetup(const std::function<void(TFrmPage&)>& edit, bool ok = true) {
        QTimer::singleShot(0, &window, [this, edit, ok] {
            edit(Dialog());
            (ok ? Dialog().BtOk : Dialog().BtCancel)->click();
            if (Dialog().isVisible()) Dialog().reject();
        });
        window.PrintSetup1Click();
    }
    // The layout name that "使用" is answered with.
    void AnswerName(std::optional<QString> name) {
        Dialog().AskLayoutName = [name](QWidget*) { return name; };
    }

    DesignerWorld world;
    MessageRecorder boxes;
    TForm1 window;
};

// FormShow fills every control from the window's page, so on a fresh window this shows the
// defaults that the page model starts from.
TEST_F(PageDialog, FreshDialogShowsTheDefaults) {
    TFrmPage& d = Dialog();
    d.FormShow();
    EXPECT_EQ(d.windowTitle(), "ﾍﾟｰｼﾞ設計");
    QStringList tabs;
    for (int i = 0; i < d.PageControl1->count(); ++i) tabs << d.PageControl1->tabText(i);
    EXPECT_EQ(tabs, QStringList({"用紙", "明細", "数値", "見積文字", "その他"}));
    EXPECT_EQ(Items(d.cPgSize),
              QStringList({"B5 182 x 257 mm", "A4 210 x 297 mm", "B4 257 x 364 mm", "A3 297 x 420 mm",
                           "B5 (横) 257 x 182 mm", "A4 (横) 297 x 210 mm", "B4 (横) 364 x 257 mm",
                           "A3 (横) 420 x 297 mm", "10 x 11 ｲﾝﾁ", "15 x 11 ｲﾝﾁ", "ｶｽﾀﾑ"}));
    // The A4 entry is current; later tests compare currentIndex with kA4, so the entry index and
    // the paper constant agree.
    EXPECT_EQ(d.cPgSize->currentText(), "A4 210 x 297 mm");
    // The width and height edits stay disabled until the custom entry is chosen (see the "another
    // paper than custom" case).
    EXPECT_FALSE(d.ePgWidth->isEnabled());
    EXPECT_FALSE(d.ePgHeigh->isEnabled());
    // All four margins default to "10" mm; the object name in the message tells which margin
    // failed.
    for (QLineEdit* margin : d.eYohaku) EXPECT_EQ(margin->text(), "10") << margin->objectName().toStdString();
    EXPECT_EQ(Items(d.Combo2), QStringList({"標準", "(1)", "-1-"}));
    EXPECT_EQ(d.Combo2->currentText(), "標準");
    EXPECT_EQ(d.ePgSta->text(), "1");
    EXPECT_EQ(d.ePgInt->text(), "1");
    EXPECT_EQ(d.ePgSta->toolTip(), "ﾍﾟｰｼﾞ印刷開始");
    EXPECT_EQ(d.ePgInt->toolTip(), "ﾍﾟｰｼﾞ初期値");

    // Only layouts 1 and 2 carry names on a fresh page; entries 3 to 7 read "未使用" until one is
    // named through "使用".
    EXPECT_EQ(Items(d.CbReport), QStringList({"1. かがみ（１ページ目）", "2. 明細（２ページ目）", "3. 未使用",
                                              "4. 未使用", "5. 未使用", "6. 未使用", "7. 未使用"}));
    EXPECT_EQ(d.CbReport->currentIndex(), 0);
    EXPECT_EQ(d.BtUse->text(), "使用");
    EXPECT_EQ(d.BtUnUse->text(), "未使用");
    EXPECT_EQ(d.GbBand->title(), "ﾊﾞﾝﾄﾞの高さ (mm)");
    EXPECT_EQ(d.GbGyo->title(), "明細の行数");
    EXPECT_EQ(d.eHeadP1->text(), "40");
    EXPECT_EQ(d.eGHeadP1->text(), "10");
    EXPECT_EQ(d.eDetailP1->text(), "10");
    EXPECT_EQ(d.eFootP1->text(), "10");
    EXPECT_EQ(d.eGyoCnt1->text(), "5");
    EXPECT_EQ(d.CbGHead->text(), "使用");
    EXPECT_TRUE(d.CbGHead->isChecked());
    EXPECT_EQ(d.CbAuto1->text(), "自動");
    EXPECT_FALSE(d.CbAuto1->isChecked());

    EXPECT_EQ(Captions(d.rYMD1), QStringList({"9999/99/99　（年4桁）", "99/99/99", "99/99/99　（和暦）",
                                              "99/99　（月日）"}));
    EXPECT_EQ(d.rYMD1->checkedButton()->text(), "99/99/99");
    EXPECT_EQ(d.EdKugiri->text(), "/");
    EXPECT_EQ(Captions(d.rSu1), QStringList({"印刷する", "印刷しない", "単位「式」の時印刷しない"}));
    EXPECT_EQ(d.rSu1->checkedButton()->text(), "印刷する");
    for (QButtonGroup* group : {d.rSyou0, d.rSu0, d.rTan0, d.rKin0}) {
        EXPECT_EQ(Captions(group), QStringList({"印刷する", "印刷しない"}));
        EXPECT_EQ(group->checkedButton()->text(), "印刷しない");
    }
    EXPECT_EQ(d.cSyouSu->text(), "小数点で揃える");
    EXPECT_FALSE(d.cSyouSu->isChecked());

    // Each side caption is one character per line, with the lines joined by CRLF.
    EXPECT_EQ(d.sideCaptions[0]->text(), "見\r\n積\r\n文\r\n字");
    EXPECT_EQ(d.sideCaptions[1]->text(), "請\r\n求\r\n文\r\n字");
    EXPECT_EQ(d.sideCaptions[2]->text(), "そ\r\nの\r\n他");
    for (QLineEdit* text : d.documentTexts) EXPECT_TRUE(text->text().isEmpty());

    EXPECT_EQ(Captions(d.rBtn), QStringList({"表題文字入力", "１ﾍﾟｰｼﾞと同じ", "明細ﾍｯﾀﾞ設定を使用"}));
    EXPECT_EQ(d.rBtn->checkedButton()->text(), "表題文字入力");
    EXPECT_EQ(d.eTitle2->text(), "内訳明細書");
    EXPECT_TRUE(d.eTitle2->isEnabled());
    // With button 1 checked, both the title edit and its label are disabled.
    d.rBtn->button(1)->setChecked(true);
    EXPECT_FALSE(d.eTitle2->isEnabled());
    EXPECT_FALSE(d.LbTitle2->isEnabled());
    EXPECT_EQ(d.cRuiKu->text(), "工事項目の最終ページだけ印刷");

    EXPECT_EQ(d.BtPrt->text(), "ﾌﾟﾘﾝﾀの設定...");
    EXPECT_EQ(d.BtOk->text(), "OK");
    EXPECT_EQ(d.BtCancel->text(), "ｷｬﾝｾﾙ");
    // The command that shows it.
    EXPECT_TRUE(window.Action("SpPage")->isEnabled());
    EXPECT_EQ(window.Action("PrintSetup1")->text(), "ページ設定(&R)...");
}

// Each case runs on its own fresh TForm1, so no case sees another case's page.
TEST_F(PageDialog, OkLaysThePageOut) {
    struct Case {
        const char* name;
        std::function<void(TFrmPage&)> edit;
        std::function<void(TForm1&, TFrmPage&)> check;
    };
    // The pixel width expected for custom paper is worked out at the surface's own resolution.
    const int ppi = window.Surface()->PixelsPerInch();
    const Case cases[] = {
        {"custom paper without a height",
         [](TFrmPage& d) {
             d.cPgSize->setCurrentIndex(kCustomPaper);
             emit d.cPgSize->activated(kCustomPaper);
             d.ePgWidth->setText("250");
         },
         [this](TForm1& w, TFrmPage& d) {
             // A custom paper with no height gives a warning and moves the focus to the height
             // edit. The result stays at the Rejected set before the edit, and the page keeps A4.
             EXPECT_EQ(boxes.texts(), QStringList({"ｶｽﾀﾑ用紙の場合は用紙の大きさを入力してください。"}));
             EXPECT_EQ(boxes.shown.at(0).icon, MsgIcon::Warning);
             EXPECT_EQ(d.focusWidget(), d.ePgHeigh);
             EXPECT_EQ(d.result(), QDialog::Rejected);
             EXPECT_EQ(w.Page.paper, kA4);
         }},
        {"custom 250 x 300",
         [](TFrmPage& d) {
             d.cPgSize->setCurrentIndex(kCustomPaper);
             emit d.cPgSize->activated(kCustomPaper);
             d.ePgWidth->setText("250");
             d.ePgHeigh->setText("300");
         },
         [ppi](TForm1& w, TFrmPage&) {
             // Sizes are kept in tenths of a millimetre: 250 mm becomes 2500 and 300 mm becomes
             // 3000.
             EXPECT_EQ(w.Page.Qr1_Page_PaperSize, 256);
             EXPECT_EQ(w.Page.Qr1_Page_Width, 2500);
             EXPECT_EQ(w.Page.Qr1_Page_Length, 3000);
             // The surface's widget is the paper width in pixels plus Panel3, which is 54 px wide.
             EXPECT_EQ(w.Surface()->widget()->width(), MmToPixels(ppi, 250) + w.Surface()->Panel3->width());
             EXPECT_EQ(w.Surface()->Panel3->width(), 54);
         }},
        {"band truncated, margin rounded",
         [](TFrmPage& d) {
             d.eHeadP1->setText("12.34");
             d.eYohaku[0]->setText("12.35");
         },
         [](TForm1& w, TFrmPage&) {
             // The header height "12.34" is truncated to 123, while the margin "12.35" is rounded
             // to 124. The row keeps the text as typed.
             EXPECT_EQ(w.Page.QRBand1_Size_Height, 123);
             EXPECT_EQ(w.Page.Qr1_Page_LeftMargin, 124);
             EXPECT_EQ(w.Page.KouGrd1[0][kKouHead], "12.34");
         }},
        {"empty margin",
         [](TFrmPage& d) { d.eYohaku[1]->clear(); },
         [this](TForm1& w, TFrmPage&) {
             // An empty margin draws no message and counts as 0, so band 1 moves up to y 0.
             EXPECT_TRUE(boxes.texts().isEmpty());
             EXPECT_EQ(w.Page.Qr1_Page_TopMargin, 0);
             EXPECT_EQ(w.Surface()->Band(1)->y(), 0);
         }},
        {"no rows",
         [](TFrmPage& d) { d.eGyoCnt1->setText("0"); },
         [](TForm1& w, TFrmPage&) {
             // With 0 rows the Detail band is 0 high, and it is hidden together with DMark and
             // markL1.
             EXPECT_EQ(w.Page.QRBand2_Size_Height, 0);
             EXPECT_TRUE(w.Surface()->Band(2)->isHidden());
             EXPECT_TRUE(w.Surface()->DMark->isHidden());
             EXPECT_TRUE(w.Surface()->markL1->isHidden());
         }},
        {"column header not used",
         [](TFrmPage& d) { d.CbGHead->setChecked(false); },
         [](TForm1& w, TFrmPage&) {
             // Both layouts 1 and 2 are checked, since the setting applies to each. MnPgClick
             // shows the layout. Band 2 starts at bottom()+1 because QRect::bottom is
             // top+height-1.
             for (int layout : {1, 2}) {
                 w.MnPgClick(layout);
                 EXPECT_EQ(w.Page.QRBand4_Size_Height, 0) << layout;
                 EXPECT_TRUE(w.Surface()->Band(4)->isHidden()) << layout;
                 EXPECT_EQ(w.Surface()->Band(2)->y(), w.Surface()->Band(1)->geometry().bottom() + 1) << layout;
             }
         }},
        {"20 rows of 10 mm",
         [](TFrmPage& d) { d.eGyoCnt1->setText("20"); },
         [](TForm1& w, TFrmPage&) { EXPECT_EQ(w.Page.QRBand2_Size_Height, 2000); }},
        {"another paper than custom",
         [](TFrmPage& d) {
             d.cPgSize->setCurrentIndex(kCustomPaper);
             emit d.cPgSize->activated(kCustomPaper);
             d.ePgWidth->setText("250");
             d.ePgHeigh->setText("300");
             // Choosing B4 after custom paper empties and disables both size edits, so customWidth
             // is stored empty.
             d.cPgSize->setCurrentIndex(kB4);
             emit d.cPgSize->activated(kB4);
             EXPECT_TRUE(d.ePgWidth->text().isEmpty());
             EXPECT_TRUE(d.ePgHeigh->text().isEmpty());
             EXPECT_FALSE(d.ePgWidth->isEnabled());
             EXPECT_FALSE(d.ePgHeigh->isEnabled());
         },
         [](TForm1& w, TFrmPage&) {
             // 12 is the same code that PaperTable expects for kB4 and kB4Landscape.
             EXPECT_EQ(w.Page.Qr1_Page_PaperSize, 12);
             EXPECT_TRUE(w.Page.customWidth.isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 fresh;
        TFrmPage& d = *fresh.FrmPage;
        boxes.clear();
        d.FormShow();
        // The result is set to Rejected first, so a refused OK can be told from an accepted one by
        // the result alone.
        d.setResult(QDialog::Rejected);
        c.edit(d);
        // BtOkClick is called directly, so the check runs without any dialog event loop.
        d.BtOkClick();
        c.check(fresh, d);
    }
}

TEST_F(PageDialog, LayoutListFollowsTheReportKind) {
    // The loop covers every report kind from kEstimate to kMaterialTakeOff. Only estimates and
    // cost breakdowns list all seven layouts; the others list 1 and 2, the same rule SetKaisouMei
    // follows.
    for (int kind = kEstimate; kind <= kMaterialTakeOff; ++kind) {
        window.RepKind = kind;
        // FormShow rebuilds the list from window.RepKind on each call.
        Dialog().FormShow();
        const bool all = kind == kEstimate || kind == kCostBreakdown;
        EXPECT_EQ(Dialog().CbReport->count(), all ? 7 : 2) << kind;
    }
}

TEST_F(PageDialog, UseNamesALayoutFromLayoutOne) {
    TFrmPage& d = Dialog();
    d.FormShow();
    d.eHeadP1->setText("33");
    // Index 2 is layout 3, which is not in use on a fresh page.
    Choose(d.CbReport, 2);
    // Not in use: only "使用", the band and row groups off.
    EXPECT_TRUE(d.BtUse->isEnabled());
    EXPECT_FALSE(d.BtUnUse->isEnabled());
    EXPECT_FALSE(d.GbBand->isEnabled());
    EXPECT_FALSE(d.GbGyo->isEnabled());

    QString asked;
    // The lambda records that it was called, so the test can see that "使用" asks for a name before
    // it enables the layout.
    d.AskLayoutName = [&asked](QWidget*) -> std::optional<QString> {
        asked = "asked";
        return QStringLiteral("工事用");
    };
    d.BtUse->click();
    EXPECT_EQ(asked, "asked");
    // The entry gets its number prefix: "3. " followed by the name.
    EXPECT_EQ(d.CbReport->itemText(2), "3. 工事用");
    EXPECT_EQ(d.CbReport->currentIndex(), 2);
    // Layout 1's row as it stands in the edits.
    EXPECT_EQ(d.eHeadP1->text(), "33");
    EXPECT_EQ(d.eGyoCnt1->text(), "5");
    EXPECT_FALSE(d.BtUse->isEnabled());
    EXPECT_TRUE(d.BtUnUse->isEnabled());
    EXPECT_TRUE(d.GbBand->isEnabled());
    d.BtOkClick();
    // The row is name, then four band heights, then rows, then the automatic flag. The flag is ""
    // here because CbAuto1 was left unchecked.
    EXPECT_EQ(window.Page.KouGrd1[2], (KouRow{"工事用", "33", "10", "10", "10", "5", ""}));
    // The menu entry for layout 3 takes the name with the accelerator "&3" and becomes enabled.
    EXPECT_EQ(window.Action("MnPg3")->text(), "3. 工事用(&3)");
    EXPECT_TRUE(window.Action("MnPg3")->isEnabled());

    // Layouts 1 and 2 are always in use.
    d.FormShow();
    EXPECT_FALSE(d.BtUse->isEnabled());
    EXPECT_FALSE(d.BtUnUse->isEnabled());
}

// Each case names layout 3 on its own fresh window.
TEST_F(PageDialog, LayoutNamesKeepTheCharactersThatFit) {
    struct Case {
        std::optional<QString> answer;
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"), "3. ABCDEFGHIJKLMNOPQRSTUVWX", nullptr},
        // 13 double-byte characters are 26 bytes: the 13th does not fit.
        {QStringLiteral("一二三四五六七八九十壱弐参"), "3. 一二三四五六七八九十壱弐", nullptr},
        {QStringLiteral("ab\U0001F600"), "3. 未使用", "\r\n「\U0001F600」(U+1F600) は保存できない文字のため入力できません。"},
        {QString(), "3. 未使用", nullptr},
        {std::nullopt, "3. 未使用", nullptr},
    };
    for (const Case& c : cases) {
        TForm1 fresh;
        TFrmPage& d = *fresh.FrmPage;
        boxes.clear();
        d.FormShow();
        Choose(d.CbReport, 2);
        // The lambda holds c by reference, and c outlives the click because cases lives until the
        // loop ends.
        d.AskLayoutName = [&c](QWidget*) { return c.answer; };
        d.BtUse->click();
        EXPECT_EQ(d.CbReport->itemText(2), c.entry);
        EXPECT_EQ(boxes.texts(), c.message ? QStringList{c.message} : QStringList{});
    }
}

// Switching layouts stores the edits of the layout being left and loads the one chosen. CbAuto1
// checked disables the row count edit.
TEST_F(PageDialog, SwitchingLayoutsKeepsEachLayoutsEdits) {
    TFrmPage& d = Dialog();
    d.FormShow();
    d.eHeadP1->setText("33");
    d.CbAuto1->setChecked(true);
    EXPECT_FALSE(d.eGyoCnt1->isEnabled());
    Choose(d.CbReport, 1);
    // "20" is layout 2's own default header height, as FreshStartIsA4WithTheDialogsDefaults also
    // expects.
    EXPECT_EQ(d.eHeadP1->text(), "20");
    EXPECT_FALSE(d.CbAuto1->isChecked());
    EXPECT_TRUE(d.eGyoCnt1->isEnabled());
    d.eFootP1->setText("");
    Choose(d.CbReport, 0);
    EXPECT_EQ(d.eHeadP1->text(), "33");
    EXPECT_TRUE(d.CbAuto1->isChecked());
    d.BtOkClick();
    EXPECT_EQ(window.Page.KouGrd1[0][kKouHead], "33");
    // A checked automatic box is stored as "1".
    EXPECT_EQ(window.Page.KouGrd1[0][kKouAuto], "1");
    // The empty footer edit became "0" when its layout was left.
    EXPECT_EQ(window.Page.KouGrd1[1][kKouFoot], "0");
}

TEST_F(PageDialog, NotUsedFreesTheLayoutsObjectsOnlyWithOk) {
    // Layout 3 is first put into use through a full page setup with OK, so the window's page knows
    // its name.
    AnswerName(QStringLiteral("工事用"));
    PageSetup([](TFrmPage& d) {
        d.CbReport->setCurrentIndex(2);
        emit d.CbReport->activated(2);
        d.BtUse->click();
    });
    // Showing layout 3 makes it the current page.
    window.MnPgClick(3);
    // The objects are added with the window on layout 3. The ones named LPrt31 and MPrt31 are
    // freed by OK later, while LPrt11 stays; QPointer turns null once its object is deleted.
    QPointer<QWidget> three = Add(new TNMLabelEx, "LPrt31", 1);
    QPointer<QWidget> grid = Add(new TNMMeisaiGridEx, "MPrt31", 2);
    QPointer<QWidget> one = Add(new TNMLabelEx, "LPrt11", 1);
    // An undo state is set up so the test can see that OK clears it.
    window.UndoKind = 1;
    window.Action("Undo1")->setEnabled(true);

    auto notUsed = [](TFrmPage& d) {
        d.CbReport->setCurrentIndex(2);
        emit d.CbReport->activated(2);
        d.BtUnUse->click();
        EXPECT_EQ(d.CbReport->itemText(2), "3. 未使用");
        // After "未使用" the list falls back to entry 0.
        EXPECT_EQ(d.CbReport->currentIndex(), 0);
    };
    // With Cancel nothing is freed: the name, the current page and the undo state all stay as they
    // were.
    PageSetup(notUsed, false);
    EXPECT_TRUE(three && grid);
    EXPECT_EQ(window.Page.KouGrd1[2][kKouName], "工事用");
    EXPECT_EQ(window.CurPage, 3);
    EXPECT_EQ(window.UndoKind, 1);

    // With OK the objects are deleted and the window returns to layout 1 with its menu item
    // checked. Undo is cleared and disabled, and layout 3's menu entry is disabled.
    PageSetup(notUsed, true);
    EXPECT_FALSE(three);
    EXPECT_FALSE(grid);
    EXPECT_TRUE(one);
    EXPECT_FALSE(window.Surface()->Objects().Contains("LPrt31"));
    EXPECT_EQ(window.CurPage, 1);
    EXPECT_TRUE(window.Action("MnPg1")->isChecked());
    EXPECT_EQ(window.UndoKind, 0);
    EXPECT_FALSE(window.Action("Undo1")->isEnabled());
    EXPECT_EQ(window.Action("MnPg3")->text(), "3. 未使用(&3)");
    EXPECT_FALSE(window.Action("MnPg3")->isEnabled());
}

TEST_F(PageDialog, KeyFiltersBeepAndDropTheKey) {
    TFrmPage& d = Dialog();
    d.FormShow();
    struct Case {
        QLineEdit* edit;
        const char* kept;
    };
    // Margin, paper size and band edits keep one '.' and drop letters and '-'. Page number and row
    // count edits drop the '.' too.
    const Case cases[] = {{d.eYohaku[0], "1.2"}, {d.ePgWidth, "1.2"}, {d.eHeadP1, "1.2"},
                          {d.ePgSta, "12"},      {d.ePgInt, "12"},    {d.eGyoCnt1, "12"}};
    for (const Case& c : cases) {
        // The width edit is enabled by hand, because it is disabled unless custom paper is chosen.
        d.ePgWidth->setEnabled(true);
        c.edit->clear();
        boxes.clear();
        QTest::keyClicks(c.edit, "1a.2-");
        EXPECT_EQ(c.edit->text(), c.kept) << c.edit->objectName().toStdString();
        // Typing "1a.2-" beeps once for each dropped key: 2 where "1.2" is kept ('a' and '-'), and
        // 3 where "12" is kept.
        EXPECT_EQ(boxes.beeps, QString::fromLatin1(c.kept).contains('.') ? 2 : 3)
            << c.edit->objectName().toStdString();
        // Editing keys pass.
        QTest::keyClick(c.edit, Qt::Key_Backspace);
        // Backspace is not filtered, so the last kept character goes.
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.kept).chopped(1));
    }
}

// Each limit counts bytes. An 'x' is one byte, so `bytes` of them fill the field and one more key
// beeps once.
TEST_F(PageDialog, TextsAreLimitedToTheirFields) {
    TFrmPage& d = Dialog();
    d.FormShow();
    struct Case {
        QLineEdit* edit;
        int bytes;
    };
    const Case cases[] = {{d.documentTexts[0], 64}, {d.documentTexts[8], 64}, {d.eJiyoM1, 30}, {d.eZenM1, 30},
                          {d.eRepStr, 32},          {d.eTitle2, 12},          {d.EdKugiri, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        c.edit->clear();
        boxes.clear();
        QTest::keyClicks(c.edit, QString(c.bytes, QLatin1Char('x')) + "y");
        EXPECT_EQ(c.edit->text(), QString(c.bytes, QLatin1Char('x')));
        EXPECT_EQ(boxes.beeps, 1);
        // The check for a double-byte character needs room for at least two bytes, so the one-byte
        // separator edit skips it.
        if (c.bytes < 2) continue;
        // A double-byte character in the last byte does not fit either.
        c.edit->setText(QString(c.bytes - 1, QLatin1Char('x')));
        // Type sends "字" as the text of a single key press.
        Type(c.edit, "字");
        EXPECT_EQ(c.edit->text(), QString(c.bytes - 1, QLatin1Char('x')));
    }
    d.eRepStr->clear();
    boxes.clear();
    // "〃" fits, but the emoji is refused with the message and is not inserted.
    Type(d.eRepStr, QStringLiteral("〃\U0001F600"));
    EXPECT_EQ(d.eRepStr->text(), "〃");
    EXPECT_EQ(boxes.texts(), QStringList({"\r\n「\U0001F600」(U+1F600) は保存できない文字のため入力できません。"}));
}

TEST_F(PageDialog, NumbersThatAreNoNumbersAreRefused) {
    TFrmPage& d = Dialog();
    // The page is copied once, and every refused OK must leave it equal to this copy.
    const TDesignPage before = window.Page;
    struct Case {
        std::function<QLineEdit*()> edit;
        const char* message;
    };
    const Case cases[] = {
        {[&] { return d.eYohaku[0]; }, "1..2 は余白（横）に適した値ではありません。"},
        {[&] { return d.eYohaku[1]; }, "1..2 は余白（縦）に適した値ではありません。"},
        {[&] { return d.eYohaku[2]; }, "1..2 は余白（横）に適した値ではありません。"},
        {[&] { return d.eYohaku[3]; }, "1..2 は余白（横）に適した値ではありません。"},
        {[&] { return d.eHeadP1; }, "1..2 はﾍｯﾀﾞｰに適した値ではありません。"},
        {[&] { return d.eGHeadP1; }, "1..2 は明細ﾀｲﾄﾙに適した値ではありません。"},
        {[&] { return d.eDetailP1; }, "1..2 は明細に適した値ではありません。"},
        {[&] { return d.eFootP1; }, "1..2 はﾌｯﾀｰに適した値ではありません。"},
        {[&] { return d.eGyoCnt1; }, "1..2 は1ﾍﾟｰｼﾞ目の行数に適した値ではありません。"},
        {[&] {
             d.cPgSize->setCurrentIndex(kCustomPaper);
             emit d.cPgSize->activated(kCustomPaper);
             d.ePgHeigh->setText("300");
             return d.ePgWidth;
         },
         "1..2 はに適した値ではありません。"},
    };
    for (const Case& c : cases) {
        // FormShow refills the edits from the page, so the "1..2" left by the previous case is
        // gone.
        d.FormShow();
        boxes.clear();
        // The edit is fetched after FormShow, so the custom paper case can set up its paper and a
        // valid height first. That leaves only the width to be refused.
        QLineEdit* edit = c.edit();
        edit->setText("1..2");
        d.BtOkClick();
        EXPECT_EQ(boxes.texts(), QStringList({c.message}));
        EXPECT_EQ(boxes.shown.at(0).icon, MsgIcon::Error);
        EXPECT_EQ(d.focusWidget(), edit);
        // A refused number shows an error box naming the field and moves the focus to the edit.
        // Nothing reaches the window's page.
        EXPECT_EQ(window.Page, before) << c.message;
    }
}

TEST_F(PageDialog, LeavingAnEditChecksIt) {
    TFrmPage& d = Dialog();
    d.FormShow();
    // The dialog is shown and made active so that the focus changes below really happen.
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.PageControl1->setCurrentIndex(0);

    d.eYohaku[0]->setFocus(Qt::OtherFocusReason);
    d.eYohaku[0]->setText("1..2");
    d.eYohaku[1]->setFocus(Qt::TabFocusReason);
    // An edit is checked by a call posted when it loses the focus.
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList({"1..2 は余白（横）に適した値ではありません。"}));
    // The refused edit takes the focus back.
    EXPECT_EQ(d.focusWidget(), d.eYohaku[0]);

    boxes.clear();
    d.eYohaku[0]->setText("12.5");
    d.eHeadP1->setFocus(Qt::OtherFocusReason);
    // An emptied edit that is left turns into "0" with no message.
    d.eHeadP1->clear();
    d.eFootP1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(d.eHeadP1->text(), "0");

    // Cancel takes no check.
    d.eYohaku[2]->setFocus(Qt::OtherFocusReason);
    d.eYohaku[2]->setText("1..2");
    // Moving the focus onto Cancel skips the check, so Cancel can still be clicked past a refused
    // value.
    d.BtCancel->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Nor does the dialog closing (Esc) with the focus in a refused edit.
    d.eYohaku[3]->setFocus(Qt::OtherFocusReason);
    d.eYohaku[3]->setText("1..2");
    // reject closes the dialog as Esc would, and no check is posted for the edit being left.
    d.reject();
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(PageDialog, CancelPutsEveryChangeBack) {
    // What "pagedata.dat" would not give back: a repeat mark past 10 bytes,
    // layout 2's own header height with no header objects on it. Nor does
    // Cancel need the file.
    window.Page.repStr = QStringLiteral("〃〃〃〃〃〃〃〃");
    // Margin "12.35" is a text that OK would store only in rounded form.
    window.Page.margins[1] = "12.35";
    const TDesignPage before = window.Page;
    // Removing the file shows that Cancel restores from memory and not from the file.
    QFile::remove(world.DesignerFile("pagedata.dat"));
    // The band position is noted to show that Cancel does not lay the surface out again.
    const int leftBand = window.Surface()->Band(1)->x();
    AnswerName(QStringLiteral("工事用"));
    // The edits reach every tab and also name layout 4 through "使用"; then Cancel is pressed.
    PageSetup(
        [](TFrmPage& d) {
            d.cPgSize->setCurrentIndex(kB4);
            emit d.cPgSize->activated(kB4);
            d.eYohaku[0]->setText("25");
            d.eGyoCnt1->setText("12");
            d.CbReport->setCurrentIndex(3);
            emit d.CbReport->activated(3);
            d.BtUse->click();
            d.documentTexts[0]->setText("御見積書");
            d.rKin0->button(0)->setChecked(true);
            d.EdKugiri->setText("-");
            d.CbGHead->setChecked(false);
        },
        false);
    EXPECT_EQ(window.Page, before);
    EXPECT_EQ(window.Surface()->Band(1)->x(), leftBand);
    // The naming done through "使用" is undone too, in both the menu and the dialog's list.
    EXPECT_EQ(window.Action("MnPg4")->text(), "4. 未使用(&4)");
    EXPECT_EQ(Dialog().CbReport->itemText(3), "4. 未使用");
    // The next showing starts from the page as it is.
    Dialog().FormShow();
    EXPECT_EQ(Dialog().eYohaku[0]->text(), "10");
    EXPECT_EQ(Dialog().cPgSize->currentIndex(), kA4);
}

TEST_F(PageDialog, OkRewritesThePageDataFile) {
    QFile::remove(world.DesignerFile("pagedata.dat"));
    // Cancel writes no file.
    PageSetup([](TFrmPage& d) { d.eYohaku[0]->setText("25"); }, false);
    EXPECT_FALSE(QFile::exists(world.DesignerFile("pagedata.dat")));
    PageSetup([](TFrmPage& d) { d.eYohaku[0]->setText("25"); });
    TDesignPage read;
    PageHead head{};
    // After OK the file is read back: margin "25" gives 250 tenths, and the head holds the
    // window's report kind, kEstimate here.
    ASSERT_TRUE(ReadPageData(&read, &head));
    EXPECT_EQ(TenthsRounded(read.margins[0]), 250);
    EXPECT_EQ(head.repKind, kEstimate);
}

TEST_F(PageDialog, ChangedDateStyleGivesTheDetailBandsDateItemsNewSamples) {
    // Layout 1 is shown, and the items are added to band 2 and band 1 of it.
    window.MnPgClick(1);
    // Only date items in band 2 get new samples: KPrt1299 and KPrt2302, plus grid columns with
    // print numbers 299 and 302. KPrt1302 in band 1, KPrt1298 and column 7 keep "x".
    auto* detailItem = static_cast<TNMLabelEx*>(Add(new TNMLabelEx, "KPrt1299", 2));
    auto* otherLayout = static_cast<TNMLabelEx*>(Add(new TNMLabelEx, "KPrt2302", 2));
    auto* header = static_cast<TNMLabelEx*>(Add(new TNMLabelEx, "KPrt1302", 1));
    auto* notADate = static_cast<TNMLabelEx*>(Add(new TNMLabelEx, "KPrt1298", 2));
    auto* grid = static_cast<TNMMeisaiGridEx*>(Add(new TNMMeisaiGridEx, "MPrt21", 2));
    grid->SetColCount(3);
    grid->SetPrintNo(0, 299);
    grid->SetPrintNo(1, 302);
    grid->SetPrintNo(2, 7);
    auto mark = [&] {
        // Everything is reset to "x" before each case, so any caption other than "x" shows a
        // rewrite.
        for (TNMLabelEx* item : {detailItem, otherLayout, header, notADate}) item->SetCaption("x");
        for (int i = 0; i < 3; ++i) grid->SetColStrings(i, "x");
    };
    // The sample is built from window.Page after OK, so it reflects the date style just set.
    auto sample = [&](int code) { return printitems::PrintItemSampleText(code, SampleSettingsOf(window.Page, kEstimate)); };

    struct Case {
        const char* name;
        std::function<void(TFrmPage&)> edit;
        bool changes;
    };
    // The cases run in order on the same window, each starting from the style the previous one
    // left.
    const Case cases[] = {
        {"separator", [](TFrmPage& d) { d.EdKugiri->setText("-"); }, true},
        {"four-digit years", [](TFrmPage& d) { d.rYMD1->button(0)->setChecked(true); }, true},
        {"back to two digits", [](TFrmPage& d) { d.rYMD1->button(1)->setChecked(true); }, true},
        {"era form prints as two digits", [](TFrmPage& d) { d.rYMD1->button(2)->setChecked(true); }, false},
        {"month and day", [](TFrmPage& d) { d.rYMD1->button(3)->setChecked(true); }, true},
        {"margins only", [](TFrmPage& d) { d.eYohaku[0]->setText("11"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mark();
        PageSetup(c.edit);
        if (!c.changes) {
            EXPECT_EQ(detailItem->Caption(), "x");
            EXPECT_EQ(grid->ColString(0), "x");
            continue;
        }
        EXPECT_EQ(detailItem->Caption(), sample(299));
        EXPECT_NE(detailItem->Caption(), "x");
        EXPECT_EQ(otherLayout->Caption(), sample(302));
        EXPECT_EQ(grid->ColString(0), sample(299));
        EXPECT_EQ(grid->ColString(1), sample(302));
        EXPECT_EQ(grid->ColString(2), "x");
        EXPECT_EQ(header->Caption(), "x");
        EXPECT_EQ(notADate->Caption(), "x");
    }
}

TEST_F(PageDialog, PrinterSetUpEditsTheWindowsPrinter) {
    DeviceMode shown;
    // The hook replaces the printer dialog. It receives the window's current mode, which is A4
    // here, and edits it.
    Dialog().EditPrinterSetup = [&shown](QWidget*, DeviceMode& mode) {
        shown = mode;
        mode.paperNumber = kPaperB4;
        mode.landscape = true;
        return true;
    };
    Dialog().BtPrt->click();
    EXPECT_EQ(shown.paperNumber, kPaperA4);
    // When the hook returns true, the edited mode becomes the window's printer.
    EXPECT_EQ(window.Printer.paperNumber, kPaperB4);
    EXPECT_TRUE(window.Printer.landscape);

    Dialog().EditPrinterSetup = [](QWidget*, DeviceMode& mode) {
        mode.paperNumber = kPaperA3;
        return false;
    };
    Dialog().BtPrt->click();
    // When it returns false, window.Printer keeps B4 even though the hook changed its mode to A3.
    EXPECT_EQ(window.Printer.paperNumber, kPaperB4);
}

}  // namespace
}  // namespace nm::test
