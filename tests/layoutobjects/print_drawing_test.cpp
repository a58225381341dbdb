// Layout objects drawn on a page: positions, rules, pictures, text fitting,
// cancelling, and a page printed to PDF read back by millimetres.
#include "device/emf_player.h"
#include "device/emf_recorder.h"
#include "device/printer_device.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/print_drawing.h"
#include "layoutobjects/shape_ex.h"
#include "support/pdf_tools.h"
#include "support/primitive_log.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

using namespace nm;

namespace {

template <typename Object>
void Place(Object& o, int left, int top, int width, int height) {
    o.Size.SetLeft(left);
    o.Size.SetTop(top);
    o.Size.SetWidth(width);
    o.Size.SetHeight(height);
}

// At 254 pixels per inch one pixel is 0.1 mm, so layout units read as pixels.
constexpr int kTenthMm = 254;

}  // namespace

TEST(DrawItemText, AutomaticSizeKeepsTheRightEdgeOrTheCentre) {
    const TPrintOwner owner;
    for (QString caption : {QStringLiteral("1"), QStringLiteral("123456789012")}) {
        TNMLabelEx right, centre;
        for (TNMLabelEx* l : {&right, &centre}) {
            Place(*l, 100, 100, 400, 50);
            l->SetCaption(caption);
            l->SetMAuto(true);
        }
        right.SetAlignment(taRightJustify);
        centre.SetAlignment(taCenter);
        test::PrimitiveLog log(kTenthMm);
        DrawItemText(owner, log, right, 0, 0, 0);
        SelectLayoutFont(log, right.Font());
        const int w = log.TextWidth(caption);
        EXPECT_TRUE(log.lines[0].startsWith(QString("text %1,100 ").arg(500 - w))) << log.lines[0].toStdString();
        log.lines.clear();
        DrawItemText(owner, log, centre, 0, 0, 0);
        const int x = log.lines[0].section(' ', 1, 1).section(',', 0, 0).toInt();
        EXPECT_NEAR(x + w / 2.0, 300, 1.0);
    }
}

// The designer's text: an auto-sized text grows from its box's left edge
// (right-aligned ones keep their right edge), one line is clipped to its
// box within the band's clip, and the band's clip is put back after it.
TEST(DrawItemText, DesignerTextGrowsFromItsLeftAndPutsTheBandClipBack) {
    struct Case {
        TAlignment alignment;
        std::optional<DeviceRect> band;
        const char* clipAfter;
    };
    const Case cases[] = {
        {taLeftJustify, std::nullopt, "noclip"},
        {taCenter, DeviceRect{0, 0, 2000, 120}, "clip 0,0,2000,120"},
        {taRightJustify, DeviceRect{0, 0, 2000, 120}, "clip 0,0,2000,120"},
    };
    const QString caption = QStringLiteral("123456789012");
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        TPrintOwner owner;
        owner.DesignerDrawing = true;
        owner.ClipInForce = c.band;
        TNMLabelEx label;
        Place(label, 100, 100, 400, 50);
        label.SetCaption(caption);
        label.SetMAuto(true);
        label.SetAlignment(c.alignment);
        test::PrimitiveLog log(kTenthMm);
        DrawItemText(owner, log, label, 0, 0, 0);
        SelectLayoutFont(log, label.Font());
        const int w = log.TextWidth(caption);
        const int left = c.alignment == taRightJustify ? 500 - w : 100;
        ASSERT_EQ(log.lines.size(), 3) << log.lines.join('\n').toStdString();
        // The box within the band's clip (the band ends at 120).
        const int bottom = c.band ? 120 : 100 + log.TextHeight(caption);
        EXPECT_EQ(log.lines[0], QString("clip %1,100,%2,%3").arg(left).arg(left + w).arg(bottom));
        EXPECT_TRUE(log.lines[1].startsWith(QString("text %1,100 ").arg(left))) << log.lines[1].toStdString();
        EXPECT_EQ(log.lines[2], c.clipAfter);
    }
}

TEST(DrawItemText, LineBreaksUseFormattedOutputWithoutSpacing) {
    const TPrintOwner owner;
    TNMLabelEx label;
    Place(label, 100, 200, 600, 300);
    label.SetFontSpace(2);
    label.SetCaption(QStringLiteral("工事名\r\n二行目"));
    test::PrimitiveLog log(600);
    DrawItemText(owner, log, label, 0, 0, 0);
    ASSERT_EQ(log.lines.filter("text").size(), 2);
    EXPECT_TRUE(log.lines.filter("text")[0].contains("extra 0"));
    EXPECT_TRUE(log.lines[0].startsWith("clip "));
    label.SetCaption(QStringLiteral("工事名"));
    log.lines.clear();
    DrawItemText(owner, log, label, 0, 0, 0);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains("extra 13"));  // 2 screen pixels at 600 dpi
    // Offsets: mode 0 in 0.1 mm before conversion, mode 1 in pixels after.
    log.lines.clear();
    DrawItemText(owner, log, label, 1, 7, 5);
    EXPECT_TRUE(log.lines[0].startsWith(QString("text %1,%2 ").arg(MmToDeviceX(600, 100) + 5).arg(MmToDeviceY(600, 200) + 7)));
    // A yen sign on an empty caption draws nothing.
    label.SetCaption("");
    label.SetShowYen(true);
    log.lines.clear();
    DrawItemText(owner, log, label, 0, 0, 0);
    EXPECT_TRUE(log.lines.isEmpty());
}

// A head or foot value too wide for its frame is drawn smaller, its right
// edge where the frame's is, so it never reaches the item beside it; texts
// and fixed labels keep their size.
TEST(DrawItemText, ValuesPassingTheirFrameAreShrunk) {
    const TPrintOwner owner;
    test::PrimitiveLog log(kTenthMm);
    const auto drawnSize = [&](const char* name, const QString& caption, bool right) {
        TNMLabelEx label;
        label.setObjectName(name);
        Place(label, 100, 0, 150, 50);
        LayoutFont font;
        font.Size = 10;
        label.SetFont(font);
        label.SetCaption(caption);
        label.SetShowKanma(true);
        if (right) label.SetAlignment(taRightJustify);
        log.lines.clear();
        DrawItemText(owner, log, label, 0, 0, 0);
        const int size = log.FontSize();
        if (right) {
            const QString shown = FormatPrintedNumber(caption, true, false);
            EXPECT_LE(log.TextWidth(shown), 150) << name;
            EXPECT_TRUE(log.lines.value(0).startsWith(QString("text %1,").arg(250 - log.TextWidth(shown))))
                << log.lines.value(0).toStdString();
        }
        return size;
    };
    EXPECT_LT(drawnSize("KPr31033", "12345678901", true), 10);
    EXPECT_EQ(drawnSize("KPr31033", "1234", true), 10);
    EXPECT_EQ(drawnSize("KPr31015", QStringLiteral("中央ビル３階事務所改修工事"), false), 10);
    EXPECT_EQ(drawnSize("LPr3110", "12345678901", false), 10);
}

// A text of the page head too wide for its frame (a name of its field's
// full length) is drawn smaller, as far as 7 points and no further; an item
// already smaller keeps its size, as do fixed labels and the texts of other
// bands.
TEST(DrawItemText, HeadTextsShrinkToAReadableSize) {
    const TPrintOwner owner;
    test::PrimitiveLog log(kTenthMm);
    const QString name = QString(32, QChar(0x5DE5));
    const auto widthAt = [&](int size) {
        LayoutFont font;
        font.Size = size;
        SelectLayoutFont(log, font);
        return log.TextWidth(name);
    };
    const struct {
        const char* name;
        int size;
        int frame;  // 0.1 mm
        int drawn;
    } cases[] = {
        {"KPr11004", 14, widthAt(14), 14},
        {"KPr11004", 14, widthAt(9), 9},
        {"KPr12143", 14, widthAt(5), 7},
        {"KPr11004", 6, widthAt(4), 6},
        {"LPr1101", 14, widthAt(5), 14},
        {"KPr31015", 14, widthAt(5), 14},
        {"KPr21026", 14, widthAt(5), 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.size << " in " << c.frame);
        TNMLabelEx label;
        label.setObjectName(c.name);
        Place(label, 100, 0, c.frame, 60);
        LayoutFont font;
        font.Size = c.size;
        label.SetFont(font);
        label.SetCaption(name);
        log.lines.clear();
        DrawItemText(owner, log, label, 0, 0, 0);
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_EQ(log.FontSize(), c.drawn);
    }
}

TEST(DrawImageItem, DetailPicturesKeepTheirProportions) {
    const TPrintOwner owner;
    TNMImageEx image;
    image.SetPicture(QImage(400, 200, QImage::Format_RGB32));
    Place(image, 0, 0, 1000, 1000);
    test::PrimitiveLog log(kTenthMm);
    image.setObjectName("IPr21001");
    DrawImageItem(owner, log, image, 0, 0);
    image.setObjectName("IPr11001");
    DrawImageItem(owner, log, image, 0, 0);
    EXPECT_EQ(log.lines, (QStringList{"picture 0,250,1000,750 400x200", "picture 0,0,1000,1000 400x200"}));
    // Bytes that are no picture leave nothing to draw.
    EXPECT_FALSE(image.LoadPicture(QByteArray("BM not really a bitmap")));
    log.lines.clear();
    DrawImageItem(owner, log, image, 0, 0);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(DrawGrids, RulesAtTheirDevicePositions) {
    const TPrintOwner owner;
    TNMLineGridEx lines;
    Place(lines, 0, 0, 500, 100);
    lines.SetRowCount(3);
    lines.SetColCount(2);
    lines.SetColLeft(0, 200);
    // Thin lines are 2 pixels wide at 254 pixels per inch.
    test::PrimitiveLog log(kTenthMm);
    DrawLineGridItem(owner, log, lines, false, 0, 0);
    EXPECT_EQ(log.lines.filter("line 0,").mid(0, 2),
              (QStringList{"line 0,33-500,33 pen 2/1/#000000", "line 0,67-500,67 pen 2/1/#000000"}));
    EXPECT_TRUE(log.lines.contains("line 200,0-200,100 pen 2/1/#000000"));

    // A top limit 5 mm below the grid's top moves the whole grid down 5 mm.
    lines.TopMax = 50;
    log.lines.clear();
    DrawLineGridItem(owner, log, lines, false, 0, 0);
    EXPECT_TRUE(log.lines.contains("line 0,50-500,50 pen 2/1/#000000"));
    EXPECT_TRUE(log.lines.contains("line 0,150-500,150 pen 2/1/#000000"));
    lines.BottomMax = 90;  // above the grid's own bottom: cuts it
    log.lines.clear();
    DrawLineGridItem(owner, log, lines, false, 0, 0);
    EXPECT_TRUE(log.lines.contains("line 0,90-500,90 pen 2/1/#000000"));

    TNMMeisaiGridEx meisai;
    Place(meisai, 0, 0, 750, 300);
    meisai.SetColCount(3);
    meisai.SetColWidth(0, 200);
    meisai.SetColWidth(1, 300);
    meisai.SetColWidth(2, 250);
    test::PrimitiveLog printer(600);
    DrawMeisaiGridItem(owner, printer, meisai, true, 0, 0);
    const QStringList verticals = printer.lines.filter(QRegularExpression("^line (\\d+),0-\\1,"));
    EXPECT_EQ(verticals.size(), 4);  // two rules and the left and right borders
    EXPECT_TRUE(printer.lines.filter("line 472,0-472,").size() == 1);
    EXPECT_TRUE(printer.lines.filter("line 1181,0-1181,").size() == 1);
    EXPECT_TRUE(printer.lines.first().startsWith("fill "));
    EXPECT_EQ(printer.Pen().width(), 1);
}

// A take-off grid: no fill, rows by carried rounding, the rule inside a
// pair with the vertical pen and the rule closing it with the left pen.
TEST(DrawGrids, TakeOffGridRulesByPair) {
    const TPrintOwner owner;
    TNMHiroiGrid grid;
    Place(grid, 0, 0, 600, 100);
    grid.SetColCount(4);
    grid.SetColWidth(0, 100);
    grid.SetColWidth(1, 200);
    grid.SetRowCount(3);
    grid.SetBrush(QBrush(Qt::yellow));
    grid.SetVerPen(QPen(Qt::blue, 1, Qt::DotLine));
    grid.SetLeftPen(QPen(Qt::red, 1));
    test::PrimitiveLog log(kTenthMm);
    DrawHiroiGridItem(owner, log, grid, 0, 0);
    EXPECT_TRUE(log.lines.filter("fill ").isEmpty());
    EXPECT_EQ(log.lines.filter(QRegularExpression("^line 0,(33|67)-600,")).size(), 2);
    EXPECT_TRUE(log.lines.contains("line 100,0-100,100 pen 2/3/#0000ff"));
    EXPECT_TRUE(log.lines.contains("line 300,0-300,100 pen 2/1/#ff0000"));
    EXPECT_TRUE(log.lines.contains("line 400,0-400,100 pen 2/3/#0000ff"));
}

TEST(DrawGrids, FillsStartNoHigherThanTheFloor) {
    const TPrintOwner owner;
    TNMMeisaiGridEx grid;
    Place(grid, 10, 100, 200, 80);
    test::PrimitiveLog log(kTenthMm);
    FillMeisaiGridBack(owner, log, grid, 150, 0, 0);
    EXPECT_EQ(log.lines, QStringList{"fill 10,150,210,230 #ffffff"});
}

TEST(PrintDrawing, ACancelledPrintLeavesTheDeviceAlone) {
    const TPrintOwner cancelled{1};
    TNMLabelEx label;
    label.SetCaption("x");
    TNMShapeEx shape;
    TNMLineGridEx lines;
    TNMMeisaiGridEx meisai;
    test::PrimitiveLog log(600);
    log.SetPen(QPen(Qt::red, 9));
    DrawItemText(cancelled, log, label, 0, 0, 0);
    DrawShapeItem(cancelled, log, shape, 0, 0);
    DrawLineGridItem(cancelled, log, lines, true, 0, 0);
    DrawMeisaiGridItem(cancelled, log, meisai, true, 0, 0);
    DrawMeisaiGridLines(cancelled, log, meisai, true, 0, 0);
    FillLineGridBack(cancelled, log, lines, 0, 0, 0);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(log.Pen(), QPen(Qt::red, 9));
    EXPECT_EQ(log.Font(), DeviceFont());
}

TEST(TextFit, StopsAtTheFloors) {
    test::PrimitiveLog printer(600), canvas(96);
    TNMLabelEx label;
    Place(label, 0, 0, 10, 10);  // 1 mm square
    LayoutFont font;
    font.Size = 12;
    label.SetFont(font);
    const QString text = QStringLiteral("とても長い工事名称のテキスト");
    EXPECT_EQ(FitFontToWidth(printer, text, label, 0), 3);
    EXPECT_EQ(FitFontToFrame(canvas, printer, text, label), 1);
    EXPECT_TRUE(TextOverflowsItem(printer, text, label, 12, 0));
    // A damaged size below one point still gives a usable size.
    font.Size = -5;
    label.SetFont(font);
    EXPECT_EQ(FitFontToFrame(canvas, printer, text, label), 1);
    // Text that fits keeps its size; the fraction companion follows its item.
    Place(label, 0, 0, 2000, 200);
    font.Size = 12;
    label.SetFont(font);
    EXPECT_EQ(FitFontToWidth(printer, "12", label, 0), 12);
    EXPECT_FALSE(TextOverflowsItem(printer, "12", label, 12, fsBold));
    printer.SetFontSize(7);
    label.setObjectName("KPr21027B");
    EXPECT_EQ(FitFontToWidth(printer, "12", label, 0), 7);
    EXPECT_EQ(FitFontToFrame(canvas, printer, "12", label), 7);
}

namespace {

// A page of every kind of object, as the band renderer will draw it.
void DrawSamplePage(DrawingDevice& device, QWidget& form) {
    const TPrintOwner owner;
    auto* title = new TNMLabelEx(&form);
    Place(*title, 300, 200, 800, 80);
    LayoutFont font;
    font.Size = 16;
    title->SetFont(font);
    title->SetCaption(QStringLiteral("御見積書"));
    auto* amount = new TNMLabelEx(&form);
    Place(*amount, 300, 500, 600, 60);
    amount->SetCaption("1234567");
    amount->SetShowKanma(true);
    amount->SetShowYen(true);
    auto* box = new TNMShapeEx(&form);
    Place(*box, 250, 150, 900, 200);
    box->SetBrush(Qt::NoBrush);
    box->SetPen(QPen(Qt::black, 2));
    auto* grid = new TNMMeisaiGridEx(&form);
    Place(*grid, 200, 800, 1400, 600);
    grid->SetColCount(3);
    grid->SetColWidth(0, 800);
    grid->SetColWidth(1, 300);
    grid->SetColWidth(2, 300);
    DrawShapeItem(owner, device, *box, 0, 0);
    DrawItemText(owner, device, *title, 0, 0, 0);
    DrawItemText(owner, device, *amount, 0, 0, 0);
    DrawMeisaiGridItem(owner, device, *grid, true, 0, 0);
}

}  // namespace

TEST(PrintedPage, RecordedAndPlayedShowsTheSamePrimitives) {
    QWidget form;
    test::PrimitiveLog direct(600), played(600);
    DrawSamplePage(direct, form);
    EmfRecorder recorder(QSizeF(182, 257), 600);
    DrawSamplePage(recorder, form);
    QString error;
    ASSERT_TRUE(PlayEmf(recorder.Finish(), played, &error));
    EXPECT_EQ(played.lines, direct.lines);
    EXPECT_TRUE(direct.lines.filter(QStringLiteral("¥1,234,567")).size() == 1);
}

TEST(PrintedPage, PdfPlacesObjectsByMillimetres) {
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    test::ScratchDir dir;
    PrintJobSetup setup;
    setup.paperNumber = kPaperB5;
    setup.pdfFile = dir.file("page.pdf");
    QString error;
    auto printer = PrinterDevice::Begin(setup, &error);
    ASSERT_TRUE(printer) << error.toStdString();
    QWidget form;
    DrawSamplePage(*printer, form);
    ASSERT_TRUE(printer->End());
    const QSizeF page = test::PdfPageSizeMm(setup.pdfFile);
    EXPECT_NEAR(page.width(), 182, 0.5);
    EXPECT_NEAR(page.height(), 257, 0.5);
    const QPointF title = test::PdfWordTopLeftMm(setup.pdfFile, QStringLiteral("御見積書"));
    EXPECT_NEAR(title.x(), 30, 0.3);
    EXPECT_NEAR(title.y(), 20, 1.0);
    const QPointF amount = test::PdfWordTopLeftMm(setup.pdfFile, QStringLiteral("¥1,234,567"));
    EXPECT_NEAR(amount.x(), 30, 0.3);
    EXPECT_NEAR(amount.y(), 50, 1.0);
}

TEST(PrintDrawing, ZeroAndNegativeSizesGiveBoundedDrawings) {
    const TPrintOwner owner;
    for (int extent : {0, -300}) {
        test::PrimitiveLog log(600);
        TNMLabelEx label;
        Place(label, 100, 100, extent, extent);
        label.SetWordWrap(true);
        label.SetCaption(QStringLiteral("工事名称 for a frame without room"));
        DrawItemText(owner, log, label, 0, 0, 0);
        // One character or word a line, never more lines than pieces.
        EXPECT_LE(log.lines.filter("text").size(), 20);
        TNMLineGridEx grid;
        Place(grid, 0, 0, extent, extent);
        grid.SetRowCount(1000);
        log.lines.clear();
        DrawLineGridItem(owner, log, grid, true, 0, 0);
        EXPECT_LE(log.lines.size(), 1000 + 5 + 4);
        TNMShapeEx shape;
        Place(shape, 0, 0, extent, extent);
        shape.SetShape(nmsCircle);
        log.lines.clear();
        DrawShapeItem(owner, log, shape, 0, 0);
        EXPECT_EQ(log.lines.size(), 1);
    }
}
