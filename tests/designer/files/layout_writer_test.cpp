// The designer's layout writer against records built by hand from the
// file format's tables: one layout of each object kind as ".rp8", derived
// entries included, and what each older format leaves out.
#include "designer/files/layout_writer.h"
#include "designer/record_bytes.h"
#include "designer/surface/design_surface.h"
#include "layoutfile/layout_fields.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

using namespace nm::designer;

const char kMincho[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";  // ＭＳ 明朝

// A picture file of exactly 217 bytes: a 1 x 1 bitmap with padding.
QByteArray Picture217() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(&buffer, "BMP");
    // The BMP encoding of a 1 x 1 image is shorter than 217 bytes, so zero bytes fill it up to
    // 217. That length spans two picture-data records: 216 data bytes in the first and the last
    // byte in the second, as Rp8ByteForByte expects.
    bytes.append(217 - bytes.size(), '\0');
    return bytes;
}

// Fixture shared by the writer tests. The page defines three layouts, the surface holds the
// objects a test adds, and options carries the version and record size that Write sets before each
// build.
class LayoutWriter : public ::testing::Test {
protected:
    LayoutWriter() {
        // Margins are strings, as the page keeps them; Rp8ByteForByte expects them in 0.1 mm units
        // in the header record.
        page.margins = {"10.25", "10", "10.25", "10"};
        // Layout 1 has a 40 mm page header, 10 mm column header, 8 mm detail rows and a 10 mm
        // footer, with no row count and the last field set. The derived rows are 27: (2970 - 100 -
        // 100 - 400 - 100 - 100) / 80 = 27.1, kept as 27.
        page.KouGrd1[0] = KouRow{"かがみ", "40", "10", "8", "10", "", "1"};
        page.KouGrd1[1] = KouRow{"明細", "20", "10", "8", "10", "5", ""};
        page.KouGrd1[2] = KouRow{"別紙", "30", "0", "5", "10", "10", ""};
        SetPageLayout(page);
        // Fixed at 96 so that rule positions and derived heights do not depend on the screen the
        // tests run on.
        options.pixelsPerInch = 96;
        // Every font is measured as 16 pixels high; at 96 pixels per inch that is 16 / 96 inch, or
        // 4.2 mm, which the records store as 42.
        options.charHeight = [](const LayoutFont&) { return 16; };  // 4.2 mm
    }

    // Creates an object of kind T, names it and places it on the given band. The name's kind
    // letter and layout digit, and for print items the item number after them, are what the writer
    // reads.
    template <typename T>
    T* Add(const char* name, int band) {
        auto* object = new T;
        object->setObjectName(QLatin1String(name));
        surface.AddObject(object, surface.Band(band));
        return object;
    }

    // A label, print item 27, a shape, a four-column detail grid with a
    // caption column linked to a header grid, a 217-byte picture.
    void AddSampleObjects() {
        // Band 1 of layout 1, in 0.1 mm units: 100 becomes 100 in the record and 10 mm in the
        // older format.
        auto* shape = Add<TNMShapeEx>("SPrt11", 1);
        shape->Size.SetLeft(100), shape->Size.SetTop(50), shape->Size.SetWidth(300), shape->Size.SetHeight(200);
        auto* image = Add<TNMImageEx>("IPrt12", 3);
        image->Size.SetLeft(10), image->Size.SetTop(20), image->Size.SetWidth(30), image->Size.SetHeight(40);
        // The load must succeed, or the image writes no picture records and the record count check
        // later fails.
        EXPECT_TRUE(image->LoadPicture(Picture217()));
        auto* label = Add<TNMLabelEx>("LPrt13", 1);
        label->Size.SetLeft(500), label->Size.SetTop(0), label->Size.SetWidth(400), label->Size.SetHeight(100);
        label->SetCaption("見積書");
        label->SetAlignment(taCenter);
        label->SetFont({"ＭＳ 明朝", 20, fsBold, Qt::red});
        // Print item 27 of layout 1, taken from the name; the record stores 27 as its item number.
        auto* item = Add<TNMLabelEx>("KPrt127", 1);
        item->Size.SetLeft(0), item->Size.SetTop(300), item->Size.SetWidth(600), item->Size.SetHeight(50);
        item->SetAlignment(taRightJustify);
        item->SetShowKanma(true);
        item->SetFont({"ＭＳ 明朝", 10, 0, Qt::black});

        // Column widths are in millimetres and become 200, 300, 250 and 150 in the column records.
        // Print number -1 marks column 1 as a caption column, so its text becomes a derived label
        // instead of a derived print item.
        auto* grid = Add<TNMMeisaiGridEx>("MPrt14", 2);
        grid->SetColCount(4);
        const double widths[] = {20, 30, 25, 15};
        const int items[] = {1, -1, 29, 30};
        for (int c = 0; c < 4; ++c) {
            grid->SetColWidth(c, widths[c]);
            grid->SetPrintNo(c, int16_t(items[c]));
        }
        grid->SetColStrings(1, "摘要");
        // The 80 height is not written: on the detail band the head record gets 27 rows of 80,
        // height 2160.
        grid->Size.SetWidth(900), grid->Size.SetHeight(80);
        // The header grid sits on band 4. Its single caption column gives the second derived label
        // at left 5, width 300 - 5 - 10 = 285.
        auto* head = Add<TNMMeisaiGridEx>("MPrt15", 4);
        head->SetColCount(1);
        head->SetColWidth(0, 30);
        head->SetColStrings(0, "品名");
        head->Size.SetWidth(300), head->Size.SetHeight(100);
        head->SetRowCount(1);
        // Each grid names the other and both share link number 1. The writer emits the detail
        // grid's records, then the header grid's, each with its caption record.
        grid->LinkNo = head->LinkNo = 1;
        grid->LinkObject = "MPrt15";
        head->LinkObject = "MPrt14";
    }

    // Sets the version and record size, then builds the whole file from the current surface and
    // page. The report kind is an estimate and the default font is size 11, which the header
    // stores.
    LayoutFile Write(int version, int recordSize = 225) {
        options.version = version;
        options.recordSize = recordSize;
        return BuildLayoutFile(surface, page, {kEstimate, {"ＭＳ 明朝", 11}, 0}, options);
    }

    TDesignPage page;
    LayoutWriteOptions options;
    DesignSurface surface;
};

// The six column fields of a detail grid column slot that all columns here share.
void ColumnFont(Bytes& r, int slot) { r.raw(26 + 32 * slot, kMincho).i32(122 + 4 * slot, 10); }

TEST_F(LayoutWriter, Rp8ByteForByte) {
    AddSampleObjects();
    std::vector<QByteArray> expected;

    // Header record, kind byte 0: the version 800 passed to Write sits at offset 1, followed by
    // the page and layout fields.
    Bytes header(225, 0);
    header.i16(1, 800).u8(3, '1').i16(4, 1)
        .i16(10, 103).i16(12, 100).i16(14, 102).i16(16, 100)
        .i16(18, 400).i16(20, 400).i16(22, 100).i16(24, 100)
        .i16(26, 80).i16(28, 80).i16(30, 100).i16(32, 100)
        .u8(34, 1).i16(35, 27).i16(37, 5).u8(39, 1)
        .i16(41, 1).i16(43, 1).u8(49, 1).u8(51, 1).u8(52, 1).u8(53, 1)
        .raw(144, kMincho).i32(176, 11)
        .u8(180, '1').raw(181, "\x93\xe0\x96\xf3\x96\xbe\x8d\xd7\x8f\x91")
        .u8(198, 1).u8(199, '/');
    expected.push_back(header.data);
    // Kinds 1 to 3 follow the header, carrying nothing beyond their kind byte here.
    expected.push_back(Bytes(225, 1).data);
    expected.push_back(Bytes(225, 2).data);
    expected.push_back(Bytes(225, 3).data);
    expected.push_back(Bytes(225, 15).raw(1, "\x95\xca\x8e\x86").i16(121, 400).i16(131, 100)
                           .i16(141, 80).i16(151, 100).i16(161, 10).data);

    // Derived print items of the detail grid: rows 27 x 80, row 80, margins
    // 5, 5, 10, 5, font 42; columns at 0, 20, 50, 75 mm.
    Bytes derived(225, 7);
    const int lefts[] = {5, 505, 755}, widths[] = {185, 235, 135}, numbers[] = {1, 29, 30};
    for (int i = 0; i < 3; ++i) {
        derived.u8(1 + i, 2).u8(4 + i, 1).i16(7 + 2 * i, lefts[i]).i16(13 + 2 * i, 5)
            .i16(19 + 2 * i, widths[i]).i16(25 + 2 * i, 42).i16(31 + 2 * i, numbers[i])
            .raw(40 + 32 * i, kMincho).i32(136 + 4 * i, 10).i16(151 + 2 * i, 1).u8(169 + i, 2);
    }
    expected.push_back(derived.data);
    // Derived labels of the caption columns, detail grid then header grid.
    expected.push_back(Bytes(225, 6).u8(1, 2).u8(2, 1).i16(3, 205).i16(5, 5).i16(7, 285).i16(9, 42)
                           .raw(11, "\x93\x45\x97\x76").raw(140, kMincho).i32(172, 10).i16(177, 1)
                           .u8(184, 1).data);
    // The header grid's caption, on band 4, at left 0 + 5 with the same width 285.
    expected.push_back(Bytes(225, 6).u8(1, 4).u8(2, 1).i16(3, 5).i16(5, 5).i16(7, 285).i16(9, 42)
                           .raw(11, "\x95\x69\x96\xbc").raw(140, kMincho).i32(172, 10).i16(177, 1)
                           .u8(184, 1).data);

    // The objects: shape, image, label, print item.
    expected.push_back(Bytes(225, 4).u8(1, 1).u8(8, 1).i16(15, 100).i16(29, 50).i16(43, 300).i16(57, 200)
                           .i32(71, 0xFFFFFF).u8(141, 1).data);
    // The picture reference is the image number from the name "IPrt12" as four digits; the
    // picture-data records below carry the same 12.
    expected.push_back(Bytes(225, 5).u8(1, 3).u8(5, 1).i16(9, 10).i16(17, 20).i16(25, 30).i16(33, 40)
                           .raw(41, "0012").u8(173, 1).data);
    // Colours are stored with red in the low byte, so Qt::red, RGB(255, 0, 0), becomes 0x0000FF.
    // The font size 20 is at 172.
    expected.push_back(Bytes(225, 6).u8(1, 1).u8(2, 1).i16(3, 500).i16(5, 0).i16(7, 400).i16(9, 100)
                           .raw(11, "\x8c\xa9\x90\xcf\x8f\x91").u8(139, 2).raw(140, kMincho).i32(172, 20)
                           .u8(176, 1).i16(177, 1).i32(180, 0x0000FF).data);
    // Item number 27 comes from the name "KPrt127", and its geometry is copied unchanged from
    // Size.
    expected.push_back(Bytes(225, 7).u8(1, 1).u8(4, 1).i16(7, 0).i16(13, 300).i16(19, 600).i16(25, 50)
                           .i16(31, 27).u8(37, 1).raw(40, kMincho).i32(136, 10).i16(151, 2).u8(163, 1).data);

    // The detail grid: head with the detail band's rows, two column
    // records (the last with two empty slots), the caption.
    const auto gridHead = [](int band, int width, int height, int cols, int rows) {
        Bytes r(225, 10);
        r.u8(2, band).u8(3, 1).i16(8, width).i16(10, height).i32(12, 0xFFFFFF);
        for (int p = 0; p < 6; ++p) r.u8(21 + 2 * p, 1);
        r.u8(33, cols).u8(34, rows).i16(37, 1).i16(39, 5).i16(41, 5).i16(43, 10).i16(45, 5);
        return r.data;
    };
    // The detail band's grid takes the layout's 27 rows: 27 x 80 = 2160, not its own height of 80.
    expected.push_back(gridHead(2, 900, 2160, 4, 27));
    // The first columns record holds columns 0 to 2: their indexes 0, 1 and 2, widths 200, 300 and
    // 250, and print numbers 1, -1 and 29.
    Bytes columns1(225, 10);
    columns1.u8(1, 1).i16(2, 0).i16(4, 1).i16(6, 2).i16(8, 200).i16(10, 300).i16(12, 250)
        .i16(20, 1).i16(22, -1).i16(24, 29);
    for (int c = 0; c < 3; ++c) ColumnFont(columns1, c);
    expected.push_back(columns1.data);
    Bytes columns2(225, 10);
    // The second record holds only column 3, with width 150 and item 30. Unused slots 1 and 2 get
    // 1000 in their column field instead of zero, and no font.
    columns2.u8(1, 1).i16(2, 3).i16(4, 1000).i16(6, 1000).i16(8, 150).i16(20, 30);
    ColumnFont(columns2, 0);
    expected.push_back(columns2.data);
    // Caption record, sub kind 2 at offset 1: column index 1 and its text.
    expected.push_back(Bytes(225, 10).u8(1, 2).i16(2, 1).raw(4, "\x93\x45\x97\x76").data);
    // The header grid.
    expected.push_back(gridHead(4, 300, 100, 1, 1));
    Bytes headColumns(225, 10);
    // The header grid's only column is a caption column, so its print number is -1; its unused
    // slots again hold 1000.
    headColumns.u8(1, 1).i16(2, 0).i16(4, 1000).i16(6, 1000).i16(8, 300).i16(20, -1);
    ColumnFont(headColumns, 0);
    expected.push_back(headColumns.data);
    expected.push_back(Bytes(225, 10).u8(1, 2).i16(2, 0).raw(4, "\x95\x69\x96\xbc").data);

    // The picture: 216 bytes, then 1 byte and 215 zero bytes.
    const QByteArray picture = Picture217();
    // Each picture record repeats image number 12 and the total length 217. The data starts at
    // offset 7: 7 + 216 = 223 fits within 225, so the second record carries the one byte left
    // over.
    expected.push_back(Bytes(225, 16).i16(1, 12).i32(3, 217).data.replace(7, 216, picture.left(216)));
    expected.push_back(Bytes(225, 16).i16(1, 12).i32(3, 217).data.replace(7, 1, picture.mid(216)));

    const LayoutFile file = Write(800);
    // The count is checked first so the indexed loop below cannot run past either list.
    ASSERT_EQ(file.records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(file.records[i].Bytes().toHex(' '), expected[i].toHex(' ')) << "record " << i;
}

// Each older version drops print items, captions and pictures it cannot hold; version 100 also
// shrinks records to 207 bytes.
TEST_F(LayoutWriter, OlderFormatsByVersion) {
    AddSampleObjects();
    // Adds items 113, 293, 300 and 320 on layout 1 beside item 27, so the version cut-offs show in
    // which numbers survive.
    for (int n : {113, 293, 300, 320}) {
        auto* item = Add<TNMLabelEx>(qPrintable(QStringLiteral("KPrt1%1").arg(n)), 1);
        item->Size.SetWidth(10);
    }
    // Twelve characters, so that version 100's ten-character field visibly cuts the value.
    page.repStr = "ABCDEFGHIJKL";
    // Collects item numbers from slots in use (band not 0) whose Wrap value is below 2. The
    // expected lists hold only items placed by name, none of the grid's columns 1, 29 and 30.
    const auto items = [](const LayoutFile& f) {
        QList<int> numbers;
        for (const LayoutRecord& r : f.records)
            for (int i = 0; r.Kind() == layout::kItems && i < 3; ++i)
                if (r.Int(layout::items::Band, i) != 0 && r.Int(layout::items::Wrap, i) < 2)
                    numbers << int(r.Int(layout::items::ItemNo, i));
        return numbers;
    };
    // Counts records of a kind, optionally of one sub kind as well; a negative subKind means any,
    // and each comparison adds 0 or 1.
    const auto count = [](const LayoutFile& f, int kind, int subKind = -1) {
        int n = 0;
        for (const LayoutRecord& r : f.records)
            n += r.Kind() == kind && (subKind < 0 || r.Int(layout::meisai::SubKindField) == subKind);
        return n;
    };
    struct Case {
        int version, recordSize;
        QList<int> items;
        int captions, pictures;
    };
    // Versions 600 and 500 keep all five items. Version 400 drops 320, and 200 also drops 300.
    // Version 100, with 207-byte records, keeps 27, 300 and 320 but drops 113 and 293, and writes
    // no captions and no picture records.
    const Case cases[] = {{600, 225, {27, 113, 293, 300, 320}, 2, 2}, {500, 225, {27, 113, 293, 300, 320}, 2, 2},
                          {400, 225, {27, 113, 293, 300}, 2, 2},     {200, 225, {27, 113, 293}, 2, 2},
                          {100, 207, {27, 300, 320}, 0, 0}};
    for (const Case& c : cases) {
        const LayoutFile file = Write(c.version, c.recordSize);
        EXPECT_EQ(file.records[0].Int(layout::header::Version), c.version);
        EXPECT_EQ(items(file), c.items) << c.version;
        EXPECT_EQ(count(file, layout::kMeisaiGrid, layout::meisai::kCaption), c.captions) << c.version;
        EXPECT_EQ(count(file, layout::kPictureData), c.pictures) << c.version;
        // Every record, header included, must have the requested size.
        for (const LayoutRecord& r : file.records) ASSERT_EQ(r.Size(), c.recordSize);
    }
    // Version 100: three inline columns in the head, the fourth in a column
    // record; derived labels carry no mark; the repeat mark keeps 10 bytes.
    const LayoutFile old = Write(100, 207);
    // Takes the first grid record of sub kind 0, the head; ASSERT_NE stops the test before
    // dereferencing if there is none.
    const LayoutRecord* head = nullptr;
    for (const LayoutRecord& r : old.records)
        if (r.Kind() == layout::kMeisaiGrid && r.Int(layout::meisai::SubKindField) == 0) { head = &r; break; }
    ASSERT_NE(head, nullptr);
    // Version 100 keeps the first three columns in the head's own column fields: column 2's index
    // is 2, column 1's width is 300 and column 2's item is 29.
    EXPECT_EQ(head->Int(layout::hiroi::ColumnNo, 2), 2);
    EXPECT_EQ(head->Int(layout::hiroi::ColWidth, 1), 300);
    EXPECT_EQ(head->Int(layout::hiroi::PrintNo, 2), 29);
    // Only column 3 needs a separate columns record.
    EXPECT_EQ(count(old, layout::kMeisaiGrid, layout::meisai::kColumns), 1);
    for (const LayoutRecord& r : old.records)
        if (r.Kind() == layout::kLabel) {
            EXPECT_EQ(r.Int(layout::label::Derived), 0);
        }
    // The repeat mark is read from the record after the header and keeps the first ten of its
    // twelve characters.
    EXPECT_EQ(old.records[1].Text(layout::texts::ShortRepeatMark), "ABCDEFGHIJ");
}

// Inner rules are stored at 96 pixels per inch whatever the screen's
// resolution, rounded half away from zero; a ruled grid on the detail band
// takes its layout's rows.
TEST_F(LayoutWriter, RulesAtNinetySixPixelsPerInchAndDetailRows) {
    // A three-column ruled grid on the detail band with its two inner rules at 50 and 125 screen
    // pixels, measured at 120 pixels per inch.
    auto* lines = Add<TNMLineGridEx>("GPrt11", 2);
    lines->SetColCount(3);
    lines->SetColLines(0, 50), lines->SetColLines(1, 125);
    options.pixelsPerInch = 120;
    const LayoutFile file = Write(800);
    const LayoutRecord* grid = nullptr;
    for (const LayoutRecord& r : file.records)
        if (r.Kind() == layout::kLineGrids) grid = &r;
    // The loop keeps the last line-grid record; there is only one grid here.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Int(layout::linegrids::Rule(0), 0), 40);   // 50 x 96 / 120
    EXPECT_EQ(grid->Int(layout::linegrids::Rule(0), 1), 100);  // 125 x 96 / 120
    EXPECT_EQ(grid->Int(layout::linegrids::Rule(0), 2), 0);
    // 27 rows of the 80 detail row, as for the detail grid in Rp8ByteForByte, whatever the grid's
    // own height.
    EXPECT_EQ(grid->Int(layout::linegrids::RowCount, 0), 27);
    EXPECT_EQ(grid->Int(layout::linegrids::Height, 0), 27 * 80);
    EXPECT_EQ(grid->Int(layout::linegrids::Band, 1), 0);  // the empty slot
}

// The picture item 293, in a detail grid column and placed by itself, gets
// picture places after the derived print items; a version-100 layout has none.
TEST_F(LayoutWriter, PicturePlacesOfItem293) {
    // Column 1 of this grid prints item 293, so the writer derives a picture place for it in the
    // column's cell.
    auto* grid = Add<TNMMeisaiGridEx>("MPrt11", 2);
    grid->SetColCount(2);
    grid->SetColWidth(0, 20), grid->SetColWidth(1, 30);
    grid->SetPrintNo(0, 1), grid->SetPrintNo(1, 293);
    // The same item 293 is also placed by itself on band 3, with its own geometry.
    auto* item = Add<TNMLabelEx>("KPrt1293", 3);
    item->Size.SetLeft(40), item->Size.SetTop(5), item->Size.SetWidth(200), item->Size.SetHeight(150);
    // Describes each used images slot as picture name, then left, top, width and height; the inner
    // loop stops at the first slot with band 0.
    const auto places = [](const LayoutFile& f) {
        QStringList out;
        for (const LayoutRecord& r : f.records)
            for (int i = 0; r.Kind() == layout::kImages && i < 4 && r.Int(layout::images::Band, i) != 0; ++i)
                out << QStringLiteral("%1@%2,%3,%4,%5")
                           .arg(r.Text(layout::images::Picture, i))
                           .arg(r.Int(layout::images::Left, i))
                           .arg(r.Int(layout::images::Top, i))
                           .arg(r.Int(layout::images::Width, i))
                           .arg(r.Int(layout::images::Height, i));
        return out;
    };
    // Column 1 after 20 mm and the margin of 5, row 80 less margins 5 and 5.
    EXPECT_EQ(places(Write(800)), (QStringList{"KPr21293@205,5,285,70", "KPr31293@40,5,200,150"}));
    EXPECT_TRUE(places(Write(100, 207)).isEmpty());
}

// An image number beyond 16 bits takes the smallest number no other image
// uses; its reference and its picture records agree.
TEST_F(LayoutWriter, ImageNumberBeyondSixteenBits) {
    // An image whose number fits, 11, and one whose number does not fit 16 bits.
    auto* small = Add<TNMImageEx>("IPrt11", 1);
    auto* large = Add<TNMImageEx>("IPrt710000", 1);
    for (TNMImageEx* image : {small, large}) ASSERT_TRUE(image->LoadPicture(Picture217()));
    const LayoutFile file = Write(800);
    QStringList references;
    QList<int> pictureNumbers;
    // A picture spans two data records here, 217 bytes each, so a number is added only the first
    // time it appears.
    for (const LayoutRecord& r : file.records) {
        for (int i = 0; r.Kind() == layout::kImages && i < 4 && r.Int(layout::images::Band, i) != 0; ++i)
            references << r.Text(layout::images::Picture, i);
        if (r.Kind() == layout::kPictureData && !pictureNumbers.contains(int(r.Int(layout::picture::Number))))
            pictureNumbers << int(r.Int(layout::picture::Number));
    }
    // The large image takes 1, the smallest number not used by the image numbered 11. Its
    // reference "0001" and its picture records agree on it.
    EXPECT_EQ(references, (QStringList{"0011", "0001"}));
    EXPECT_EQ(pictureNumbers, (QList<int>{11, 1}));
}

}  // namespace
}  // namespace nm::test
