// The reader of old 193-byte layouts over layouts built byte by byte.
#include "layout_fixture.h"
#include "layoutfile/layout_reader.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "support/scratch.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace nm;
using test::Rec;

namespace {

// Stores a float by copying its four raw bytes into a 32-bit integer and writing that with i32, so
// the field holds the float's bit pattern rather than a converted integer.
Rec& f32(Rec& r, int at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return r.i32(at, bits);
}

// Header: version, report kind "1", A4, top margin 10 mm, rows 20 and 30 of
// 7 mm, page heads of 40 and 30 mm.
Rec NrpHeader(int version, float leftMargin = 15) {
    Rec h(0, 193);
    h.i16(1, 1);
    f32(h, 11, leftMargin);
    f32(h, 15, 10);
    h.i16(32, 20).i16(34, 30);
    f32(h, 36, 7);
    f32(h, 40, 40);
    f32(h, 44, 30);
    // Offset 138 holds the report kind as a digit character, which the damaged-layout cases
    // replace with 'k'. Offset 139 holds the version, which the reader checks at 199/200 and
    // 201/202.
    h.u8(138, '1').i16(139, version).u8(177, '1');
    return h;
}

// A ruled grid in slot 0: band, layout, top (mm), one rule at `rule` pixels.
Rec Grid(int band, int layout, float top, int rule) {
    Rec g(8, 193);
    g.u8(1, band).u8(3, layout);
    f32(g, 13, top);
    f32(g, 21, 100);
    f32(g, 29, 20);
    g.u8(79, 2).u8(81, 1).i16(87, rule);
    return g;
}

// Writes the bytes to a scratch file and runs FileLoad on it at resolution fPixel, which defaults
// to 96. The result goes to ok, and any failure message goes to error.
struct NrpLoaded {
    NrpLoaded(const QByteArray& bytes, int fPixel = 96) {
        dir.write("old.nrp", bytes);
        ok = FileLoad(form, dir.file("old.nrp"), fPixel, {}, &error);
    }
    test::ScratchDir dir;
    TLayoutForm form;
    QString error;
    bool ok = false;
};

}  // namespace

// A rule at 120 pixels gives column left 254 for version 201 at 120 px. Version 201 at 96 px and
// version 202 at 120 px both give 318, so the reader scales version 201 rules by fPixel and does
// not scale version 202 rules that way.
TEST(NrpReader, RulesFollowTheDesigningResolution) {
    struct Case { int version; int fPixel; long double colLeft; };
    for (const Case& c : {Case{201, 120, 254}, Case{201, 96, 318}, Case{202, 120, 318}}) {
        NrpLoaded l(NrpHeader(c.version).bytes() + Grid(1, 1, 0, 120).bytes(), c.fPixel);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        auto* grid = l.form.Find<TNMLineGridEx>("GPr110");
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->ColLeft(0), c.colLeft) << c.version << " " << c.fPixel;
    }
}

TEST(NrpReader, PageModelAndGridsOfAnEstimate) {
    NrpLoaded l(NrpHeader(202).bytes() + Grid(3, 1, 5, 100).bytes() + Grid(2, 2, 0, 100).bytes());
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const TPageModel& p = l.form.Page;
    EXPECT_EQ(p.Qr0_Page_LeftMargin, 150);
    EXPECT_EQ(p.Qr0_Page_TopMargin, 100);
    // The header's millimetre values are read in tenths: 15 mm becomes 150, 7 mm becomes 70, and
    // 40 mm becomes 400.
    EXPECT_EQ(p.GyoHeight, 70);
    EXPECT_EQ(p.QRBand1_Size_Height, 400);
    EXPECT_EQ(p.Pg2Height, 300);
    EXPECT_EQ(p.PgGyo[5], 30);
    // A page-foot grid of layout 1 starts where page 1's detail rows end.
    auto* foot = l.form.Find<TNMLineGridEx>("GPr310");
    ASSERT_TRUE(foot);
    // Page 1's detail ends after the 100 top margin, the 400 page head and 20 rows of 70, which
    // gives 1900. The foot grid's 5 mm top adds 50, giving 1950.
    const int end1 = 100 + 400 + 20 * 70;
    EXPECT_EQ(foot->Size.Top(), end1 + 50);
    EXPECT_EQ(foot->TopMax, end1);
    EXPECT_EQ(foot->Size.Left(), 150);
    auto* detail = l.form.Find<TNMLineGridEx>("GPr221");
    ASSERT_TRUE(detail);
    // A detail grid of layout 2 starts below the top margin and page 2's 30 mm head, at 100 + 300
    // = 400.
    EXPECT_EQ(detail->Size.Top(), 100 + 300);
    EXPECT_TRUE(p.Pg2DFlg);
    EXPECT_EQ(p.PgDetailNo[2], 2);
    // A left margin of 0 leaves the form's margin as it was.
    TLayoutForm form;
    form.Page.Qr0_Page_LeftMargin = 77;
    test::ScratchDir dir;
    dir.write("zero.nrp", NrpHeader(202, 0).bytes());
    QString error;
    ASSERT_TRUE(FileLoad(form, dir.file("zero.nrp"), 96, {}, &error));
    EXPECT_EQ(form.Page.Qr0_Page_LeftMargin, 77);
    EXPECT_TRUE(form.DrawOrder.isEmpty());  // a header alone makes no objects
}

TEST(NrpReader, OldVersionsTakeTheDefaultNumberOptions) {
    Rec items(7, 193);
    for (int slot : {0, 1}) {
        // Slot 0 carries item code 14 and slot 1 carries code 15, which appear as the label names
        // KPr11014 and KPr11015.
        items.u8(1 + slot, 1).u8(4 + slot, 1).u8(55 + slot, slot == 0 ? 14 : 15);
        items.text(61 + 32 * slot, QStringLiteral("ＭＳ 明朝")).i32(157 + 4 * slot, 10);
        items.u8(181 + slot, 1).u8(184 + slot, 1);  // ignored before version 200
    }
    // Version 199 ignores the number flags and falls back to the defaults, where code 14 shows
    // both separator and yen and code 15 shows neither. At version 200 the flags set to 1 are
    // read, so code 15 shows the separator.
    NrpLoaded old(NrpHeader(199).bytes() + items.bytes());
    ASSERT_TRUE(old.ok) << old.error.toStdString();
    EXPECT_TRUE(old.form.Find<TNMLabelEx>("KPr11014")->ShowKanma());
    EXPECT_TRUE(old.form.Find<TNMLabelEx>("KPr11014")->ShowYen());
    EXPECT_FALSE(old.form.Find<TNMLabelEx>("KPr11015")->ShowKanma());
    NrpLoaded recent(NrpHeader(200).bytes() + items.bytes());
    ASSERT_TRUE(recent.ok);
    EXPECT_TRUE(recent.form.Find<TNMLabelEx>("KPr11015")->ShowKanma());
}

TEST(NrpReader, DamagedLayoutsAreRefused) {
    Rec nan = NrpHeader(202);
    f32(nan, 36, std::numeric_limits<float>::quiet_NaN());
    Rec huge = NrpHeader(202);
    f32(huge, 15, 1e30f);
    Rec hugeShape(4, 193);
    hugeShape.u8(1, 1).u8(7, 1);
    f32(hugeShape, 61, -5000);
    Rec infLabel(6, 193);
    infLabel.u8(1, 1).u8(2, 1).i32(180, 10);
    f32(infLabel, 3, std::numeric_limits<float>::infinity());
    Rec band4Label(6, 193);
    band4Label.u8(1, 4).u8(2, 1).i32(180, 10);
    Rec layout3Shape(4, 193);
    layout3Shape.u8(1, 1).u8(7, 3);
    struct Case { const char* what; QByteArray bytes; };
    // Each case must fail with a non-empty error. The cases are a band or layout number out of
    // range, a NaN, infinite or huge float in the header or an object, a record cut to 150 bytes,
    // and a report kind that is not a digit.
    const Case cases[] = {
        {"label on band 4", NrpHeader(202).bytes() + band4Label.bytes()},
        {"shape of layout 3", NrpHeader(202).bytes() + layout3Shape.bytes()},
        {"NaN row height", nan.bytes()},
        {"huge top margin", huge.bytes()},
        {"shape far outside", NrpHeader(202).bytes() + hugeShape.bytes()},
        {"infinite label", NrpHeader(202).bytes() + infLabel.bytes()},
        {"record cut", NrpHeader(202).bytes().left(150)},
        {"kind no digit", NrpHeader(202).u8(138, 'k').bytes()},
    };
    for (const Case& c : cases) {
        NrpLoaded l(c.bytes);
        EXPECT_FALSE(l.ok) << c.what;
        EXPECT_FALSE(l.error.isEmpty()) << c.what;
    }
}
