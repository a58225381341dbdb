// The 225-byte layout reader over layouts built byte by byte.
#include "device/device_mode.h"
#include "layout_fixture.h"
#include "layoutfile/layout_file.h"
#include "layoutfile/layout_reader.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"
#include "support/scratch.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace nm;
using test::Rec;

namespace {

// Loads the bytes as a layout file of that name in a scratch folder.
struct Loaded {
    // The name is written as given because its extension picks the record size, so "layout.rp3"
    // and "garden.rp1" below cut their bytes differently. ok and error keep FileLoadPro's result
    // for the checks.
    explicit Loaded(const QByteArray& bytes, const LayoutLoadContext& context = {},
                    const QString& name = "layout.rp8") {
        dir.write(name, bytes);
        ok = FileLoadPro(form, dir.file(name), context, &error);
    }
    test::ScratchDir dir;
    TLayoutForm form;
    QString error;
    bool ok = false;
};

}  // namespace

// The kind byte at offset 3 is read as a digit for RepKind, and 0 also gives 1. The paper code at
// offset 4 picks both the paper number and the orientation.
TEST(LayoutReader, HeaderKindsAndPaperCodes) {
    struct Case { int kindByte; int paper; int repKind; int paperNumber; bool landscape; };
    const Case cases[] = {
        {0, 0, 1, 13, false},    // a zero kind byte is an estimate; code 0 is JIS B5
        {'5', 1, 5, 9, false},
        {'2', 2, 2, 12, false},  // JIS B4
        {'1', 5, 1, 9, true},    // A4 landscape
        {'1', 7, 1, 8, true},
        {'1', 11, 1, 9, false},  // an unknown code leaves the paper as it was
    };
    for (const Case& c : cases) {
        Loaded l(test::Join({test::Header(800, c.kindByte, c.paper)}));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(l.form.Page.RepKind, c.repKind) << c.paper;
        EXPECT_EQ(l.form.Page.Qr0_Page_PaperSize, c.paperNumber) << c.paper;
        EXPECT_EQ(l.form.Page.Landscape, c.landscape) << c.paper;
    }
    // Paper code 10 is a custom size: the width at offset 6 and the length at offset 8 are taken
    // as they are, and the paper number becomes 256.
    Rec custom = test::Header(800, '1', 10);
    custom.i16(6, 2000).i16(8, 2500);
    Loaded l(custom.bytes());
    EXPECT_EQ(l.form.Page.Qr0_Page_PaperSize, 256);
    EXPECT_EQ(l.form.Page.Qr0_Page_Width, 2000);
    EXPECT_EQ(l.form.Page.Qr0_Page_Length, 2500);
    EXPECT_EQ(l.form.Page.Qr0_Page_LeftMargin, 150);
    // 500 is layout 1's page head of 400 at offset 18 plus a margin of 100 from the header.
    EXPECT_EQ(l.form.Page.QRBand1_Size_Height, 500);
}

// Byte 194 gives layout 2 only its own page head. Its page head height therefore comes from offset
// 20, while its detail and foot fall back to layout 1. Layouts 3 to 7, having no names, take the
// bands layout 2 ends up with.
TEST(LayoutReader, LayoutsInheritBandsFromLayoutTwo) {
    Rec h = test::Header();
    h.u8(194, 1);  // layout 2 has its own page head only
    Loaded plain(h.bytes());
    ASSERT_TRUE(plain.ok) << plain.error.toStdString();
    const TPageModel& p = plain.form.Page;
    EXPECT_EQ(p.PgHeadNo[2], 2);
    EXPECT_EQ(p.PgDetailNo[2], 1);
    EXPECT_EQ(p.PgHHeight[2], 300);
    EXPECT_EQ(p.PgFHeight[2], 200);  // taken from layout 1
    for (int l = 3; l <= 7; ++l) {
        EXPECT_EQ(p.PgHeadNo[l], 2) << l;
        EXPECT_EQ(p.PgFootNo[l], 1) << l;
        EXPECT_EQ(p.PgHHeight[l], 300) << l;
        // 30 is the rows value at offset 37, the second of the two row fields.
        EXPECT_EQ(p.PgGyo[l], 30) << l;
    }
    // Layout 4 named, with its own detail band.
    Rec table(15);
    // Slot 1 of the kind 15 record is layout 4, and slot 0 would be layout 3. Its name is at 1 +
    // 24, and its 2-byte fields are at 121, 141 and 161 plus 2. The flag at 187 gives it only its
    // own detail band (height 90, 12 rows), so the 500 at 123 goes unused.
    table.text(1 + 24, QStringLiteral("工種別")).i16(121 + 2, 500).i16(141 + 2, 90).i16(161 + 2, 12).u8(186 + 1, 1);
    Loaded named(test::Join({h, table}));
    ASSERT_TRUE(named.ok) << named.error.toStdString();
    EXPECT_EQ(named.form.Page.PgDetailNo[4], 4);
    EXPECT_EQ(named.form.Page.PgDHeight[4], 90);
    EXPECT_EQ(named.form.Page.PgGyo[4], 12);
    EXPECT_EQ(named.form.Page.PgHeadNo[4], 2);
    EXPECT_EQ(named.form.Page.PgHHeight[4], 300);  // not its own: layout 2's
    EXPECT_EQ(named.form.Page.PgGyo[3], 30);
}

TEST(LayoutReader, ObjectsAreNamedAndPlacedByBandAndLayout) {
    Rec shapes(4);
    // Shape slot 0 lies in band 1 of layout 1 and slot 1 in band 4 of layout 2. A shape's name is
    // prefix, band, layout and slot, which gives SPr110 and SPr421.
    shapes.u8(1, 1).u8(8, 1).i16(15, 100).i16(29, 50).i16(43, 300).i16(57, 200).u8(148, 1).u8(141, 2);
    shapes.u8(2, 4).u8(9, 2).i16(17, 10).i16(31, 20).i16(45, 30).i16(59, 40).u8(100, 1);
    Rec label(6);
    label.u8(1, 3).u8(2, 1).i16(3, 10).i16(5, 20).i16(7, 300).i16(9, 50)
        .text(11, QStringLiteral("御見積書")).u8(139, 2).text(140, QStringLiteral("ＭＳ ゴシック")).i32(172, 18).u8(176, 1).i32(180, 0x0000FF);
    Rec items(7);
    test::Item(items, 0, 1, 2, 15, 100, 100, 500, 60);
    // Slot 0's flag bytes are three apart. Offsets 160, 163 and 169 turn on the three switches
    // checked below, and 166 holds -2 as an unsigned byte that comes back signed as the font
    // spacing.
    items.u8(160, 1).u8(163, 1).u8(166, uint8_t(-2)).u8(169, 1);
    Loaded l(test::Join({test::Header(), shapes, label, items}));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    auto* circle = l.form.Find<TNMShapeEx>("SPr110");
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->parentWidget(), l.form.NMBand1);
    EXPECT_EQ(circle->Shape(), nmsCircle);
    EXPECT_EQ(circle->Pen().width(), 2);
    auto* columnHead = l.form.Find<TNMShapeEx>("SPr421");
    ASSERT_TRUE(columnHead);
    EXPECT_EQ(columnHead->Size.Top(), 20 + 300);  // below layout 2's page head
    EXPECT_EQ(columnHead->Brush().style(), Qt::NoBrush);
    auto* title = l.form.Find<TNMLabelEx>("LPr312");
    ASSERT_TRUE(title);
    // A label of band 3 is expected on the NMBand2 panel.
    EXPECT_EQ(title->parentWidget(), l.form.NMBand2);
    EXPECT_EQ(title->Caption(), QStringLiteral("御見積書"));
    // Byte 139 = 2 gives centre alignment and byte 176 = 1 gives bold. The colour 0x0000FF at 180
    // keeps red in its low byte, hence QColor(255, 0, 0).
    EXPECT_EQ(title->Alignment(), taCenter);
    EXPECT_EQ(title->Font().Size, 18);
    EXPECT_EQ(title->Font().Style, fsBold);
    EXPECT_EQ(title->Font().Color, QColor(255, 0, 0));
    // Item names pad the item number to three digits after band and layout, so band 1, layout 2,
    // item 15 give KPr12015.
    auto* item = l.form.Find<TNMLabelEx>("KPr12015");
    ASSERT_TRUE(item);
    // The print engine leaves a print item's caption as a single space; sample texts appear only
    // in designer mode.
    EXPECT_EQ(item->Caption(), " ");
    EXPECT_TRUE(item->ShowYen() && item->ShowKanma() && item->WordWrap());
    EXPECT_EQ(item->FontSpace(), -2);
}

// With decimals aligned (header byte 50) and suSyo = 2, items 27 and 30 each get B and C companion
// labels, while item 15 gets none.
TEST(LayoutReader, NumericItemsGetTheirCompanions) {
    Rec items(7);
    test::Item(items, 0, 2, 1, 27, 1000, 0, 300, 50, /*right*/ 1);
    test::Item(items, 1, 2, 1, 30, 0, 0, 300, 50);
    test::Item(items, 2, 2, 1, 15, 400, 0, 300, 50, 1);
    Rec h = test::Header();
    h.u8(50, 1);  // decimals aligned on the point
    LayoutLoadContext context;
    context.suSyo = 2;
    Loaded l(test::Join({h, items}), context);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    auto* quantity = l.form.Find<TNMLabelEx>("KPr21027");
    auto* fraction = l.form.Find<TNMLabelEx>("KPr21027B");
    ASSERT_TRUE(quantity && fraction && l.form.Find<TNMLabelEx>("KPr21027C"));
    EXPECT_TRUE(l.form.Find<TNMLabelEx>("KPr21030C"));
    EXPECT_FALSE(l.form.Find<TNMLabelEx>("KPr21015B"));
    DrawingDevice& screen = ScreenMeasureDevice();
    SelectLayoutFont(screen, quantity->Font());
    // PixelsToMm times 10 gives tenths of a millimetre, the unit Size is compared in. If ".00"
    // measured 4.2 mm, w would be 42, the right-aligned quantity would keep 258, and the fraction
    // would start at 1258.
    const int w = RoundHalfAway(PixelsToMm(screen.TextWidth(".00")) * 10.0L);
    EXPECT_EQ(fraction->Size.Width(), w);
    EXPECT_EQ(quantity->Size.Width(), 300 - w);
    EXPECT_EQ(fraction->Size.Left(), 1000 + 300 - w);
}

// Items 7 and 8 take their captions from the text record of the print kind. With estimatePrintKind
// = 2 the kind 2 record is read, at offset 1 for item 7 and 65 for item 8. rRepStr still comes
// from offset 193 of the kind 1 record.
TEST(LayoutReader, EstimateTextsFollowThePrintKind) {
    Rec estimate(1), invoice(2);
    estimate.text(1, QStringLiteral("見積1")).text(193, QStringLiteral("〃"));
    invoice.text(1, QStringLiteral("請求1")).text(65, QStringLiteral("請求2"));
    Rec items(7);
    test::Item(items, 0, 1, 1, 7, 0, 0, 100, 50);
    test::Item(items, 1, 1, 1, 8, 0, 0, 100, 50);
    LayoutLoadContext context;
    context.estimatePrintKind = 2;
    Loaded l(test::Join({test::Header(), estimate, invoice, items}), context);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.form.Find<TNMLabelEx>("KPr11007")->Caption(), QStringLiteral("請求1"));
    EXPECT_EQ(l.form.Find<TNMLabelEx>("KPr11008")->Caption(), QStringLiteral("請求2"));
    EXPECT_EQ(l.form.Page.rRepStr, QStringLiteral("〃"));
}

TEST(LayoutReader, GridsTakeTheirRulesAndColumnWidths) {
    Rec lines(8);
    // This is a kind 8 ruled grid in band 1 of layout 1, with 3 columns at byte 63 and 4 rows at
    // byte 65.
    lines.u8(1, 1).u8(3, 1).i16(5, 0).i16(9, 0).i16(13, 1000).i16(17, 300).u8(63, 3).u8(65, 4);
    lines.u8(39, 1).u8(43, 1).u8(47, 1).u8(51, 1).u8(55, 1).u8(59, 2).u8(61, 2);
    lines.i16(71, 96).i16(73, 192);  // rules at 1 and 2 inches
    Rec head(10);
    // Kind 10 with byte 1 = 0 is a detail grid head, here in band 2 (byte 2) of layout 1 (byte 3),
    // with 4 columns at byte 33.
    head.u8(1, 0).u8(2, 2).u8(3, 1).i16(8, 1500).i16(10, 700).u8(33, 4).u8(34, 10);
    Rec columns(10);
    // A column record (byte 1 = 1) holds three column numbers at 2, 4 and 6 and their widths at 8,
    // 10 and 12. The caption record, with byte 1 = 2, adds no width.
    columns.u8(1, 1).i16(2, 0).i16(4, 1).i16(6, 2).i16(8, 200).i16(10, 300).i16(12, 250);
    Rec caption(10);  // a caption record is no column record
    caption.u8(1, 2).i16(2, 3).text(4, QStringLiteral("摘要"));
    Rec last(10);
    // Only column 3 lies within the head's four columns; its width is 750, and the columns
    // numbered 1000 fall past them.
    last.u8(1, 1).i16(2, 3).i16(4, 1000).i16(6, 1000).i16(8, 750).i16(10, 999);
    Loaded l(test::Join({test::Header(), lines, head, columns, caption, last}));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    auto* grid = l.form.Find<TNMLineGridEx>("GPr110");
    ASSERT_TRUE(grid);
    // Rules are stored in 96ths of an inch. 96 becomes 254 tenths of a millimetre in ColLeft,
    // while ColLines keeps the stored 192.
    EXPECT_EQ(grid->ColLeft(0), 254);
    EXPECT_EQ(grid->ColLeft(1), 508);
    EXPECT_EQ(grid->ColLines(1), 192);
    EXPECT_EQ(grid->VerPen().style(), Qt::DotLine);
    auto* detail = l.form.Find<TNMMeisaiGridEx>("MPr211");
    ASSERT_TRUE(detail);
    // The detail grid sits on the form itself rather than on a band panel. Its left edge is the
    // header's left margin of 150 at offset 10.
    EXPECT_EQ(detail->parentWidget(), &l.form);
    EXPECT_EQ(detail->Size.Top(), 400 + 100 + 100);  // head + column head + top margin
    EXPECT_EQ(detail->Size.Left(), 150);
    EXPECT_EQ(detail->ColWidth(0), 200);
    EXPECT_EQ(detail->ColWidth(2), 250);
    EXPECT_EQ(detail->ColWidth(3), 750);
}

// Entries derived from the columns of a grid linked to another carry the
// column's link number at offset 190: it ends their names, so two columns of
// one item stand side by side and each keeps its own label.
TEST(LayoutReader, ItemNamesEndWithTheirSuffix) {
    // Slot 0 of item 26 has no suffix and keeps the plain name. Slot 1 carries 2, and slot 2 (item
    // 276 in band 4) carries 3, in the 2-byte fields at 190 + 2 * slot.
    Rec items(7);
    test::Item(items, 0, 2, 1, 26, 0, 0, 300, 50);
    test::Item(items, 1, 2, 1, 26, 300, 0, 300, 50);
    items.i16(190 + 2 * 1, 2);
    test::Item(items, 2, 4, 1, 276, 600, 0, 300, 50);
    items.i16(190 + 2 * 2, 3);
    Rec plain(7);
    test::Item(plain, 0, 2, 1, 27, 900, 0, 300, 50);
    Loaded l(test::Join({test::Header(), items, plain}));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const struct {
        const char* name;
        int left;
    } expected[] = {{"KPr21026", 0}, {"KPr210262", 300}, {"KPr412763", 600}, {"KPr21027", 900}};
    for (const auto& e : expected) {
        auto* label = l.form.Find<TNMLabelEx>(QString::fromLatin1(e.name));
        ASSERT_TRUE(label) << e.name;
        EXPECT_EQ(label->Size.Left(), e.left) << e.name;
    }
    // Item 276 appears only with its suffix.
    EXPECT_FALSE(l.form.Find<TNMLabelEx>("KPr41276"));
    int named26 = 0;
    // The suffixed twin must not also take the plain name, so exactly one child of NMBand2 is
    // named KPr21026.
    for (QObject* o : l.form.NMBand2->children()) named26 += o->objectName() == "KPr21026";
    EXPECT_EQ(named26, 1);
}

// A version-100 detail grid head holds its first three columns (numbers at
// 39, widths at 45); the column records go on from column 3.
TEST(LayoutReader, VersionOneHundredGridHeadsHoldTheFirstColumns) {
    Rec head(10);
    // Byte 33 = 5 asks for five columns. Columns 0, 1 and 2 take widths 120, 480 and 200 from the
    // head, and columns 3 and 4 take 300 and 400 from the column record, whose column 1000 lies
    // past them.
    head.u8(1, 0).u8(2, 2).u8(3, 1).i16(8, 1500).i16(10, 700).u8(33, 5).u8(34, 10);
    head.i16(39, 0).i16(41, 1).i16(43, 2).i16(45, 120).i16(47, 480).i16(49, 200);
    Rec columns(10);
    columns.u8(1, 1).i16(2, 3).i16(4, 4).i16(6, 1000).i16(8, 300).i16(10, 400).i16(12, 999);
    // Both .rp3 here and .rp2 below give 225-byte records, so only the header version differs
    // between the two loads.
    Loaded l(test::Join({test::Header(100), head, columns}), {}, "layout.rp3");
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    auto* grid = l.form.Find<TNMMeisaiGridEx>("MPr210");
    ASSERT_TRUE(grid);
    const double widths[] = {120, 480, 200, 300, 400};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->ColWidth(c), widths[c]) << "column " << c;

    // From version 200 on the same bytes are cell margins, not columns.
    Loaded later(test::Join({test::Header(200), head, columns}), {}, "layout.rp2");
    ASSERT_TRUE(later.ok) << later.error.toStdString();
    auto* grid200 = later.form.Find<TNMMeisaiGridEx>("MPr210");
    ASSERT_TRUE(grid200);
    // At version 200 the widths 300 and 400 land on columns 0 and 1 rather than on 3 and 4.
    EXPECT_EQ(grid200->ColWidth(0), 300);
    EXPECT_EQ(grid200->ColWidth(1), 400);
}

TEST(LayoutReader, PicturesEmbeddedAndBesideTheLayout) {
    const QByteArray bmp = test::BmpBytes(7, 5, Qt::blue);
    Rec images(5);
    // Image slot 0 names picture 0013, whose data follow in kind 16 records for picture 13. Slot 1
    // names 0099, for which no records exist.
    images.u8(1, 1).u8(5, 1).i16(25, 100).i16(33, 100).text(41, "0013");
    images.u8(2, 1).u8(6, 1).text(41 + 32, "0099");  // no picture data
    QByteArray file = test::Join({test::Header(), images});
    file += test::PictureRecords(13, bmp);
    // Each 225-byte record carries 216 data bytes, so 500 bytes need ceil(500 / 216) = 3 records.
    ASSERT_EQ(test::PictureRecords(13, QByteArray(500, 'x')).size(), 3 * 225);
    Loaded l(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    auto* image = l.form.Find<TNMImageEx>("IPr110");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Picture().size(), QSize(7, 5));
    LayoutFile records;
    ASSERT_TRUE(ParseLayoutRecords(file, 225, &records, nullptr));
    // The last chunk is padded with zeros to 216 bytes, yet the collected data equal the bitmap
    // exactly, so the total at offset 3 bounds what is returned.
    EXPECT_EQ(CollectPictureData(records, 2, 13), bmp);  // byte-identical

    // A version 600 layout names files beside it; ".png" is looked up as ".jpg".
    test::ScratchDir dir;
    QImage jpeg(4, 3, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    jpeg.save(dir.file("logo.jpg"), "JPG");
    dir.write("logo.png", "named; its .jpg is read");
    dir.write("stamp.bmp", bmp);
    dir.write("secret.bmp", bmp);
    Rec old(5);
    old.u8(1, 1).u8(5, 1).text(41, "stamp.bmp");
    old.u8(2, 1).u8(6, 1).text(41 + 32, "logo.png");
    old.u8(3, 1).u8(7, 1).text(41 + 64, "../secret.bmp");
    Rec placeholder(5);
    // An image whose name field holds KPr21293 becomes IPr21293 and is tied to print item 293 of
    // band 2, layout 1.
    placeholder.u8(1, 2).u8(5, 1).i16(19, 300).i16(25, 200).text(41, "KPr21293");
    Rec pictureItem(7);
    test::Item(pictureItem, 0, 2, 1, 293, 0, 0, 40, 20);
    TLayoutForm form;
    QString error;
    dir.write("old.rp6", test::Join({test::Header(600), old, placeholder, pictureItem}));
    QDir(dir.path()).mkdir("sub");
    ASSERT_TRUE(FileLoadPro(form, dir.file("old.rp6"), {}, &error)) << error.toStdString();
    EXPECT_EQ(form.Find<TNMImageEx>("IPr110")->Picture().size(), QSize(7, 5));
    EXPECT_EQ(form.Find<TNMImageEx>("IPr111")->Picture().size(), QSize(4, 3));
    // The third slot names "../secret.bmp", and its picture is expected to stay null.
    EXPECT_TRUE(form.Find<TNMImageEx>("IPr112")->Picture().isNull());
    // The print item of the detail picture takes the picture's size.
    auto* picture = form.Find<TNMImageEx>("IPr21293");
    auto* item = form.Find<TNMLabelEx>("KPr21293");
    ASSERT_TRUE(picture && item);
    // The item's stored 40 x 20 gives way to the picture object's size.
    EXPECT_EQ(item->size(), picture->size());
}

TEST(LayoutReader, ObjectsStackByTheirDrawingOrder) {
    Rec shapes(4);
    // Drawing order numbers sit at 155 + 2 * slot.
    shapes.u8(1, 1).u8(8, 1).i16(155, 5);
    shapes.u8(2, 1).u8(9, 1).i16(157, 2);
    shapes.u8(3, 1).u8(10, 1).i16(159, 9);
    Loaded l(test::Join({test::Header(), shapes}));
    ASSERT_TRUE(l.ok);
    // Each DrawOrder entry is the order plus 1000 followed by the name, and the entries are
    // sorted, so order 2 gives "1002SPr111" ahead of orders 5 and 9.
    EXPECT_EQ(l.form.DrawOrder, (QStringList{"1002SPr111", "1005SPr110", "1009SPr112"}));
    const QObjectList children = l.form.NMBand1->children();
    // The children follow the same order, so the shape with order 9 is the last child and stacks
    // above its siblings.
    EXPECT_EQ(children.last()->objectName(), "SPr112");
    EXPECT_EQ(children.indexOf(l.form.Find("SPr110")) > children.indexOf(l.form.Find("SPr111")), true);
}

// Every case must fail with an error. The cases marked damaged must carry LayoutDamagedMessage,
// while zero or negative rows fail with some other text.
TEST(LayoutReader, DamagedLayoutsAreRefused) {
    const QByteArray good = test::Join({test::Header()});
    Rec bigFont(6);
    bigFont.u8(1, 1).u8(2, 1).i32(172, 5000);
    Rec noFont(7);
    test::Item(noFont, 0, 1, 1, 15, 0, 0, 10, 10);
    noFont.i32(136, 0);
    Rec wideGrid(8);
    // Byte 63 asks for 25 ruled columns, more than the reader accepts.
    wideGrid.u8(1, 1).u8(3, 1).u8(63, 25);
    Rec noRows = test::Header();
    noRows.i16(35, 0).i16(37, 0);
    Rec negativeRows = test::Header();
    negativeRows.i16(37, -3);
    // Band heights of 0xFFFF: every one of the header, the detail of layout
    // 2 alone, the column header's while it is unused, a named layout's.
    Rec unsetHeights = test::Header();
    // Offsets 18 to 32 hold the eight band heights of layouts 1 and 2, and writing -1 stores
    // 0xFFFF.
    for (int at = 18; at <= 32; at += 2) unsetHeights.i16(at, -1);
    Rec unusedColumnHead = test::Header();
    // Byte 34 = 0 marks the column head unused, yet its height of 0xFFFF at offset 24 is still
    // refused.
    unusedColumnHead.u8(34, 0).i16(24, -1);
    Rec namedLayout(15);
    // Layout 3's detail height at 141 is 0xFFFF, while its other heights hold plain values.
    namedLayout.text(1, QStringLiteral("別紙")).i16(121, 300).i16(131, 0).i16(141, -1).i16(151, 100).i16(161, 10);
    struct Case { const char* what; QByteArray bytes; bool damaged; };
    const Case cases[] = {
        {"empty file", QByteArray(), true},
        {"last record cut", good + QByteArray(100, '\0'), true},
        {"report kind no digit", test::Header(800, 'x').bytes(), true},
        {"header switch no digit", test::Header().u8(180, 0xFF).bytes(), true},
        {"font of 5000 points", good + bigFont.bytes(), true},
        {"font of 0 points", good + noFont.bytes(), true},
        {"ruled grid of 25 columns", good + wideGrid.bytes(), true},
        {"band heights 0xFFFF", unsetHeights.bytes(), true},
        {"detail height 0xFFFF of layout 2", test::Header().i16(28, -1).bytes(), true},
        {"unused column header of 0xFFFF", unusedColumnHead.bytes(), true},
        {"a named layout's detail height 0xFFFF", good + namedLayout.bytes(), true},
        {"no row for the detail", noRows.bytes(), false},
        {"negative rows", negativeRows.bytes(), false},
    };
    for (const Case& c : cases) {
        Loaded l(c.bytes);
        EXPECT_FALSE(l.ok) << c.what;
        EXPECT_FALSE(l.error.isEmpty()) << c.what;
        if (c.damaged) {
            // The message is built from the file's path, so it is compared for the same layout.rp8
            // in the scratch folder.
            EXPECT_EQ(l.error, LayoutDamagedMessage(l.dir.file("layout.rp8"))) << c.what;
        }
    }
}

TEST(LayoutReader, PictureTotalsAreBoundedByTheFile) {
    const QByteArray bmp = test::BmpBytes(3, 3, Qt::green);
    Rec images(5);
    images.u8(1, 1).u8(5, 1).text(41, "0011");
    QByteArray chunks = test::PictureRecords(11, bmp);
    // The first record claims a total of 0x7FFFFFFF bytes, yet collecting still returns no more
    // than the records hold, 216 per record.
    qToLittleEndian<int32_t>(0x7FFFFFFF, chunks.data() + 3);  // total of the first record
    const QByteArray file = test::Join({test::Header(), images}) + chunks;
    LayoutFile records;
    ASSERT_TRUE(ParseLayoutRecords(file, 225, &records, nullptr));
    EXPECT_EQ(CollectPictureData(records, 2, 11).size(), chunks.size() / 225 * 216);
    Loaded l(file);
    // The claimed total alone does not make the load fail.
    EXPECT_TRUE(l.ok) << l.error.toStdString();
    // The padded data still decodes as the bitmap it begins with, or stays empty.
    const QImage picture = l.form.Find<TNMImageEx>("IPr110")->Picture();
    EXPECT_TRUE(picture.isNull() || picture.size() == QSize(3, 3));
}

// Layouts that the fuzz target of this reader found faults with, kept as
// they were found.
TEST(LayoutReader, FilesFoundByFuzzing) {
    // A picture whose bitmap header claims 6094855 x 5 pixels: the layout is
    // read and its picture objects stay empty, without taking the memory.
    QFile file(QStringLiteral(NM_TEST_DATA "/fuzz/rp8/huge_picture_header.rp8"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Loaded l(file.readAll());
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // At least one picture object must exist, or the loop below would check nothing.
    int pictures = 0;
    for (QWidget* child : l.form.findChildren<QWidget*>()) {
        if (const auto* picture = dynamic_cast<TNMImageEx*>(child)) {
            ++pictures;
            EXPECT_TRUE(picture->Picture().isNull()) << picture->objectName().toStdString();
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST(LayoutReader, OrientationIsForcedOnThePrinter) {
    // Paper number 39 (US fanfold, 14 7/8 x 11 inches) is wider than high
    // when the printer stands in portrait.
    struct Case {
        // Each case gives the layout's paper code, the printer's paper number and orientation
        // before loading, whether the layout follows the printer, the orientation expected on the
        // page, and the printer's orientation after loading.
        int paperCode; int printerPaper; bool printerLandscape; bool follow;
        bool landscape; bool printerAfter;
    };
    const Case cases[] = {
        {5, 9, false, false, true, true},     // A4 landscape layout turns the printer
        {1, 9, true, false, false, true},     // a portrait layout leaves the printer as it is
        {1, 9, true, true, true, true},       // following the printer's orientation
        {5, 9, false, true, false, false},
        {5, 39, false, false, false, false},  // the page is already wide: portrait
        {1, 39, true, true, false, true},     // landscape on wide paper stands high: portrait
    };
    for (const Case& c : cases) {
        DeviceMode printer;
        printer.paperNumber = c.printerPaper;
        printer.landscape = c.printerLandscape;
        LayoutLoadContext context;
        context.printer = &printer;
        context.followPrinter = c.follow;
        Loaded l(test::Join({test::Header(800, '1', c.paperCode)}), context);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(l.form.Page.Landscape, c.landscape) << c.paperCode << " " << c.printerPaper << " " << c.follow;
        // PrinterLandscape matches the page's orientation whenever a printer is given. The printer
        // itself turns only in the rows where printerAfter differs from printerLandscape.
        EXPECT_EQ(l.form.Page.PrinterLandscape, c.landscape) << c.paperCode;
        EXPECT_EQ(printer.landscape, c.printerAfter) << c.paperCode << " " << c.printerPaper << " " << c.follow;
    }
    // Without a printer (the designer, the tests) the layout's own stands.
    Loaded own(test::Join({test::Header(800, '1', 5)}));
    EXPECT_TRUE(own.form.Page.Landscape);
    // Without a printer the page keeps its landscape, but PrinterLandscape stays false.
    EXPECT_FALSE(own.form.Page.PrinterLandscape);
}

TEST(LayoutReader, ShortRecordLayoutsOfTheOtherProduct) {
    // ".rp1": the first 207 bytes of each record, version 100, no pictures.
    const auto cut = [](const Rec& r) { return r.bytes().left(207); };
    test::ScratchDir dir;
    dir.write("stamp.bmp", test::BmpBytes(7, 5, Qt::blue));
    Rec texts(1);
    texts.text(1, QStringLiteral("御見積書")).text(193, "ABCDEFGHIJKL");
    Rec images(5);
    images.u8(1, 1).u8(5, 1).i16(9, 50).i16(25, 100).i16(33, 80).text(41, "stamp.bmp");
    Rec items(7);
    test::Item(items, 0, 4, 1, 27, 100, 20, 300, 50, 1);
    Rec shapes(4);
    shapes.u8(1, 3).u8(8, 2).i16(15, 10).i16(29, 20).i16(43, 30).i16(57, 40).u8(148, 1);
    const QByteArray bytes = cut(test::Header(100, '1', 1)) + cut(texts) + cut(images) + cut(items) + cut(shapes);
    ASSERT_EQ(bytes.size(), 5 * 207);
    Loaded l(bytes, {}, "garden.rp1");
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const TPageModel& p = l.form.Page;
    EXPECT_EQ(p.Version, 100);
    EXPECT_EQ(p.Qr0_Page_PaperSize, 9);
    EXPECT_EQ(p.rRepStr, "ABCDEFGHIJ");  // at most 10 bytes
    auto* image = l.form.Find<TNMImageEx>("IPr110");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size.Left(), 50);
    EXPECT_TRUE(image->Picture().isNull());  // never looked for beside the layout
    auto* item = l.form.Find<TNMLabelEx>("KPr41027");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Size.Top(), 20 + 400);  // below the page head
    auto* shape = l.form.Find<TNMShapeEx>("SPr321");
    ASSERT_TRUE(shape);
    // Shape slot 0, in band 3 of layout 2, reads its height from offset 57 even in the short
    // record.
    EXPECT_EQ(shape->Size.Height(), 40);

    // A record cut short is refused like any damaged layout.
    Loaded cutShort(bytes.left(bytes.size() - 1), {}, "cut.rp1");
    EXPECT_FALSE(cutShort.ok);
    EXPECT_FALSE(cutShort.error.isEmpty());
}

// The designer's preview reads the same bytes as the print engine, with
// the differences of its mode; each case reads its layout both ways.
TEST(LayoutReader, DesignerModeReadsWhatTheDesignersPreviewShows) {
    // This builds a ruled grid in the given band of layout 1, with 3 columns at byte 63 and the
    // rows at byte 65.
    const auto lineGrid = [](int band, int rows) {
        Rec lines(8);
        lines.u8(1, band).u8(3, 1).i16(5, 0).i16(9, 40).i16(13, 1000).i16(17, 300).u8(63, 3).u8(65, rows);
        return lines;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        // Checked on the estimate program's form, then on the designer's.
        std::function<void(TLayoutForm&, bool designer)> check;
    };
    Rec estimateTexts(1);
    estimateTexts.text(1, QStringLiteral("見積1")).text(193, QStringLiteral("〃"));
    Rec textItem(7);
    test::Item(textItem, 0, 1, 1, 7, 0, 0, 100, 50);
    Rec numberItem(7);
    test::Item(numberItem, 0, 2, 1, 27, 1000, 0, 300, 50, /*right*/ 1);
    Rec decimals = test::Header();
    decimals.u8(50, 1);  // decimals aligned on the point
    Rec noRows = test::Header();
    noRows.i16(35, 0).i16(37, 0);
    Rec hiroi(12);
    // This is a kind 12 take-off grid in band 2 of layout 1, with its left of 50 at offset 4.
    hiroi.u8(1, 0).u8(2, 2).u8(3, 1).i16(4, 50).i16(6, 0).i16(8, 800).i16(10, 300).u8(33, 4).u8(34, 3);
    test::ScratchDir beside;
    beside.write("stamp.bmp", test::BmpBytes(7, 5, Qt::blue));
    Rec oldPicture(5);
    oldPicture.u8(1, 1).u8(5, 1).i16(25, 100).i16(33, 100).text(41, "stamp.bmp");

    const Case cases[] = {
        {"text records: read by the print engine only",
         test::Join({test::Header(), estimateTexts, textItem}),
         [](TLayoutForm& f, bool designer) {
             // In designer mode item 7 shows the sample text for its number and rRepStr stays
             // empty; the print engine reads both from the kind 1 record.
             printitems::SampleSettings samples;
             EXPECT_EQ(f.Find<TNMLabelEx>("KPr11007")->Caption(),
                       designer ? printitems::PrintItemSampleText(7, samples) : QStringLiteral("見積1"));
             EXPECT_EQ(f.Page.rRepStr, designer ? QString() : QStringLiteral("〃"));
         }},
        {"companion labels: the print engine's only", test::Join({decimals, numberItem}),
         [](TLayoutForm& f, bool designer) {
             // The designer makes no companion labels and shows item 27's sample text instead of a
             // space.
             EXPECT_EQ(f.Find<TNMLabelEx>("KPr21027B") == nullptr, designer);
             EXPECT_EQ(f.Find<TNMLabelEx>("KPr21027")->Caption(),
                       designer ? printitems::PrintItemSampleText(27, {}) : QStringLiteral(" "));
         }},
        {"ruled grid of an estimate: rows from the record, over the detail area",
         test::Join({test::Header(), lineGrid(2, 4)}),
         [](TLayoutForm& f, bool) {
             auto* grid = f.Find<TNMLineGridEx>("GPr210");
             EXPECT_EQ(grid->RowCount(), 4);
             EXPECT_EQ(grid->parentWidget(), &f);
         }},
        {"ruled grid of a purchase order: the designer lays it over the detail area",
         test::Join({test::Header(800, '5'), lineGrid(2, 4)}),
         [](TLayoutForm& f, bool designer) {
             auto* grid = f.Find<TNMLineGridEx>("GPr210");
             EXPECT_EQ(grid->RowCount(), 4);
             // Only the designer puts a purchase order's ruled grid (kind byte '5') on the form;
             // the print engine gives it another parent.
             EXPECT_EQ(grid->parentWidget() == &f, designer);
         }},
        {"ruled grid of a cost breakdown: one row in the designer",
         test::Join({test::Header(800, '3'), lineGrid(3, 4)}),
         [](TLayoutForm& f, bool designer) { EXPECT_EQ(f.Find<TNMLineGridEx>("GPr310")->RowCount(), designer ? 1 : 4); }},
        {"take-off grid of the detail band: at the detail area's top in the designer",
         test::Join({test::Header(800, '7'), hiroi}),
         [](TLayoutForm& f, bool designer) {
             auto* grid = f.Find<TNMHiroiGrid>("HPr210");
             EXPECT_EQ(grid->parentWidget(), &f);
             // The designer places the take-off grid at the detail area's top, 100 + 400 + 100
             // from the header, and the print engine places it at 0. Both add the left margin of
             // 150 to the grid's own 50.
             EXPECT_EQ(double(grid->Size.Top()), designer ? 100 + 400 + 100 : 0);
             EXPECT_EQ(double(grid->Size.Left()), 50 + 150);
         }},
        {"pictures beside an older layout: the print engine's only",
         test::Join({test::Header(600), oldPicture}),
         [](TLayoutForm& f, bool designer) {
             EXPECT_EQ(f.Find<TNMImageEx>("IPr110")->Picture().isNull(), designer);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool designer : {false, true}) {
            SCOPED_TRACE(designer ? "designer" : "print engine");
            // Each pass writes layout.rp6 beside stamp.bmp, so the version 600 picture case finds
            // its file, and the .rp6 name keeps 225-byte records.
            beside.write("layout.rp6", c.bytes);
            LayoutLoadContext context;
            // These settings give kind 1 texts and two decimals on the print engine's side of each
            // case.
            context.estimatePrintKind = 1;
            context.suSyo = 2;
            context.designer = designer;
            TLayoutForm form;
            QString error;
            ASSERT_TRUE(FileLoadPro(form, beside.file("layout.rp6"), context, &error)) << error.toStdString();
            c.check(form, designer);
        }
    }

    // Without detail rows the print engine refuses a layout (its pages would
    // never end); the designer prints a cover page of it.
    beside.write("rows.rp8", test::Join({noRows}));
    for (const bool designer : {false, true}) {
        LayoutLoadContext context;
        context.designer = designer;
        TLayoutForm form;
        QString error;
        // Only the designer accepts a layout without detail rows.
        EXPECT_EQ(FileLoadPro(form, beside.file("rows.rp8"), context, &error), designer) << error.toStdString();
    }
}

// A take-off layout as the designer writes it: the take-off grid in the
// detail band, its header grid in the column head, the header's column item
// (derived, named with its link number) in the column head too, and the
// take-off grid's own column items in the detail band. Print items go onto
// the panel of their band; only the take-off grid stays off the bands.
TEST(LayoutReader, TakeOffHeaderItemsStandOnTheirBands) {
    Rec hiroi(12);
    // The take-off grid sits in band 2 of layout 1 at a left of 50.
    hiroi.u8(2, 2).u8(3, 1).i16(4, 50).i16(8, 800).i16(10, 300).u8(33, 4).u8(34, 3).i16(37, 1);
    Rec header(10);
    header.u8(2, 4).u8(3, 1).i16(4, 50).i16(8, 800).i16(10, 80).u8(33, 2).u8(34, 1).i16(37, 1);
    Rec headerItem(7);
    // Item 213 of the header grid carries suffix 1 at offset 190, so with band 4 its name becomes
    // KPr41213 followed by 1.
    test::Item(headerItem, 0, 4, 1, 213, 50, 10, 390, 50, /*centre*/ 2);
    headerItem.i16(190, 1);
    Rec columnItems(7);
    test::Item(columnItems, 0, 2, 1, 274, 52, 2, 190, 40, 1);
    test::Item(columnItems, 1, 2, 1, 275, 252, 2, 190, 40, 1);
    // Both column items carry suffix 1, which gives KPr212741 and KPr212751.
    columnItems.i16(190, 1).i16(192, 1);
    for (const bool columnHead : {true, false}) {
        SCOPED_TRACE(columnHead ? "column head used" : "header grid in the page head");
        Rec h = test::Header(800, '7');
        const int band = columnHead ? 4 : 1;
        h.u8(34, columnHead ? 1 : 0);
        // header and headerItem are changed in place, so each pass must set the band again before
        // loading.
        header.u8(2, band);
        headerItem.u8(1, band);
        Loaded l(test::Join({h, hiroi, header, headerItem, columnItems}));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        auto* item = l.form.Find<TNMLabelEx>(QStringLiteral("KPr%1%2").arg(band).arg(1213) + "1");
        ASSERT_TRUE(item);
        // Whether the header grid sits in band 4 or band 1, its item goes on NMBand1.
        EXPECT_EQ(item->parentWidget(), l.form.NMBand1);
        EXPECT_EQ(item->Size.Top(), 10 + (columnHead ? 400 : 0));  // below the page head
        auto* grid = l.form.Find<TNMMeisaiGridEx>(QStringLiteral("MPr%1%2").arg(band).arg(11));
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->parentWidget(), l.form.NMBand1);
        for (const char* name : {"KPr212741", "KPr212751"}) {
            auto* column = l.form.Find<TNMLabelEx>(QString::fromLatin1(name));
            ASSERT_TRUE(column) << name;
            EXPECT_EQ(column->parentWidget(), l.form.NMBand2) << name;
        }
        auto* takeOff = l.form.Find<TNMHiroiGrid>(QStringLiteral("HPr210"));
        ASSERT_TRUE(takeOff);
        EXPECT_EQ(takeOff->parentWidget(), &l.form);
    }
}
