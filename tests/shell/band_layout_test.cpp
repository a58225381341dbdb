// The toolbar band layout: its registry values, restoring them at the first
// show, the captions switch, the toolbar items and the standard layout.
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"
#include "shell/window/band_layout.h"
#include "shell/window/cool_bar.h"
#include "shell/window/main_window.h"
#include "shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <string>

namespace nm {
namespace {

const QString kKey = gRegKey + "\\" + gRegVer;

BandLayout sampleLayout() {
    BandLayout l;
    const int toolbars[] = {4, 1, 5, 2, 3};
    const int widths[] = {300, 180, 9, 700, 250};
    for (int i = 0; i < kBandCount; ++i) {
        l[i].toolbar = toolbars[i];
        l[i].width = widths[i];
        l[i].visible = i != 2;
        l[i].breakBefore = i == 3;
    }
    return l;
}

BandLayout designLayout() {
    BandLayout l;
    const int toolbars[] = {1, 2, 3, 5, 4};
    for (int i = 0; i < kBandCount; ++i) {
        l[i].toolbar = toolbars[i];
        l[i].width = 100;
        l[i].breakBefore = i == 4;
    }
    return l;
}

bool sameLayout(const BandLayout& a, const BandLayout& b) {
    for (int i = 0; i < kBandCount; ++i)
        if (a[i].toolbar != b[i].toolbar || a[i].width != b[i].width || a[i].visible != b[i].visible ||
            a[i].breakBefore != b[i].breakBefore)
            return false;
    return true;
}

TEST(BandLayoutRegistry, SavedLayoutComesBackThroughTheRegistry) {
    test::ShellScratch env;
    writeSavedBands(saveBands(sampleLayout()));
    // The stored form: widths as signed 16-bit little-endian, bytes per band.
    const auto width = Registry::ReadBinary(kKey, "BarWidth", 10);
    ASSERT_TRUE(width.has_value());
    EXPECT_EQ(width->toHex(), QByteArray("2c01b4000900bc02fa00"));
    EXPECT_EQ(Registry::ReadBinary(kKey, "BarName", 5)->toHex(), QByteArray("0401050203"));
    EXPECT_EQ(Registry::ReadBinary(kKey, "BarVisible", 5)->toHex(), QByteArray("0101000101"));
    EXPECT_EQ(Registry::ReadBinary(kKey, "BarBreak", 5)->toHex(), QByteArray("0000000100"));
    EXPECT_TRUE(sameLayout(restoreBands(designLayout(), readSavedBands()), sampleLayout()));
}

TEST(BandLayoutRegistry, DamagedOrMissingValuesKeepTheDesign) {
    struct Case {
        const char* name;
        QByteArray width, breaks, visible, names;
        bool widthsApplied;
    };
    const QByteArray w10 = QByteArray::fromHex("c800c800c800c800c800");  // five times 200
    const Case cases[] = {
        {"no values", {}, {}, {}, {}, false},
        {"widths too short", QByteArray::fromHex("c800c800c800c800"), QByteArray(5, 1), QByteArray(5, 0), {}, false},
        {"widths too long", w10 + "00", QByteArray(5, 1), QByteArray(5, 0), {}, false},
        {"only widths", w10, {}, {}, {}, true},
        {"bad names ignored", w10, {}, {}, QByteArray::fromHex("0006ff0101"), true},
    };
    for (const Case& c : cases) {
        test::ShellScratch env;
        if (!c.width.isEmpty()) Registry::WriteBinary(kKey, "BarWidth", c.width);
        if (!c.breaks.isEmpty()) Registry::WriteBinary(kKey, "BarBreak", c.breaks);
        if (!c.visible.isEmpty()) Registry::WriteBinary(kKey, "BarVisible", c.visible);
        if (!c.names.isEmpty()) Registry::WriteBinary(kKey, "BarName", c.names);
        const BandLayout restored = restoreBands(designLayout(), readSavedBands());
        BandLayout expected = designLayout();
        if (c.widthsApplied)
            for (Band& b : expected) b.width = 200;
        if (QByteArray(c.name) == "bad names ignored") {
            // Only the valid entries 1 (bands 3 and 4) move toolbar 1, every
            // toolbar stays in exactly one band.
            expected[0].toolbar = 5;
            expected[3].toolbar = 4;
            expected[4].toolbar = 1;
        }
        EXPECT_TRUE(sameLayout(restored, expected)) << c.name;
    }
}

// A layout as its rows read: toolbar numbers in band order, "|" where a
// visible band starts a new row, a hidden band as "-n".
QString rowsText(const BandLayout& l) {
    QStringList out;
    bool first = true;
    for (const Band& b : l) {
        if (!b.visible) {
            out << QStringLiteral("-%1").arg(b.toolbar);
            continue;
        }
        if (!first && b.breakBefore) out << QStringLiteral("|");
        first = false;
        out << QString::number(b.toolbar);
    }
    return out.join(' ');
}

TEST(BandLayoutRules, BandsDraggedToAnotherPlaceOrRow) {
    const struct {
        const char* what;
        BandLayout from;
        int band, row, position;
        const char* rows;
    } cases[] = {
        {"the second row's band to the end of the first", designLayout(), 4, 0, 9, "1 2 3 5 4"},
        {"the second row's band to the front of the first", designLayout(), 4, 0, 0, "4 1 2 3 5"},
        {"the first band behind the second row's", designLayout(), 0, 1, 1, "2 3 5 | 4 1"},
        {"a band into a new last row", designLayout(), 1, 2, 0, "1 3 5 | 4 | 2"},
        {"a band within its row", designLayout(), 2, 0, 0, "3 1 2 5 | 4"},
        {"a band alone in its row onto that row", designLayout(), 4, 1, 0, "1 2 3 5 | 4"},
        {"the first of a row leaves its break to the next", sampleLayout(), 3, 0, 9, "4 1 2 -5 | 3"},
        {"a hidden band stays", sampleLayout(), 2, 0, 0, "4 1 -5 | 2 3"},
    };
    for (const auto& c : cases) {
        const BandLayout moved = moveBand(c.from, c.band, c.row, c.position);
        EXPECT_EQ(rowsText(moved), QString::fromUtf8(c.rows)) << c.what;
        // Each toolbar keeps its band's width and visibility.
        for (const Band& b : c.from) {
            const Band& now = moved[size_t(bandOfToolbar(moved, b.toolbar))];
            EXPECT_EQ(now.width, b.width) << c.what;
            EXPECT_EQ(now.visible, b.visible) << c.what;
        }
    }
}

TEST(BandLayoutRules, CaptionWidthsNeverShrinkOrGrowTheWrongWay) {
    BandLayout l = designLayout();
    const int before[] = {500, 100, 900, 150, 300};  // toolbars 1, 2, 3, 5, 4
    for (int i = 0; i < kBandCount; ++i) l[i].width = before[i];
    BandLayout on = l;
    widenForCaptions(on, 96);
    const int widened[] = {500, 854, 900, 307, 625};
    for (int i = 0; i < kBandCount; ++i) EXPECT_EQ(on[i].width, widened[i]) << i;
    BandLayout off = l;
    narrowWithoutCaptions(off, 144);  // scaled by 144 / 96
    const int narrowed[] = {261, 100, 288, 150, 300};
    for (int i = 0; i < kBandCount; ++i) EXPECT_EQ(off[i].width, narrowed[i]) << i;
    EXPECT_EQ(scaledToDpi(197, 120), 246);  // truncating
}

TEST(BandLayoutRules, CollapsedBandsGetTheirWidthsBack) {
    BandLayout before = designLayout();
    const int widths[] = {200, 300, 9, 9, 400};
    for (int i = 0; i < kBandCount; ++i) before[i].width = widths[i];

    // Hiding toolbar of band 1: band 2 has collapsed, so band 0 fits its
    // toolbar and every collapsed band from 2 on gets its recorded width.
    BandLayout recorded = before;
    recorded[2].width = 120;
    recorded[3].width = 130;
    BandLayout l = before;
    l[1].visible = false;
    restoreCollapsedBands(l, recorded, 1, false, 77);
    const int expected[] = {77, 300, 120, 130, 400};
    for (int i = 0; i < kBandCount; ++i) EXPECT_EQ(l[i].width, expected[i]) << i;

    // Hiding the first band changes no widths.
    l = before;
    restoreCollapsedBands(l, recorded, 0, false, 77);
    EXPECT_TRUE(sameLayout(l, before));
    // Showing band 1 looks at band 1 itself, which is not collapsed.
    l = before;
    restoreCollapsedBands(l, recorded, 1, true, 77);
    EXPECT_TRUE(sameLayout(l, before));
    // The last band has no band after it.
    l = before;
    restoreCollapsedBands(l, recorded, 4, false, 77);
    EXPECT_TRUE(sameLayout(l, before));
}

TEST(BandLayoutRules, StandardLayout) {
    const BandLayout l = standardBands({100, 200, 300, 400, 500}, 192);
    const int toolbars[] = {1, 2, 3, 5, 4};
    const int widths[] = {118, 218, 318, 518, 418};  // + 192 / 96 + 16
    for (int i = 0; i < kBandCount; ++i) {
        EXPECT_EQ(l[i].toolbar, toolbars[i]);
        EXPECT_EQ(l[i].width, widths[i]);
        EXPECT_TRUE(l[i].visible);
        EXPECT_EQ(l[i].breakBefore, i == 4);
    }
}

TEST(ViewSettings, ExitSavesAndTheNextStartRestores) {
    test::ShellScratch env;
    {
        TFrmMain main;
        main.show();
        main.runCommand("SBHani");     // hide ToolBar3
        main.runCommand("MnStatus");   // hide the status bar
        main.runCommand("MnShowCap");  // captions on
        main.runCommand("MnAutoG");
        EXPECT_FALSE(main.action("SBHani")->isChecked());
        EXPECT_FALSE(main.toolBar(3)->isVisible());
        EXPECT_EQ(main.toolBar(1)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        ASSERT_TRUE(main.close());
    }
    EXPECT_FALSE(RegSettings::StBar());
    EXPECT_TRUE(RegSettings::BarCaps());
    EXPECT_TRUE(RegSettings::AutoG());
    ASSERT_TRUE(RegSettings::BarVisible().has_value());

    TFrmMain next;
    next.show();
    EXPECT_FALSE(next.action("SBHani")->isChecked());
    EXPECT_TRUE(next.action("SBStnd")->isChecked());
    EXPECT_FALSE(next.toolBar(3)->isVisible());
    EXPECT_TRUE(next.toolBar(1)->isVisible());
    EXPECT_FALSE(next.statusBar()->isVisible());
    EXPECT_TRUE(next.action("MnShowCap")->isChecked());
    EXPECT_EQ(next.toolBar(2)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(next.action("MnAutoG")->isChecked());
    // Captions on: no band narrower than its at-least width.
    for (const Band& b : next.coolBar()->bands())
        EXPECT_GE(b.width, scaledToDpi(captionsOnMinWidth(b.toolbar), next.screenDpi())) << b.toolbar;
}

// The main window 1400 px wide, shown, on a scratch data folder: its first
// row of bands has room to spare.
struct WideMainWindow {
    WideMainWindow() {
        main.resize(1400, 700);
        main.show();
    }
    test::ShellScratch env;
    TFrmMain main;
};

// The grip of a band in bar coordinates.
QPoint gripOf(const CoolBar& bar, int toolbar) {
    const QRect r = bar.bandRect(bandOfToolbar(bar.bands(), toolbar));
    return {r.left() + 4, r.center().y()};
}

TEST(ViewSettings, BandsAreDraggedByTheirGripsToAnotherRowAndPlace) {
    WideMainWindow wide;
    TFrmMain& main = wide.main;
    CoolBar& bar = *main.coolBar();
    ASSERT_EQ(rowsText(bar.bands()), "1 2 3 5 | 4");
    int changes = 0;
    QObject::connect(&bar, &CoolBar::bandsChanged, [&] { ++changes; });

    // ToolBar4's band dragged up onto the first row, right of ToolBar3's middle.
    const QRect third = bar.bandRect(bandOfToolbar(bar.bands(), 3));
    QTest::mousePress(&bar, Qt::LeftButton, {}, gripOf(bar, 4));
    QTest::mouseMove(&bar, QPoint(third.center().x() + 5, third.center().y()));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(third.center().x() + 5, third.center().y()));
    EXPECT_EQ(rowsText(bar.bands()), "1 2 3 4 5");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(main.toolBar(4)->isVisible());
    EXPECT_EQ(main.toolBar(4)->geometry().top(), main.toolBar(1)->geometry().top());

    // ToolBar1's band dragged below the bar starts a row of its own.
    const int below = bar.height() + 4;
    QTest::mousePress(&bar, Qt::LeftButton, {}, gripOf(bar, 1));
    QTest::mouseMove(&bar, QPoint(20, below));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(20, below));
    EXPECT_EQ(rowsText(bar.bands()), "2 3 4 5 | 1");

    // Along its row the grip first resizes the band before it.
    const int width2 = bar.bands()[size_t(bandOfToolbar(bar.bands(), 2))].width;
    const QPoint grip3 = gripOf(bar, 3);
    QTest::mousePress(&bar, Qt::LeftButton, {}, grip3);
    QTest::mouseMove(&bar, grip3 + QPoint(30, 0));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, grip3 + QPoint(30, 0));
    EXPECT_EQ(rowsText(bar.bands()), "2 3 4 5 | 1");
    EXPECT_EQ(bar.bands()[size_t(bandOfToolbar(bar.bands(), 2))].width, width2 + 30);
}

// Every toolbar as wide as its buttons, none folding a button behind "››".
void expectEveryButtonShown(const TFrmMain& main, const std::string& what) {
    for (int n = 1; n <= kBandCount; ++n) {
        QToolBar* tools = main.toolBar(n);
        EXPECT_GE(tools->width(), tools->sizeHint().width()) << what << ": ToolBar" << n;
        for (const QWidget* more : tools->findChildren<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(more->isVisible()) << what << ": ToolBar" << n;
    }
}

// Moves the pressed pointer as a hand does, in small steps along x.
void dragAlongTo(CoolBar& bar, QPoint& at, int x) {
    const int step = x < at.x() ? -8 : 8;
    for (; step < 0 ? at.x() > x : at.x() < x; at.rx() += step) QTest::mouseMove(&bar, at);
}

// A hand dragging ToolBar4's band up onto the first row and on to the right
// along it (the grip then widens the band before it): every band keeps the
// width its buttons need, none folds a button behind "››".
TEST(ViewSettings, ABandDraggedAlongAFullRowLeavesEveryBandItsButtons) {
    WideMainWindow wide;
    TFrmMain& main = wide.main;
    CoolBar& bar = *main.coolBar();
    ASSERT_EQ(rowsText(bar.bands()), "1 2 3 5 | 4");
    const QRect third = bar.bandRect(bandOfToolbar(bar.bands(), 3));
    QPoint at = gripOf(bar, 4);
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    for (; at.y() > third.center().y(); at.ry() -= 4) QTest::mouseMove(&bar, at);
    dragAlongTo(bar, at, bar.width() - 10);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    EXPECT_EQ(bar.bands()[size_t(bandOfToolbar(bar.bands(), 4))].breakBefore, false);
    expectEveryButtonShown(main, "along the row");
}

// A band dragged by its grip along its own row and dropped onto another
// band of it: the grip first narrows or widens the band before it, then
// passes bands. While the row has room, the band it lands beside, and every
// other, keeps all its buttons; the row's last band takes the rest.
TEST(ViewSettings, BandsDroppedOntoBandsOfTheirRowKeepTheirButtons) {
    const struct {
        int toolbar, onto;
        const char* rows;
    } drops[] = {
        {5, 2, "1 2 5 3 | 4"},  // leftwards, beside ToolBar2 after passing ToolBar3
        {5, 3, "1 2 3 5 | 4"},  // leftwards onto the band before it
        {5, 1, "1 5 2 3 | 4"},
        {3, 1, "1 3 2 5 | 4"},
        // Rightwards the band before widens with the grip and pushes the
        // later bands along, so the band passes fewer of them.
        {1, 3, "2 1 3 5 | 4"},
        {2, 5, "1 3 2 5 | 4"},
    };
    for (const auto& d : drops) {
        const std::string what = "ToolBar" + std::to_string(d.toolbar) + " onto ToolBar" + std::to_string(d.onto);
        WideMainWindow wide;
        TFrmMain& main = wide.main;
        CoolBar& bar = *main.coolBar();
        ASSERT_EQ(rowsText(bar.bands()), "1 2 3 5 | 4");
        QPoint at = gripOf(bar, d.toolbar);
        QTest::mousePress(&bar, Qt::LeftButton, {}, at);
        // To where the middle of the band it is dropped onto lay when the drag began.
        dragAlongTo(bar, at, bar.bandRect(bandOfToolbar(bar.bands(), d.onto)).center().x());
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
        EXPECT_EQ(rowsText(bar.bands()), QString::fromUtf8(d.rows)) << what;
        expectEveryButtonShown(main, what);
    }
}

// While its row has room, the grip narrows the band before it no further
// than that band's buttons: dragged far left within that band and let go,
// the band keeps its buttons and stores the width it shows (the width the
// next start restores); dragged back right, the grip moves with the hand
// from the first step, where a band stored narrower than its buttons would
// swallow the first part of the way.
TEST(ViewSettings, WhileItsRowHasRoomTheGripNarrowsTheBandBeforeItNoFurtherThanItsButtons) {
    WideMainWindow wide;
    TFrmMain& main = wide.main;
    CoolBar& bar = *main.coolBar();
    ASSERT_EQ(rowsText(bar.bands()), "1 2 3 5 | 4");
    const int second = bandOfToolbar(bar.bands(), 2);
    const int third = bandOfToolbar(bar.bands(), 3);
    QPoint at = gripOf(bar, 3);
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    // Short of the band's own grip, past which the two would change places.
    dragAlongTo(bar, at, bar.bandRect(second).left() + kCollapsedBandWidth + 4);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    EXPECT_EQ(rowsText(bar.bands()), "1 2 3 5 | 4");
    expectEveryButtonShown(main, "narrowed");
    EXPECT_EQ(bar.bands()[size_t(second)].width, bar.bandRect(second).width());

    const int left = bar.bandRect(third).left();
    at = gripOf(bar, 3);
    QTest::mousePress(&bar, Qt::LeftButton, {}, at);
    dragAlongTo(bar, at, at.x() + 32);
    QTest::mouseMove(&bar, at);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
    EXPECT_EQ(rowsText(bar.bands()), "1 2 3 5 | 4");
    EXPECT_EQ(bar.bandRect(third).left(), left + 32);
}

// Bands stored narrower than their buttons (as a drag could leave them)
// show all their buttons while their row has room, and give way together
// once the bar is too narrow for the row.
TEST(ViewSettings, NarrowStoredBandsShowTheirButtonsWhileTheRowHasRoom) {
    WideMainWindow wide;
    TFrmMain& main = wide.main;
    CoolBar& bar = *main.coolBar();
    BandLayout narrow = bar.bands();
    for (Band& b : narrow) b.width = b.toolbar == 2 ? 12 : 40;
    bar.setBands(narrow);
    expectEveryButtonShown(main, "narrow bands");
    main.resize(500, 700);
    ASSERT_LT(bar.width(), 700);
    for (int band = 0; band < 4; ++band) EXPECT_LE(bar.bandRect(band).right(), bar.width()) << band;
    EXPECT_LT(main.toolBar(2)->width(), main.toolBar(2)->sizeHint().width());
}

TEST(ViewSettings, StandardLayoutRestoresBandsAndCaptions) {
    test::ShellScratch env;
    test::ScratchDir settings;
    for (const char* name : {"M8zaicol1.dat", "M8zaicol5.dat", "M8zaicol6.dat"}) settings.write(name, "c");
    MainWindowServices services;
    services.settingsFolder = [&] { return settings.path() + "/"; };
    TFrmMain main(services);
    main.show();
    const BandLayout standard = main.coolBar()->bands();
    main.runCommand("MnShowCap");
    main.runCommand("SBStnd");
    main.runCommand("SBTan");
    BandLayout moved = main.coolBar()->bands();
    std::swap(moved[0].toolbar, moved[4].toolbar);
    moved[2].breakBefore = true;
    main.coolBar()->setBands(moved);

    main.runCommand("MnInit");
    EXPECT_FALSE(main.action("MnShowCap")->isChecked());
    EXPECT_EQ(main.toolBar(1)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_TRUE(sameLayout(main.coolBar()->bands(), standard));
    for (const char* item : {"SBStnd", "SBKai", "SBHani", "SBTan", "SBToku"})
        EXPECT_TRUE(main.action(item)->isChecked()) << item;
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(main.toolBar(n)->isVisible()) << n;
    // The material summary grids return to their design columns.
    EXPECT_FALSE(QFile::exists(settings.file("M8zaicol1.dat")));
    EXPECT_FALSE(QFile::exists(settings.file("M8zaicol5.dat")));
    EXPECT_TRUE(QFile::exists(settings.file("M8zaicol6.dat")));
}

TEST(ViewSettings, HintsOnlyWhileCaptionsAreOff) {
    test::ShellScratch env;
    TFrmMain main;
    main.show();
    QWidget* button = main.toolBar(2)->widgetForAction(main.action("SpTree"));
    ASSERT_NE(button, nullptr);
    const auto hintShown = [&] {
        QToolTip::showText(QPoint(0, 0), QStringLiteral("other"));
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        return QToolTip::isVisible() && QToolTip::text() == QStringLiteral("工事階層の表示");
    };
    EXPECT_TRUE(hintShown());
    main.runCommand("MnShowCap");
    EXPECT_FALSE(hintShown());
    main.runCommand("MnShowCap");
    EXPECT_TRUE(hintShown());
    QToolTip::hideText();
}

TEST(ViewSettings, CreationReadsRegistryPreferences) {
    test::ShellScratch env;
    RegSettings::SetStBar(false);
    RegSettings::SetDEdit(true);
    RegSettings::SetKakeKu(4);
    RegSettings::SetAutoG(true);
    TFrmMain main;
    EXPECT_FALSE(main.statusBar()->isVisibleTo(&main));
    EXPECT_FALSE(main.action("MnStatus")->isChecked());
    EXPECT_EQ(main.gDEdit, 1);
    EXPECT_TRUE(main.action("SpDEdit")->isChecked());
    EXPECT_EQ(main.gKakeKu, 4);
    EXPECT_EQ(main.statusPanel(3)->text(), QStringLiteral("歩掛 4"));
    EXPECT_TRUE(main.action("MnAutoG")->isChecked());
    EXPECT_EQ(main.gTaniPer, 1);  // default
}

}  // namespace
}  // namespace nm
