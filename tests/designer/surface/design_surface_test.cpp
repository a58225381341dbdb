// The design surface: the scale and band frames as drawn, the objects by
// name with their next free numbers, the two geometries of every object
// class at two screen resolutions, the layout an object is shown on, and
// the grids that follow their band.
#include "designer/surface/design_surface.h"
#include "designer/surface/designer_objects.h"
#include "designer/surface/object_geometry.h"
#include "designer/surface/scale_lines.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"
#include "support/primitive_log.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace nm::test {
namespace {

using namespace nm::designer;

// Keeps, in their original order, the log lines that start with the prefix, separating lines from
// texts in a PrimitiveLog.
QStringList Matching(const QStringList& lines, const QString& start) {
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(start)) found << line;
    return found;
}

TEST(ScaleLines, CentimetreAndHalfLinesInTheirColoursNumbersOnlyWithTheScale) {
    PrimitiveLog log(96);
    // At 96 px per inch a millimetre is 96 / 25.4 px: 5 mm → 18.9 → 19, 10 mm → 37.8 → 38, 12 mm →
    // 45.4 → 45, 15 mm → 56.7 → 57, 20 mm → 75.6 → 76, and the 25 mm width → 94.49 → 94.
    DrawScaleLines(log, 25.0, 12.0, true);
    // Vertical lines at 10 and 20 mm (38 and 76 px) down to 12 mm (45 px),
    // half lines at 5, 15, 25 mm stop below the width: 5 and 15 only.
    EXPECT_EQ(Matching(log.lines, "line"),
              QStringList({"line 38,0-38,45 pen 1/1/#dcdcdc", "line 76,0-76,45 pen 1/1/#dcdcdc",
                           "line 19,0-19,45 pen 1/1/#f5f5f5", "line 57,0-57,45 pen 1/1/#f5f5f5",
                           "line 0,38-94,38 pen 1/1/#dcdcdc", "line 0,19-94,19 pen 1/1/#f5f5f5"}));
    const QStringList texts = Matching(log.lines, "text");
    // Three numbers: "1" and "2" along the top, each 2 px right of its line (38 + 2 = 40, 76 + 2 =
    // 78), and one "1" down the side at y 40.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith("text 40,0 \"1\"")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith("text 78,0 \"2\"")) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].startsWith("text 0,40 \"1\"")) << texts[2].toStdString();
    // 8 × 96 / 72 = 10.67 px, rounded to 11.
    EXPECT_TRUE(texts[0].contains("font ") && texts[0].contains("/11"));  // 8 points at 96 dpi

    PrimitiveLog band(96);
    DrawBandFrame(band, 100, 40, true, 25.0, 10.0, "Page Header");
    // A 100 x 40 frame with a 3-wide black pen. Right and bottom are at 99 and 39 (width − 1,
    // height − 1). With true, the top edge is at y 1; the Detail frame below, drawn with false,
    // starts at y 0.
    EXPECT_EQ(band.lines.mid(0, 4),
              QStringList({"line 0,1-99,1 pen 1/3/#000000", "line 99,1-99,39 pen 1/3/#000000",
                           "line 99,39-0,39 pen 1/3/#000000", "line 0,39-0,1 pen 1/3/#000000"}));
    EXPECT_TRUE(Matching(band.lines, "text").value(0).contains("\"Page Header\""));
    EXPECT_EQ(Matching(band.lines, "text").size(), 1);  // the bands' scale has no numbers
    PrimitiveLog detail(96);
    DrawBandFrame(detail, 100, 40, false, 25.0, 10.0, "Detail");
    EXPECT_EQ(detail.lines.value(0), "line 0,0-99,0 pen 1/3/#000000");
}

class Surface : public ::testing::Test {
protected:
    // The page layout is set, then the band layout for layout 1 of the estimate kind, and
    // ShowBands is given that same layout and kind.
    Surface() {
        SetPageLayout(page);
        SetBandLayout(page, 1, kEstimate);
        surface.ShowPaper(page);
        surface.ShowBands(page, 1, kEstimate);
    }
    template <typename T>
    T* Add(const QString& name, int band = 1) {
        auto* object = new T;
        object->setObjectName(name);
        surface.AddObject(object, surface.Band(band));
        return object;
    }

    TDesignPage page;
    DesignSurface surface;
};

TEST_F(Surface, BandsAndMarksOfAFreshPage) {
    // Every pixel value below is at 96 ppi, so the test stops here at any other resolution.
    ASSERT_EQ(surface.PixelsPerInch(), 96);
    // 210 × 297 mm at 96 ppi is 793.7 × 1122.5 px, rounded to 794 × 1123.
    EXPECT_EQ(surface.QR1->size(), QSize(794, 1123));
    EXPECT_EQ(surface.Panel3->width(), 54);
    // Bands stack down the page in the order 1, 4, 2, 3. Band 1 spans 38 to 189, band 4 spans 189
    // to 227, band 2 (189 px, 50 mm) spans 227 to 416, and band 3 spans 416 to 454.
    EXPECT_EQ(surface.Band(1)->geometry(), QRect(38, 38, 718, 151));
    EXPECT_EQ(surface.Band(4)->geometry(), QRect(38, 189, 718, 38));
    EXPECT_EQ(surface.Band(2)->geometry(), QRect(38, 227, 718, 189));
    EXPECT_EQ(surface.Band(3)->geometry(), QRect(38, 416, 718, 38));
    EXPECT_EQ(surface.markL1->y(), 38);
    EXPECT_FALSE(surface.markL1->isHidden());
    // Each mark sits at the top of its band (189, 227, 416) and EMark at band 3's bottom (454).
    // Their x steps by 12: 2, 14, 26, 38.
    EXPECT_EQ(surface.SMark->geometry(), QRect(2, 189, 12, 12));
    EXPECT_EQ(surface.DMark->geometry(), QRect(14, 227, 12, 12));
    EXPECT_EQ(surface.FMark->geometry(), QRect(26, 416, 12, 12));
    EXPECT_EQ(surface.EMark->geometry(), QRect(38, 454, 12, 12));

    // No detail rows and no column header hide bands 2 and 4 with their marks, and band 3 moves up
    // to band 1's bottom at 189.
    page.KouGrd1[0][kKouRows] = "0";
    page.columnHeader = false;
    SetBandLayout(page, 1, kEstimate);
    surface.ShowBands(page, 1, kEstimate);
    EXPECT_TRUE(surface.Band(2)->isHidden());
    EXPECT_TRUE(surface.Band(4)->isHidden());
    EXPECT_TRUE(surface.DMark->isHidden());
    EXPECT_TRUE(surface.SMark->isHidden());
    EXPECT_TRUE(surface.markL1->isHidden());
    EXPECT_EQ(surface.Band(3)->y(), 189);
}

TEST_F(Surface, WheelScrolls32PixelsANotchWithinTheRange) {
    surface.resize(400, 300);
    surface.show();
    ASSERT_GT(surface.verticalScrollBar()->maximum(), 200);
    // Each notch is an angle delta of 120, sent to the viewport. A negative delta scrolls down.
    auto wheel = [&](int notches) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(surface.viewport(), &event);
        return surface.verticalScrollBar()->value();
    };
    // Trace at 32 px a notch: −1 → 32, −2 → 96, +1 → 64, +5 → 64 − 160 clamped to 0, and −100 is
    // clamped to the maximum.
    EXPECT_EQ(wheel(-1), 32);
    EXPECT_EQ(wheel(-2), 96);
    EXPECT_EQ(wheel(1), 64);
    EXPECT_EQ(wheel(5), 0);
    EXPECT_EQ(wheel(-100), surface.verticalScrollBar()->maximum());
}

TEST_F(Surface, NextObjectNumberCountsEveryLayoutAndFollowsFreedObjects) {
    Add<TNMLabelEx>("LPrt11");
    Add<TNMLabelEx>("LPrt23");
    Add<TNMShapeEx>("SPrt15");
    // Serials 1 and 3 are taken across layouts (LPrt11, LPrt23), so the lowest free one, 2, is
    // returned. SPrt15 alone still leaves SPrt serial 1 free.
    EXPECT_EQ(surface.Objects().NextObjectNumber("LPrt"), 2);
    Add<TNMLabelEx>(QStringLiteral("LPrt3%1").arg(surface.Objects().NextObjectNumber("LPrt")));
    // With 1, 2 and 3 taken the next is 4.
    EXPECT_EQ(surface.Objects().NextObjectNumber("LPrt"), 4);
    EXPECT_EQ(surface.Objects().NextObjectNumber("SPrt"), 1);
    EXPECT_EQ(surface.Objects().NextObjectNumber("GPrt"), 1);

    EXPECT_NE(surface.Objects().Find("LPrt32"), nullptr);
    // Deleting the widget directly also removes it from Find, and its serial 1 becomes free again.
    delete surface.Objects().Find("LPrt11");
    EXPECT_EQ(surface.Objects().Find("LPrt11"), nullptr);
    EXPECT_EQ(surface.Objects().NextObjectNumber("LPrt"), 1);

    // FreeObjects(3) removes only layout 3's objects. With no argument it removes all of them, and
    // numbering restarts at 1.
    surface.FreeObjects(3);
    EXPECT_FALSE(surface.Objects().Contains("LPrt32"));
    EXPECT_TRUE(surface.Objects().Contains("LPrt23"));
    surface.FreeObjects();
    EXPECT_EQ(surface.Objects().Count(), 0);
    EXPECT_EQ(surface.Objects().NextObjectNumber("LPrt"), 1);
}

TEST_F(Surface, OnlyTheShownLayoutsObjectsAreVisible) {
    auto* one = Add<TNMLabelEx>("KPrt12");
    auto* two = Add<TNMLabelEx>("KPrt22", 2);
    auto* three = Add<TNMShapeEx>("SPrt31", 3);
    // Only the layout 3 object stays visible; the objects named for layouts 1 and 2 are hidden.
    surface.ShowLayout(3);
    EXPECT_TRUE(one->isHidden());
    EXPECT_TRUE(two->isHidden());
    EXPECT_FALSE(three->isHidden());
    EXPECT_EQ(three->parentWidget(), surface.Band(3));
    surface.ShowLayout(2);
    EXPECT_FALSE(two->isHidden());
    EXPECT_TRUE(three->isHidden());
}

TEST_F(Surface, PickersSeeNamesAndTheGridsColumns) {
    Add<TNMLabelEx>("KPrt12");
    auto* grid = Add<TNMMeisaiGridEx>("MPrt11", 2);
    grid->SetColCount(2);
    Add<TNMHiroiGrid>("HPrt11", 2);
    int curPage = 1;
    // SurfaceObjects sees only the current layout, 1, so "KPrt22" is not a component. BandGrids
    // lists the detail grid with one column code per column, then the take-off grid marked
    // takeOff.
    SurfaceObjects objects(surface, curPage);
    EXPECT_TRUE(objects.HasComponent("KPrt12"));
    EXPECT_FALSE(objects.HasComponent("KPrt22"));
    const auto grids = objects.BandGrids();
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0].name, "MPrt11");
    EXPECT_FALSE(grids[0].takeOff);
    EXPECT_EQ(grids[0].columnCodes.size(), 2u);
    EXPECT_TRUE(grids[1].takeOff);
}

TEST_F(Surface, GridsFollowTheirBandAndLayoutRow) {
    // Row 2 of the layout table gives layout 3 its own row count and row height.
    page.KouGrd1[2] = {"工事", "30", "12.5", "8", "10", "25", ""};
    auto* lines1 = Add<TNMLineGridEx>("GPrt11", 2);
    auto* lines3 = Add<TNMLineGridEx>("GPrt31", 2);
    auto* header = Add<TNMMeisaiGridEx>("MPrt12", 4);
    auto* label = Add<TNMLabelEx>("LPrt11", 2);
    lines1->setGeometry(10, 0, 200, 20);
    // At 96 ppi, left 10 px → 2.6 mm → 26 tenths and width 200 px → 52.9 mm → 529. Height 0 is
    // replaced by the resize below.
    PutDSizeToLSize(lines1, 96);
    label->resize(50, 20);
    surface.ResizeLineGrid(surface.Band(2), page, kEstimate);
    surface.ResizeLineGrid(surface.Band(4), page, kEstimate);
    EXPECT_EQ(lines1->height(), 189);  // 5 x 10 mm
    EXPECT_EQ(lines1->RowCount(), 5);
    EXPECT_EQ(GetObjectLSize(lines1), (LogicalSize{26, 0, 529, 500}));
    EXPECT_EQ(lines3->height(), 756);  // 25 x 8 mm
    EXPECT_EQ(lines3->RowCount(), 25);
    EXPECT_EQ(GetObjectLSize(lines3).height, 2000);
    // The band 4 header becomes 38 px, 10 mm or 100 tenths. The label is not a grid, so its height
    // is untouched.
    EXPECT_EQ(header->height(), 38);
    EXPECT_EQ(GetObjectLSize(header).height, 100);
    EXPECT_EQ(label->height(), 20);

    // Other report kinds: one row's height, rows untouched.
    surface.ResizeLineGrid(surface.Band(2), page, kMaterialSummary);
    EXPECT_EQ(lines3->height(), 30);
    EXPECT_EQ(lines3->RowCount(), 25);
}

TEST(ObjectGeometry, BothGeometriesOfEveryClassAtTwoResolutions) {
    using Make = std::function<std::unique_ptr<QWidget>()>;
    const std::pair<const char*, Make> classes[] = {
        {"label", [] { return std::make_unique<TNMLabelEx>(); }},
        {"shape", [] { return std::make_unique<TNMShapeEx>(); }},
        {"image", [] { return std::make_unique<TNMImageEx>(); }},
        {"line grid", [] { return std::make_unique<TNMLineGridEx>(); }},
        {"detail grid", [] { return std::make_unique<TNMMeisaiGridEx>(); }},
        {"take-off grid", [] { return std::make_unique<TNMHiroiGrid>(); }},
    };
    struct Case {
        int ppi;
        QRect display;
        LogicalSize logical;   // PutDSizeToLSize of the display bounds
        QRect back;            // PutLSizeToDSize of that
    };
    // At 96 ppi: 38 px → 10.05 mm → 101 tenths, 19 → 50, 100 → 265, 7 → 19, and 101 tenths maps
    // back to 38 px. At 120 ppi 47 px → 9.95 mm → 99 and 24 → 51.
    const Case cases[] = {
        {96, QRect(38, 19, 100, 7), {101, 50, 265, 19}, QRect(38, 19, 100, 7)},
        {120, QRect(47, 24, 125, 9), {99, 51, 265, 19}, QRect(47, 24, 125, 9)},
    };
    for (const auto& [what, make] : classes)
        for (const Case& c : cases) {
            const auto object = make();
            object->setGeometry(c.display);
            PutDSizeToLSize(object.get(), c.ppi);
            EXPECT_EQ(GetObjectLSize(object.get()), c.logical) << what << " " << c.ppi;
            object->setGeometry(0, 0, 1, 1);
            PutLSizeToDSize(object.get(), c.ppi);
            EXPECT_EQ(object->geometry(), c.back) << what << " " << c.ppi;

            // One flagged coordinate: only it moves.
            object->move(object->x() + MmToPixels(c.ppi, 10), object->y());
            PutDSizeToLSize(object.get(), c.ppi, {true, false, false, false});
            LogicalSize moved = c.logical;
            moved.left += 100;
            EXPECT_EQ(GetObjectLSize(object.get()), moved) << what << " " << c.ppi;

            SetObjectLSize(object.get(), {10, 20, 300, 45});
            EXPECT_EQ(GetObjectLSize(object.get()), (LogicalSize{10, 20, 300, 45})) << what;
            // With only height flagged, 45 tenths (4.5 mm) becomes the height in pixels; the other
            // geometry is kept.
            PutLSizeToDSize(object.get(), c.ppi, {false, false, false, true});
            EXPECT_EQ(object->height(), MmToPixels(c.ppi, 4.5L)) << what;
        }

    TNMHiroiGrid takeOff;
    // The take-off grid's Size holds millimetres, so 105 tenths reads back as 10.5.
    SetObjectLSize(&takeOff, {105, 0, 300, 45});
    EXPECT_DOUBLE_EQ(double(takeOff.Size.Left()), 10.5);  // millimetres
    QWidget plain;
    plain.setGeometry(5, 5, 5, 5);
    // A plain QWidget is not a layout object: its geometry is kept and its logical size is the
    // default.
    PutLSizeToDSize(&plain, 96);
    EXPECT_EQ(plain.geometry(), QRect(5, 5, 5, 5));
    EXPECT_EQ(GetObjectLSize(&plain), LogicalSize{});
}

}  // namespace
}  // namespace nm::test
