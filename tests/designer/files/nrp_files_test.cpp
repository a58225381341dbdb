// The designer's old ".nrp" layouts: the writer held to records built by
// hand from the format's tables, what it spreads and leaves out, the
// reader's names, options, stacking, rules and pictures, damaged files
// refused before anything changes, the print engine reading what the
// designer wrote, and Save As with its question.
#include "designer/designer_world.h"
#include "designer/files/nrp_layout.h"
#include "designer/record_bytes.h"
#include "designer/sample_layout.h"
#include "designer/surface/object_geometry.h"
#include "layoutfile/layout_reader.h"
#include "layoutfile/nrp_fields.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace nm::test {
namespace {

using namespace nm::designer;

// Every record of an ".nrp" file is 193 bytes.
constexpr int kSize = 193;

class NrpFiles : public ::testing::Test {
protected:
    // The fixture makes the scratch "layouts" folder first, since every write and save below goes
    // into it.
    NrpFiles() { QDir().mkpath(world.scratch.file("layouts")); }
    QString Path(const QString& name) const { return world.scratch.file("layouts/" + name); }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        // Returns an empty array when the file cannot be opened, so a missing file fails the
        // comparison rather than the test harness.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Write(const QString& name, const QByteArray& bytes) const { world.scratch.write("layouts/" + name, bytes); }
    // Replaces the save dialog so Save As receives the given path without user input.
    void AnswerSave(TForm1& window, const QString& save) {
        window.ChooseSaveFile = [save](QWidget*, const QString&, const QString&) { return save; };
    }

    DesignerWorld world;
    // Records every message box shown, with its text, buttons and beeps, and supplies the answers
    // tests queue up.
    MessageRecorder boxes;
};

// Record by record, naming the first byte that differs.
void ExpectSameRecords(const QByteArray& actual, const QByteArray& expected) {
    ASSERT_EQ(actual.size(), expected.size())
        << "records: " << actual.size() / kSize << " for " << expected.size() / kSize;
    for (int at = 0; at < expected.size(); ++at)
        if (actual[at] != expected[at]) {
            ADD_FAILURE() << "record " << at / kSize << " (kind " << int(expected[at - at % kSize]) << ") byte "
                          << at % kSize << ": " << int(uint8_t(actual[at])) << " for " << int(uint8_t(expected[at]));
            return;
        }
}

QPen Pen(int width, Qt::PenStyle style) { return QPen(Qt::red, width, style); }

TEST_F(NrpFiles, WriterMatchesRecordsBuiltFromTheTables) {
    TForm1 window;
    TDesignPage& p = window.Page;
    // Layout 1 gives no row count and sets the last field; layout 2 fixes 30 rows of 8 mm. The
    // header stores them at offsets 32 and 34.
    p.KouGrd1[0] = KouRow{"1. かがみ（１ページ目）", "40", "10", "8", "12", "", "1"};
    p.KouGrd1[1] = KouRow{"2. 明細（２ページ目）", "20", "12.5", "8", "10", "30", ""};
    // Texts 0, 3 and 6 become the records of kinds 1, 2 and 3 that follow the header.
    p.documentTexts[0] = "御見積書";
    p.documentTexts[3] = "御請求書";
    p.documentTexts[6] = "納品書";
    p.jiyoM1 = "次葉へ";
    p.ruiKuLastPage = true;
    SetPageLayout(p);
    // Bands are laid out before objects are added to them.
    window.LayOutBands();
    // The default font size 11 lands in the header at 173.
    SetDefaultFont(*window.Surface(), {"ＭＳ 明朝", 11});

    // Column header objects of layouts 1 and 2; layout 2 has no page header
    // object of its own, so its page header is layout 1's.
    auto* circle = AddObject<TNMShapeEx>(window, "SPrt11", 4);
    circle->Size.SetLeft(100), circle->Size.SetTop(50), circle->Size.SetWidth(300), circle->Size.SetHeight(40);
    circle->SetShape(nmsCircle);
    // Colours are stored with red in the low byte: QColor(1, 2, 3) becomes 0x030201 and the pen's
    // (200, 100, 50) becomes 0x3264C8.
    circle->SetBrush(QBrush(QColor(1, 2, 3), Qt::CrossPattern));
    circle->SetPen(QPen(QColor(200, 100, 50), 3, Qt::DashLine));
    // The layout 2 box at top 0 is written at 40 mm, the page header height of layout 1.
    auto* box = AddObject<TNMShapeEx>(window, "SPrt22", 4);
    box->Size.SetLeft(0), box->Size.SetTop(0), box->Size.SetWidth(200), box->Size.SetHeight(20);
    box->SetShape(nmsRectangle);
    box->SetBrush(QBrush(Qt::white, Qt::SolidPattern));
    box->SetPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Band 1, at 0.5 and 0.6 mm, 70 by 8 mm. The format stores millimetres as floats where the
    // newer one stores 0.1 mm integers.
    auto* label = AddObject<TNMLabelEx>(window, "LPrt11", 1);
    label->Size.SetLeft(5), label->Size.SetTop(6), label->Size.SetWidth(700), label->Size.SetHeight(80);
    label->SetCaption("御見積書");
    label->SetFont({"ＭＳ ゴシック", 14, fsBold, QColor(0, 0, 255)});
    label->SetAlignment(taRightJustify);
    // Two rows and three columns, with inner rules at 40 and 90. The record stores these rules
    // unchanged as 16-bit values at 87 and 89.
    auto* grid = AddObject<TNMLineGridEx>(window, "GPrt11", 3);
    grid->Size.SetLeft(0), grid->Size.SetTop(20), grid->Size.SetWidth(600), grid->Size.SetHeight(100);
    grid->SetColCount(3);
    grid->SetRowCount(2);
    grid->SetColLines(0, 40), grid->SetColLines(1, 90);
    grid->SetBrush(QBrush(Qt::black, Qt::SolidPattern));
    grid->SetLeftPen(Pen(1, Qt::SolidLine)), grid->SetTopPen(Pen(2, Qt::DotLine));
    grid->SetRightPen(Pen(1, Qt::SolidLine)), grid->SetBottomPen(Pen(3, Qt::SolidLine));
    grid->SetHorPen(Pen(1, Qt::DashLine)), grid->SetVerPen(Pen(1, Qt::SolidLine));

    ASSERT_TRUE(window.SaveNrpFile(Path("golden.nrp")));
    // A successful save must show no message; the joined texts explain any failure.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('|').toStdString();

    // Rows of layout 1 computed: (2970 - 100 - 100 - 400 - 100 - 120) / 80.
    Bytes header(kSize, 0);
    header.i16(1, 1).f32(11, 10).f32(15, 10).i16(19, 1).i16(21, 1);
    header.u8(27, 1).u8(29, 1).u8(30, 1).u8(31, 1);
    header.i16(32, 26).i16(34, 30).f32(36, 8).f32(40, 50).f32(44, 52.5f);
    header.text(48, "次葉へ").u8(138, '1').i16(139, 202).text(141, "ＭＳ 明朝").i32(173, 11);
    header.u8(177, '1').text(178, "内訳明細書").i16(190, 120);
    // One shapes record holds both shapes: slot 0 is the circle and slot 1 the box, with each
    // field's two slots side by side.
    Bytes shapes(kSize, 4);
    shapes.u8(1, 1).u8(7, 1).f32(13, 10).f32(37, 45).f32(61, 30).f32(85, 4);
    shapes.i32(109, 0x030201).u8(133, 6).i32(139, 0x3264C8).u8(163, 1).u8(169, 3).u8(175, 1).i16(181, 0);
    shapes.u8(2, 1).u8(8, 2).f32(17, 0).f32(41, 40).f32(65, 20).f32(89, 2);
    shapes.i32(113, 0xFFFFFF).u8(134, 0).i32(143, 0).u8(164, 0).u8(170, 1).u8(176, 0).i16(183, 1);
    Bytes fixed(kSize, 6);
    fixed.u8(1, 1).u8(2, 1).f32(3, 0.5f).f32(7, 0.6f).f32(11, 70).f32(15, 8).text(19, "御見積書");
    fixed.u8(147, 1).text(148, "ＭＳ ゴシック").i32(180, 14).u8(184, fsBold);
    Bytes ruled(kSize, 8);
    ruled.u8(1, 3).u8(3, 1).f32(5, 0).f32(13, 2).f32(21, 60).f32(29, 10);
    ruled.u8(55, 1).u8(59, 2).u8(61, 2).u8(63, 1).u8(67, 3).u8(71, 1).u8(73, 1).u8(75, 1);
    ruled.u8(79, 3).u8(81, 2).i16(87, 40).i16(89, 90);
    // Records follow in a fixed order: header, text kinds 1 to 3, kind 9, then one record per
    // object kind in use (shapes, label, ruled grid).
    const QByteArray expected = header.data + Bytes(kSize, 1).text(1, "御見積書").data +
                                Bytes(kSize, 2).text(1, "御請求書").data + Bytes(kSize, 3).text(1, "納品書").data +
                                Bytes(kSize, 9).u8(1, 1).data + shapes.data + fixed.data + ruled.data;
    ExpectSameRecords(Read("golden.nrp"), expected);
}

// The written objects, slot by slot: kind letter, band, layout, print item
// or caption, millimetres, z-order and, for ruled grids, counts and rules.
QStringList WrittenObjects(const LayoutFile& file) {
    // Formats the objects as comparable strings, one per used slot, stopping in each record at the
    // first slot whose band is 0.
    QStringList out;
    // Millimetre fields are floats, so they are printed to one decimal to compare without float
    // noise.
    const auto mm = [](const LayoutRecord& r, const RecordField& f, int slot) {
        return QString::number(r.Real(f, slot), 'f', 1);
    };
    const auto at = [&](const LayoutRecord& r, const PlacedFields& f, int slot) {
        return QStringLiteral("b%1 l%2 %3,%4,%5,%6 z%7")
            .arg(r.Int(f.band, slot)).arg(r.Int(f.layout, slot))
            .arg(mm(r, f.left, slot), mm(r, f.top, slot), mm(r, f.width, slot), mm(r, f.height, slot))
            .arg(r.Int(f.zOrder, slot));
    };
    for (const LayoutRecord& r : file.records) {
        switch (r.Kind()) {
        case 4:
            for (int i = 0; i < nrp::shapes::kSlots && r.Int(nrp::shapes::Band, i); ++i)
                out << "S " + at(r, nrp::shapes::kFields.at, i);
            break;
        case 6: out << "L " + r.Text(nrp::label::Caption) + " " + at(r, nrp::label::kFields.at, 0); break;
        case 7:
            for (int i = 0; i < nrp::items::kSlots && r.Int(nrp::items::Band, i); ++i)
                out << QStringLiteral("K #%1 ").arg(r.Int(nrp::items::ItemNo, i)) + at(r, nrp::items::kFields.at, i);
            break;
        case 8:
            for (int i = 0; i < nrp::linegrids::kSlots && r.Int(nrp::linegrids::Band, i); ++i) {
                using namespace nrp::linegrids;
                QStringList rules;
                for (int c = 0; c + 1 < r.Int(ColCount, i); ++c) rules << QString::number(r.Int(Rule(i), c));
                // Ruled grids keep their placement fields in the line-grid namespace, so a field
                // set is built for the shared formatter. The rules list has one entry fewer than
                // the column count.
                out << "G " + at(r, {Band, Layout, Left, Top, Width, Height, ZOrder}, i) +
                           QStringLiteral(" c%1 r%2 [%3]")
                               .arg(r.Int(ColCount, i))
                               .arg(r.Int(RowCount, i))
                               .arg(rules.join(','));
            }
            break;
        default: break;
        }
    }
    return out;
}

// A detail grid on layout 1's page header: 100 x 100 mm at (10, 5) mm,
// cell margins 0.4, 0.3, 0.2, 0.1 mm, one row of 10 mm.
TNMMeisaiGridEx* AddDetailGrid(TForm1& window, const QString& name, int band) {
    // 577 by 100 in 0.1 mm at (100, 50). Cell margins 4, 3, 2, 1 are tenths of a millimetre, 0.4
    // to 0.1 mm.
    auto* g = AddObject<TNMMeisaiGridEx>(window, name, band);
    g->Size.SetLeft(100), g->Size.SetTop(50), g->Size.SetWidth(577), g->Size.SetHeight(100);
    g->SetRowCount(1);
    g->OffRect = {4, 3, 2, 1};
    return g;
}

TEST_F(NrpFiles, WriterSpreadsDetailGridsAndLeavesOutWhatTheFormatLacks) {
    struct Case {
        const char* what;
        std::function<void(TForm1&)> build;
        QStringList written;
    };
    // Each case builds objects in a fresh window and lists what the writer emits, with millimetres
    // measured from the page and all objects on layout 1 unless a case says otherwise.
    const Case cases[] = {
        {"column header object below a 40 mm page header",
         [](TForm1& w) {
             // Top 5 mm in the column header plus the 40 mm page header gives 45.0.
             auto* s = AddObject<TNMShapeEx>(w, "SPrt11", 4);
             s->Size.SetTop(50), s->Size.SetWidth(300), s->Size.SetHeight(40);
         },
         {"S b1 l1 0.0,45.0,30.0,4.0 z0"}},
        {"four-column detail grid: two items, one caption, one blank",
         [](TForm1& w) {
             // Column starts are 10, 20, 35.5 and 55.5 mm. Item 27 spans 10 + 0.4 to 20 - 0.2,
             // width 9.4, at top 5 + 0.3. The centred item 28 lies at (10 - 3.2) / 2 + 5 = 8.4 and
             // spans its whole 20 mm cell.
             auto* g = AddDetailGrid(w, "MPrt11", 1);
             g->SetColCount(4);
             const double widths[] = {10, 15.5, 20, 12.3};
             const int items[] = {27, -1, 28, -1};
             for (int c = 0; c < 4; ++c) g->SetColWidth(c, widths[c]), g->SetPrintNo(c, int16_t(items[c]));
             g->SetColStrings(1, "摘要");
             g->SetColAlign(2, taCenter), g->SetColLayout(2, tlCenter);
         },
         // Items inside the margins, the centred one across its cell, at a
         // font height of 12 pixels (3.2 mm); rules at 10, 25.5 and 45.5 mm
         // are 37.8, 96.4 and 172.0 pixels.
         {"K #27 b1 l1 10.4,5.3,9.4,3.2 z0", "K #28 b1 l1 35.5,8.4,20.0,3.2 z0",
          "L 摘要 b1 l1 20.4,5.3,14.9,3.2 z1", "G b1 l1 10.0,5.0,57.7,10.0 z0 c4 r1 [38,96,172]"}},
        {"detail grid on the column header", 
         [](TForm1& w) {
             // The same placement 40 mm lower, so the item's top becomes 45 + 0.3 = 45.3.
             auto* g = AddDetailGrid(w, "MPrt11", 4);
             g->SetColCount(1), g->SetColWidth(0, 10), g->SetPrintNo(0, 27);
         },
         {"K #27 b1 l1 10.4,45.3,9.4,3.2 z0", "G b1 l1 10.0,45.0,57.7,10.0 z0 c1 r1 []"}},
        {"objects of layout 3",
         [](TForm1& w) {
             // Nothing of layout 3 is written, since the format stores only layouts 1 and 2.
             w.Page.KouGrd1[2] = KouRow{"別紙", "30", "10", "8", "10", "4", ""};
             AddObject<TNMShapeEx>(w, "SPrt31", 1);
             AddObject<TNMLabelEx>(w, "KPrt327", 1);
         },
         {}},
        {"print items above 169",
         [](TForm1& w) {
             // Item 169 is written, with a zero size because none was set; item 170 is left out.
             AddObject<TNMLabelEx>(w, "KPrt1169", 1);
             AddObject<TNMLabelEx>(w, "KPrt1170", 1);
         },
         {"K #169 b1 l1 0.0,0.0,0.0,0.0 z0"}},
        {"grid columns above 169",
         [](TForm1& w) {
             // The column with item 170 is dropped, but the grid keeps both columns and its rule;
             // item 169 sits in column 1 at 20 + 0.4.
             auto* g = AddDetailGrid(w, "MPrt11", 1);
             g->SetColCount(2);
             g->SetColWidth(0, 10), g->SetColWidth(1, 10);
             g->SetPrintNo(0, 170), g->SetPrintNo(1, 169);
         },
         {"K #169 b1 l1 20.4,5.3,9.4,3.2 z0", "G b1 l1 10.0,5.0,57.7,10.0 z0 c2 r1 [38]"}},
        {"take-off grid", [](TForm1& w) { AddObject<TNMHiroiGrid>(w, "HPrt11", 1); }, {}},
        {"ruled grid on the detail band: the layout's rows of its row height",
         [](TForm1& w) {
             // On the detail band the height of 30 gives way to layout 1's 5 rows of 8 mm, that is
             // 40 mm.
             auto* g = AddObject<TNMLineGridEx>(w, "GPrt11", 2);
             g->SetColCount(1);
             g->Size.SetWidth(500), g->Size.SetHeight(30);
         },
         {"G b2 l1 0.0,0.0,50.0,40.0 z0 c1 r5 []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1 window;
        // Every case gets layout 1 with 5 rows, so the detail band case has a fixed row count.
        window.Page.KouGrd1[0] = KouRow{"1", "40", "10", "8", "10", "5", ""};
        c.build(window);
        LayoutWriteOptions options;
        // Every font measures 12 pixels, which the comments above take as 3.2 mm.
        options.charHeight = [](const LayoutFont&) { return 12; };
        const LayoutFile file = BuildNrpFile(*window.Surface(), window.Page, {}, options);
        EXPECT_EQ(WrittenObjects(file), c.written);
    }
}

// Header: version, report kind, A4, margins 15.4 and 10 mm, rows 20 and
// 30 of 7 mm, page heads of 45 and 30 mm, footer 15 mm.
Bytes NrpHeader(int version, char kind = '1') {
    // The version goes at 139 and the report kind character at 138; font size 12 goes at 173.
    Bytes h(kSize, 0);
    h.i16(1, 1).f32(11, 15.4f).f32(15, 10).i16(19, 2).i16(21, 3).i16(23, 1).u8(27, 2);
    h.i16(32, 20).i16(34, 30).f32(36, 7).f32(40, 45).f32(44, 30).text(48, "次葉");
    h.u8(138, kind).i16(139, version).text(141, "ＭＳ ゴシック").i32(173, 12);
    h.u8(177, '2').text(178, "内訳").i16(190, 150);
    return h;
}
// Print items in slots 0 to 2, each with its font and the number options on.
Bytes ItemsRecord(std::initializer_list<int> numbers) {
    // Up to three item numbers, one byte each at 55 + slot, on band 1 and layout 1, 20 by 5 mm,
    // each with its font name, size 10 and two option bytes.
    Bytes r(kSize, 7);
    int slot = 0;
    for (int n : numbers) {
        r.u8(1 + slot, 1).u8(4 + slot, 1).u8(55 + slot, n).f32(31 + 4 * slot, 20).f32(43 + 4 * slot, 5);
        r.text(61 + 32 * slot, "ＭＳ 明朝").i32(157 + 4 * slot, 10).u8(181 + slot, 1).u8(184 + slot, 1);
        ++slot;
    }
    return r;
}
Bytes LabelRecord(const char* caption, int z = 0) {
    Bytes r(kSize, 6);
    // A single-slot label on band 1 and layout 1, 30 by 5 mm, with font size 10 and its z-order at
    // 185.
    r.u8(1, 1).u8(2, 1).f32(11, 30).f32(15, 5).text(19, caption).text(148, "ＭＳ 明朝").i32(180, 10).i16(185, z);
    return r;
}

TEST_F(NrpFiles, ReaderFillsThePageFromTheHeader) {
    // Version 200 stores no footer height; 202 does.
    for (const int version : {200, 202}) {
        SCOPED_TRACE(version);
        Write("head.nrp", NrpHeader(version, '7').data + Bytes(kSize, 1).text(1, "見積").data +
                              Bytes(kSize, 9).u8(1, 1).data);
        TForm1 window;
        // Layout 3 is set before loading so the test shows that reading clears it.
        window.Page.KouGrd1[2] = KouRow{"別紙", "30", "10", "8", "10", "4", ""};
        ASSERT_TRUE(window.LoadNrpFile(Path("head.nrp")));
        const TDesignPage& p = window.Page;
        // The stored 15.4 mm margin comes back as "15".
        EXPECT_EQ(p.margins[0], "15");
        EXPECT_EQ(p.margins[1], "10");
        EXPECT_EQ(p.pgSta, "2");
        EXPECT_EQ(p.pgInt, "3");
        EXPECT_EQ(p.pageNumberStyle, 1);
        EXPECT_EQ(p.rSyou0, 2);
        EXPECT_EQ(p.KouGrd1[0][kKouHead], "45");
        EXPECT_EQ(p.KouGrd1[1][kKouHead], "30");
        EXPECT_EQ(p.KouGrd1[1][kKouDetail], "7");
        EXPECT_EQ(p.KouGrd1[1][kKouRows], "30");
        // The stored row count replaces automatic rows, so the auto field is empty.
        EXPECT_EQ(p.KouGrd1[0][kKouAuto], "");
        // The footer height is stored from version 201 on.
        EXPECT_EQ(p.KouGrd1[0][kKouFoot], version > 200 ? "15" : "10");
        EXPECT_FALSE(p.columnHeader);
        EXPECT_FALSE(p.LayoutUsed(3));
        EXPECT_EQ(p.jiyoM1, "次葉");
        EXPECT_EQ(p.titleMode, 1);
        EXPECT_EQ(p.title2, "内訳");
        EXPECT_EQ(p.documentTexts[0], "見積");
        EXPECT_TRUE(p.ruiKuLastPage);
        // A take-off kind opens as an estimate: no refusal, no take-off tool.
        EXPECT_EQ(window.RepKind, kEstimate);
        EXPECT_FALSE(window.Action("SpObj7")->isEnabled());
        EXPECT_TRUE(boxes.shown.empty());
        // The header's font size becomes the surface's default font.
        EXPECT_EQ(DefaultFontOf(*window.Surface()).size, 12);
        EXPECT_EQ(window.windowTitle(), "レポートエディタ：head.nrp");
    }
}

TEST_F(NrpFiles, ReaderNamesByRunningCountersAndTakesOldDefaults) {
    // A shape on band 1, 10 by 10 mm, with an out-of-range pen width.
    Bytes shape(kSize, 4);
    shape.u8(1, 1).u8(7, 1).f32(61, 10).f32(85, 10).u8(169, 9);  // pen width 9 reads as 0
    Bytes image(kSize, 5);
    image.u8(1, 1).u8(4, 2).f32(31, 10).f32(43, 10);
    Bytes grid(kSize, 8);
    // A ruled grid on band 3 of layout 2, with two columns and one rule at 96, and a top pen style
    // of 9.
    grid.u8(1, 3).u8(3, 2).f32(21, 50).f32(29, 10).u8(79, 2).u8(81, 1).i16(87, 96).u8(61, 9);
    const QByteArray body = shape.data + image.data + LabelRecord("一").data + LabelRecord("二").data +
                            ItemsRecord({14, 15, 14}).data + grid.data;
    // Before version 200 the number options are the catalogue's: item 15
    // shows no separators; from 200 on the record's.
    for (const int version : {199, 200}) {
        SCOPED_TRACE(version);
        Write("names.nrp", NrpHeader(version).data + body);
        TForm1 window;
        // OpenLayout is the full open path, so naming and defaults are those the user gets.
        ASSERT_TRUE(window.OpenLayout(Path("names.nrp")));
        const ObjectIndex& objects = window.Surface()->Objects();
        QStringList names;
        for (QWidget* w : objects.ObjectsInCreationOrder()) names << w->objectName();
        // The second item 14 is skipped and not counted.
        EXPECT_EQ(names, (QStringList{"SPrt10", "IPrt20", "LPrt11", "LPrt12", "KPrt114", "KPrt115", "GPrt26"}));
        auto* item = dynamic_cast<TNMLabelEx*>(objects.Find("KPrt115"));
        ASSERT_NE(item, nullptr);
        // Version 199 ignores the record's option byte for item 15; 200 uses it.
        EXPECT_EQ(item->ShowKanma(), version >= 200);
        EXPECT_EQ(item->RectColor(), QColor(Qt::red));
        // The stored 20 mm comes back as 200 in 0.1 mm units.
        EXPECT_EQ(item->Size.Width(), 200);
        EXPECT_EQ(dynamic_cast<TNMShapeEx*>(objects.Find("SPrt10"))->Pen().width(), 0);
        auto* lines = dynamic_cast<TNMLineGridEx*>(objects.Find("GPrt26"));
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->TopPen().style(), Qt::SolidLine);  // style 9 draws solid
        // The grid's stored band 3 decides its parent widget.
        EXPECT_EQ(window.Surface()->Band(3), lines->parentWidget());
    }
}

TEST_F(NrpFiles, StackingComesBackAboveVersion100AndRulesAsTheEngineReadsThem) {
    // Two labels on one band, the first in front.
    const QByteArray labels = LabelRecord("前", 1).data + LabelRecord("後", 0).data;
    struct Case {
        int version;
        QString front;
    };
    // Version 100 ignores the stored z-order, so the label created last, LPrt12, ends up in front;
    // 101 brings the first back to the front.
    for (const Case& c : {Case{100, "LPrt12"}, Case{101, "LPrt11"}}) {
        SCOPED_TRACE(c.version);
        Write("stack.nrp", NrpHeader(c.version).data + labels);
        TForm1 window;
        ASSERT_TRUE(window.OpenLayout(Path("stack.nrp")));
        QString front;
        // Scans band 1's children in order and keeps the last layout object; the widget raised
        // last comes last in this list.
        for (QObject* o : window.Surface()->Band(1)->children())
            if (IsLayoutObjectName(o->objectName())) front = o->objectName();
        EXPECT_EQ(front, c.front);
    }

    // A rule at 96 stored pixels on a screen of 120 pixels per inch: from
    // version 202 stored at 96 per inch, before it at the screen's own.
    struct Rules {
        int version, colLines;
    };
    // At version 201 the stored 96 is taken as screen pixels and kept. At 202 it is scaled from 96
    // per inch to the screen's 120, giving 96 x 120 / 96 = 120.
    for (const Rules& c : {Rules{201, 96}, Rules{202, 120}}) {
        SCOPED_TRACE(c.version);
        Bytes grid(kSize, 8);
        grid.u8(1, 1).u8(3, 1).u8(79, 2).u8(81, 1).i16(87, 96);
        LayoutFile file;
        // Parses the records and reads objects directly, bypassing the window, so the screen
        // resolution can be set in the request.
        ASSERT_TRUE(ParseLayoutRecords(NrpHeader(c.version).data + grid.data, kSize, &file, nullptr));
        LoadRequest request;
        request.pixelsPerInch = 120;
        LoadedLayout loaded;
        ASSERT_TRUE(ReadNrpObjects(file, request, {}, {}, &loaded, nullptr));
        ASSERT_EQ(loaded.objects.size(), 1u);
        EXPECT_EQ(dynamic_cast<TNMLineGridEx*>(loaded.objects[0].object.get())->ColLines(0), c.colLines);
    }
}

// A picture is the ".bmp" of its stored name in the layout's folder,
// found without regard to case and never outside it; a missing one stays
// empty without a message.
TEST_F(NrpFiles, PicturesAreBareNamesBesideTheLayout) {
    // The stored name "logo" differs in case from the file name, and the second name points
    // outside the layout's folder.
    Write("Logo.BMP", SamplePicture());
    QDir().mkpath(world.scratch.file("outside"));
    world.scratch.write("outside/secret.bmp", SamplePicture());
    Bytes images(kSize, 5);
    const char* names[] = {"logo", "../outside/secret", "none"};
    for (int i = 0; i < 3; ++i)
        images.u8(1 + i, 1).u8(4 + i, 1).f32(31 + 4 * i, 10).f32(43 + 4 * i, 10).text(55 + 32 * i, names[i]);
    Write("pictures.nrp", NrpHeader(202).data + images.data);
    TForm1 window;
    ASSERT_TRUE(window.OpenLayout(Path("pictures.nrp")));
    const auto image = [&](const char* name) { return dynamic_cast<TNMImageEx*>(window.Surface()->Objects().Find(name)); };
    // Only the case-insensitive match loads; the path outside and the missing name leave empty
    // pictures.
    EXPECT_EQ(image("IPrt10")->Picture().pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image("IPrt10")->FileName, Path("Logo.BMP"));
    EXPECT_TRUE(image("IPrt11")->Picture().isNull());
    EXPECT_TRUE(image("IPrt12")->Picture().isNull());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('|').toStdString();
    // Saved again, the picture keeps its name.
    ASSERT_TRUE(window.SaveNrpFile(Path("again.nrp")));
    const QByteArray again = Read("again.nrp");
    int record = 0;
    while (record < again.size() && again[record] != 5) record += kSize;
    // Five bytes, "Logo" plus its zero byte: the name is saved without extension and in the file's
    // own case, as found on disk.
    EXPECT_EQ(again.mid(record + 55, 5), QByteArray("Logo", 5));
}

// Damaged files: refused with the print engine's message, the open layout,
// its name and its flag left as they were; never a crash.
TEST_F(NrpFiles, HostileFiles) {
    const QByteArray head = NrpHeader(202).data;
    // Builds a valid label record and lets a case alter fields before returning its bytes.
    const auto label = [](const std::function<void(Bytes&)>& change) {
        Bytes r = LabelRecord("文字");
        change(r);
        return r.data;
    };
    // Two slots of valid items whose first font name fills its whole 32-byte field.
    Bytes noZero = ItemsRecord({14, 15});
    noZero.raw(61, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");  // 32 bytes, the next font name follows at once
    enum Outcome { kRefused, kRead };
    struct Case {
        const char* what;
        QByteArray bytes;
        Outcome outcome;
    };
    const Case cases[] = {
        {"size not a multiple of 193", head + label([](Bytes&) {}).left(100), kRefused},
        {"empty file", QByteArray(), kRefused},
        {"NaN row height", NrpHeader(202).f32(36, std::numeric_limits<float>::quiet_NaN()).data, kRefused},
        {"huge top margin", NrpHeader(202).f32(15, 1e30f).data, kRefused},
        {"infinite label left",
         head + label([](Bytes& r) { r.f32(3, std::numeric_limits<float>::infinity()); }), kRefused},
        {"label width beyond 16 bits", head + label([](Bytes& r) { r.f32(11, 4000); }), kRefused},
        {"band byte 4", head + label([](Bytes& r) { r.u8(1, 4); }), kRefused},
        {"band byte 0 of a label", head + label([](Bytes& r) { r.u8(1, 0); }), kRefused},
        {"layout byte 3", head + label([](Bytes& r) { r.u8(2, 3); }), kRefused},
        {"item on band 9", head + Bytes(ItemsRecord({14})).u8(1, 9).data, kRefused},
        {"font size 0", head + label([](Bytes& r) { r.i32(180, 0); }), kRefused},
        {"item font size 0", head + Bytes(ItemsRecord({14})).i32(157, 0).data, kRefused},
        {"ruled grid of 21 columns", head + Bytes(kSize, 8).u8(1, 1).u8(3, 1).u8(79, 21).data, kRefused},
        {"report kind no digit", NrpHeader(202).u8(138, 'x').data, kRefused},
        {"font name without its zero byte", head + noZero.data, kRead},
    };
    // A valid file is saved first so that every case opens it before the damaged one.
    TForm1 source;
    AddObject<TNMShapeEx>(source, "SPrt11", 1);
    ASSERT_TRUE(source.SaveNrpFile(Path("good.nrp")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("hostile.nrp", c.bytes);
        TForm1 window;
        ASSERT_TRUE(window.OpenLayout(Path("good.nrp")));
        // Tag 1 marks the window as changed, so the checks below show that a refused open leaves
        // the flag untouched.
        window.Tag = 1;
        const QMap<QString, QString> before = DescribeObjects(window);
        const TDesignPage page = window.Page;
        boxes.clear();
        // OpenLayout returns true only for the one case expected to read.
        EXPECT_EQ(window.OpenLayout(Path("hostile.nrp")), c.outcome == kRead);
        if (c.outcome == kRefused) {
            EXPECT_EQ(boxes.texts(), QStringList{"レイアウトファイルが壊れています。\r\nhostile.nrp"});
            ExpectSameObjects(DescribeObjects(window), before);
            EXPECT_TRUE(window.Page == page);
            EXPECT_EQ(window.windowTitle(), "レポートエディタ：good.nrp");
            EXPECT_EQ(window.Tag, 1);
        } else {
            // The name stops at its field's end.
            auto* item = dynamic_cast<TNMLabelEx*>(window.Surface()->Objects().Find("KPrt114"));
            ASSERT_NE(item, nullptr);
            // The name is read as exactly the 32 bytes of its field, without running into the next
            // slot's name.
            EXPECT_EQ(item->Font().Name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
        }
    }
}

// The objects of a layout as kind letter, band, layout and geometry in
// 0.1 mm, sorted: the print engine's names carry the band and the layout
// digit after a three-letter prefix, the designer's the layout digit after
// four letters.
QStringList EngineObjects(const TLayoutForm& form) {
    QStringList out;
    // Engine names: kind letter, "Pr", band 1 to 3, layout 1 or 2, then digits. Other names, and
    // widgets without one of the four size types, are skipped.
    const QRegularExpression plain("^([SILKG])Pr([123])([12])\\d*$");
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const auto m = plain.match(w->objectName());
        TNMPrintableSize* size = nullptr;
        if (auto* s = dynamic_cast<TNMShapeEx*>(w)) size = &s->Size;
        if (auto* l = dynamic_cast<TNMLabelEx*>(w)) size = &l->Size;
        if (auto* i = dynamic_cast<TNMImageEx*>(w)) size = &i->Size;
        if (auto* g = dynamic_cast<TNMLineGridEx*>(w)) size = &g->Size;
        if (!m.hasMatch() || !size) continue;
        out << QStringLiteral("%1 b%2 l%3 %4,%5,%6,%7")
                   .arg(m.captured(1), m.captured(2), m.captured(3))
                   .arg(size->Left()).arg(size->Top()).arg(size->Width()).arg(size->Height());
    }
    out.sort();
    return out;
}
// The designer's view in the same form, with the band taken from the widget's placement and the
// layout from its name, so both lists can be compared after sorting.
QStringList DesignerObjects(TForm1& window) {
    QStringList out;
    for (QWidget* w : window.Surface()->Objects().Objects()) {
        const LogicalSize s = GetObjectLSize(w);
        out << QStringLiteral("%1 b%2 l%3 %4,%5,%6,%7")
                   .arg(w->objectName().left(1)).arg(BandOf(*window.Surface(), w)).arg(LayoutOfName(w->objectName()))
                   .arg(s.left).arg(s.top).arg(s.width).arg(s.height);
    }
    out.sort();
    return out;
}

TEST_F(NrpFiles, EngineReadsWhatTheDesignerWroteAndReadsBack) {
    TForm1 window;
    window.RepKind = kMaterialSummary;  // the engine places estimates' grids on the page
    AddEveryKind(window);
    // A column header item of layout 2, at top 17.
    auto* head = AddObject<TNMLabelEx>(window, "KPrt214", 4);
    head->Size.SetLeft(33), head->Size.SetTop(17), head->Size.SetWidth(401), head->Size.SetHeight(55);
    head->SetFont({"ＭＳ 明朝", 9, 0, Qt::black});
    ASSERT_TRUE(window.SaveNrpFile(Path("trip.nrp")));

    TLayoutForm form;
    QString error;
    // The print engine loads the designer's file at 96 pixels per inch; error carries its reason
    // on failure.
    ASSERT_TRUE(FileLoad(form, Path("trip.nrp"), 96, {}, &error)) << error.toStdString();
    TForm1 reopened;
    ASSERT_TRUE(reopened.OpenLayout(Path("trip.nrp")));
    // The designer shows a ruled grid of the detail band one detail row
    // high; the engine keeps the written rows.
    const auto withoutDetailGridHeights = [](QStringList objects) {
        for (QString& o : objects)
            if (o.startsWith("G b2 ")) o = o.left(o.lastIndexOf(','));
        return objects;
    };
    const QStringList designer = DesignerObjects(reopened);
    EXPECT_EQ(withoutDetailGridHeights(EngineObjects(form)), withoutDetailGridHeights(designer));
    // Layouts 1 and 2 only; the column header item of layout 2 on its page
    // header, 20 mm (layout 2's own page header) lower.
    EXPECT_FALSE(reopened.Page.LayoutUsed(3));
    // The column header top 17 plus layout 2's own 20 mm page header, 200, gives 217.
    EXPECT_TRUE(designer.contains("K b1 l2 33,217,401,55")) << designer.join('\n').toStdString();
    for (const QString& o : designer) EXPECT_FALSE(o.contains(" l3 ")) << o.toStdString();
    // The designed objects of layouts 1 and 2 outside the column header
    // and the detail band come back where they were.
    for (const QString& o : DesignerObjects(window)) {
        // Detail and take-off grids, and anything on bands 2 and 4, are spread or moved on
        // writing, so only the other objects are expected back unchanged.
        const bool spread = o.startsWith('M') || o.startsWith('H') || o.contains(" b2 ") || o.contains(" b4 ");
        if (spread || o.contains(" l3 ")) continue;
        EXPECT_TRUE(designer.contains(o)) << o.toStdString();
    }
}

TEST_F(NrpFiles, SaveAsAsksUnlessTheLayoutIsAlreadyOld) {
    TForm1 window;
    AddEveryKind(window);
    window.SetCurrentFile(Path("new.rp8"));
    window.Tag = 1;
    AnswerSave(window, Path("old.nrp"));
    boxes.answers = {MsgResult::Cancel};
    // Cancelling the question writes nothing and leaves the title and the changed flag as they
    // were.
    EXPECT_FALSE(window.SaveAs1Click());
    EXPECT_FALSE(QFile::exists(Path("old.nrp")));
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：new.rp8");
    EXPECT_EQ(window.Tag, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "ネモリア１から３のレポートファイルで保存します。このバージョンではレイアウト３～７の情報は保存されません。"
              "また明細グリッドはライングリッドと印刷項目に展開されます。このバージョンで保存しますか？");
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
    // The question is shown once, with OK and Cancel, and beeps once.
    EXPECT_EQ(boxes.beeps, 1);

    boxes.clear();
    boxes.answers = {MsgResult::Ok};
    // Answering OK writes whole 193-byte records, renames the window and clears the changed flag.
    ASSERT_TRUE(window.SaveAs1Click());
    EXPECT_EQ(Read("old.nrp").size() % kSize, 0);
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：old.nrp");
    EXPECT_EQ(window.Tag, 0);
    // Reopened as kept: no layout 3, no detail or take-off grids.
    const ObjectIndex& objects = window.Surface()->Objects();
    EXPECT_FALSE(window.Page.LayoutUsed(3));
    for (QWidget* w : objects.Objects()) {
        EXPECT_NE(LayoutOfName(w->objectName()), 3) << w->objectName().toStdString();
        EXPECT_EQ(dynamic_cast<TNMMeisaiGridEx*>(w), nullptr) << w->objectName().toStdString();
        EXPECT_EQ(dynamic_cast<TNMHiroiGrid*>(w), nullptr) << w->objectName().toStdString();
    }

    // Once old, no question; a name that cannot be written leaves the file.
    boxes.clear();
    window.Tag = 1;
    AnswerSave(window, Path("old.nrp"));
    // The window now holds an ".nrp" file, so Save As asks nothing.
    ASSERT_TRUE(window.SaveAs1Click());
    EXPECT_TRUE(boxes.shown.empty());
    const QByteArray written = Read("old.nrp");
    AnswerSave(window, Path("missing/x.nrp"));
    // A folder that does not exist makes the save fail with one message and leaves the earlier
    // file and title as they were.
    EXPECT_FALSE(window.SaveAs1Click());
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(Read("old.nrp"), written);
    EXPECT_EQ(window.windowTitle(), "レポートエディタ：old.nrp");

    // Open reads it.
    TForm1 other;
    other.ChooseOpenFile = [&](QWidget*, const QString&) { return Path("old.nrp"); };
    ASSERT_TRUE(other.Open1Click());
    // Opening the file through the Open command yields the same object names the saved window
    // holds.
    EXPECT_EQ(DescribeObjects(other).keys(), DescribeObjects(window).keys());
}

}  // namespace
}  // namespace nm::test
