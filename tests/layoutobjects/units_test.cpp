// Screen and device units, rounding and pen weights.
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/printable_size.h"
#include "layoutobjects/screen_units.h"
#include "support/primitive_log.h"

#include <gtest/gtest.h>

using namespace nm;

// PixelsToMm takes pixels then resolution, and MmToPixels takes resolution then millimetres.
// Worked values: 100 px at 96 ppi is 26.458 mm, which gives 26.5; 100 mm at 96 ppi is 377.95 px,
// which gives 378. The 2.5 and 7.5 pixel ties go to the even neighbours 2 and 8. A zero resolution
// must give 0 rather than a division result.
TEST(ScreenUnits, RoundWithTiesToEven) {
    EXPECT_FLOAT_EQ(PixelsToMm(100, 96), 26.5f);
    EXPECT_EQ(MmToPixels(96, 100), 378);
    // 254 ppi: 0.25 mm is 2.5 pixels, 0.75 mm 7.5 pixels.
    EXPECT_EQ(MmToPixels(254, 0.25L), 2);
    EXPECT_EQ(MmToPixels(254, 0.75L), 8);
    // 127 ppi: 1 pixel is 0.2 mm, 5 pixels 1.0 mm; 635 ppi: 1 pixel 0.04 mm.
    EXPECT_FLOAT_EQ(PixelsToMm(5, 127), 1.0f);
    EXPECT_FLOAT_EQ(PixelsToMm(25, 2032), 0.3f);  // 0.3125 mm
    EXPECT_FLOAT_EQ(PixelsToMm(0, 0), 0.0f);
}

TEST(DeviceGeometry, RoundsHalfAwayFromZero) {
    EXPECT_EQ(RoundHalfAway(2.5L), 3);
    EXPECT_EQ(RoundHalfAway(-2.5L), -3);
    EXPECT_EQ(RoundHalfAway(2.4999L), 2);
    EXPECT_EQ(RoundHalfAway(1e30L), std::numeric_limits<int>::max());
    EXPECT_EQ(MmToDeviceX(600, 100), 236);
    EXPECT_EQ(MmToDeviceX(96, 254), 96);
    EXPECT_EQ(MmToDeviceY(300, 254), 300);
    EXPECT_EQ(MmToDeviceX(96, 0.5L * 254 / 96), 1);  // exactly half a pixel
}

// The log device here has 600 dpi and offsets 50 and 30. Left 100 units converts to 236, minus 50
// gives 186; top converts to 236, minus 30 gives 206. Width and height stay 236.
TEST(DeviceGeometry, PositionsTakeThePhysicalOffsetSizesDoNot) {
    test::PrimitiveLog printer(600, 50, 30);
    TNMPrintableSize size;
    size.SetLeft(100);
    size.SetTop(100);
    size.SetWidth(100);
    size.SetHeight(100);
    const DeviceRect r = DeviceRectOf(printer, size, 0, 0);
    EXPECT_EQ(r.left, 186);
    EXPECT_EQ(r.top, 206);
    EXPECT_EQ(r.width(), 236);
    EXPECT_EQ(r.height(), 236);
    // Offsets in 0.1 mm are added before the conversion.
    EXPECT_EQ(DeviceRectOf(printer, size, 254, 0).left, 186 + 600);
}

// Each row gives the width expected at a resolution. 600 dpi with width 5 and 96 dpi with width 3
// keep their width, so the result is not a plain multiple of the dpi.
TEST(DeviceGeometry, PenWeightsScaleWithTheResolution) {
    struct Case { int dpi; int width; int expected; };
    const Case cases[] = {
        {600, 1, 6}, {300, 1, 3}, {180, 1, 2}, {150, 1, 1},
        {600, 2, 10}, {600, 3, 15}, {300, 2, 5}, {300, 3, 7},
        {600, 5, 5}, {96, 3, 3},
    };
    const TPrintOwner owner;
    for (const Case& c : cases) {
        test::PrimitiveLog device(c.dpi);
        device.SetPen(QPen(Qt::black, c.width));
        ScalePenWidth(owner, device, false);
        EXPECT_EQ(device.Pen().width(), c.expected) << c.dpi << " " << c.width;
    }
    // The axis across the line counts: a vertical line's thickness runs along x.
    struct Axes : test::PrimitiveLog {
        int LogPixelsX() const override { return 600; }
        int LogPixelsY() const override { return 300; }
    } axes;
    axes.SetPen(QPen(Qt::black, 1));
    // With true, the x resolution of 600 decides the width, giving 6 rather than the 3 that y
    // would give.
    ScalePenWidth(owner, axes, true);
    EXPECT_EQ(axes.Pen().width(), 6);
    // An owner built from 1 leaves the pen at its set width of 1.
    const TPrintOwner cancelled{1};
    axes.SetPen(QPen(Qt::black, 1));
    ScalePenWidth(cancelled, axes, true);
    EXPECT_EQ(axes.Pen().width(), 1);
}
